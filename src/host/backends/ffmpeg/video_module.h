#pragma once
// The boundary between the game and its FFmpeg video module, pux-ffmpeg.so. FFmpeg brings well over
// a hundred shared libraries with its codecs; loading them costs more start-up than the rest of the
// game, and most runs never play a video. So the game does not link FFmpeg: the player loads the
// module when the first video is prepared (ffmpeg_player.cpp) and keeps it to the end.
//
// Both sides are built from one tree by one compiler, so the boundary is a small C++ interface; the
// version keeps a module left over from another build out.
#include <cstdint>
#include <string>

namespace host::video_module {

inline constexpr int kVersion = 1;

class Decoder {
 public:
  virtual ~Decoder() = default;
  // Opens the file and checks that it holds the pictures its header promises; false with the reason.
  virtual bool Open(const std::string& path, std::string& error, double& fps, int64_t& frameCount) = 0;
  // Decodes the next picture; false at the end of the stream or on a broken one.
  virtual bool Next() = 0;
  // Scales the last decoded picture into width x height RGBA bytes; false when it cannot.
  virtual bool Scale(uint8_t* rgba, int width, int height) = 0;
};

}  // namespace host::video_module

// The module's entry points, looked up by these names.
extern "C" {
int PuxVideoModuleVersion();
host::video_module::Decoder* PuxCreateVideoDecoder();
}
