#pragma once
// Plays a local video file into a texture (the "render target" of a video panel). Prepare opens the
// file and decodes its first picture, so a missing, truncated or non-video file fails there, with
// the reason in error() and a log line, and never later. Playback runs on the time handed to
// Advance (real time for ads, so a paused game does not stop the video); frames are scaled into
// the target texture's size.
//
//   auto player = host::CreateVideoPlayer();
//   host::Texture target("video", 1920, 1080, std::vector<uint8_t>(1920 * 1080 * 4));
//   player->SetTargetTexture(&target);
//   if (player->Prepare(path)) player->Play();
//   player->Advance(host::Time::unscaledDeltaTime);   // once a frame
//
// The desktop backend is FFmpeg, in a module of its own that the first Prepare loads, so a game
// that plays no video never loads FFmpeg's libraries; the null backend plays a synthetic clip and
// needs no file. An Android build can put the platform's decoder here so the package does not carry
// FFmpeg.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace host {

class Texture;

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;
  // The texture frames go into (its size is kept); null: decode only.
  virtual void SetTargetTexture(Texture* target) = 0;
  // True when the file is open and its first picture decoded (shown at once in the target).
  virtual bool Prepare(const std::string& path) = 0;
  virtual bool isPrepared() const = 0;
  virtual const std::string& error() const = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // True from Play until the last frame has been shown (or Stop).
  virtual bool isPlaying() const = 0;
  // Index of the frame in the target, from 0; -1 before Prepare.
  virtual int64_t frame() const = 0;
  // Frames in the file (from its header, or its duration and rate).
  virtual int64_t frameCount() const = 0;
  // Lets seconds of playback pass, decoding the frames that became due (the last one is shown).
  virtual void Advance(double seconds) = 0;
};

// Whether a file holds a whole MP4 video: a video track of a picture size Prepare accepts, every one
// of its samples inside the file. Read from the file's boxes alone, without a decoder, so a download
// is checked in play without loading FFmpeg; a file that passes can still fail to decode, which
// Prepare says when it is played. False with the reason and one log line, as Prepare.
bool CheckVideoFile(const std::string& path, std::string& why);
// The same check on bytes in memory, without the log line.
bool CheckVideoBytes(std::span<const uint8_t> bytes, std::string& why);

struct SyntheticClip {
  int frames = 60;
  double fps = 24.0;
};

enum class VideoBackend { Ffmpeg, Null };
// The backend new players use (FFmpeg unless tests choose the null one).
void SetVideoBackend(VideoBackend backend);
VideoBackend CurrentVideoBackend();
std::unique_ptr<VideoPlayer> CreateVideoPlayer();
std::unique_ptr<VideoPlayer> CreateFfmpegVideoPlayer();
// Where the FFmpeg players find their module: pux-ffmpeg.so beside the executable unless set (an
// empty path goes back to that). A module that is missing, cannot load or is from another build makes
// Prepare fail as a file that does not play would.
void SetFfmpegModulePath(std::string path);
std::string FfmpegModulePath();
// Accepts any path that is not empty; its pictures are colour bars that move with the frame index.
std::unique_ptr<VideoPlayer> CreateNullVideoPlayer(SyntheticClip clip = {});

}  // namespace host
