#pragma once
// Reading sound files: the header at once, the samples in chunks, so a clip can be checked at start,
// decoded when first played and music streamed from disk.
//
//   std::string error;
//   auto file = host::OpenSoundFile(path, error);   // null and the reason when it is no sound file
//   std::vector<int16_t> chunk(4096 * file->info().channels);
//   while (int64_t n = file->Read(chunk.data(), 4096)) Queue(chunk.data(), n);
//
// One reader is used by one thread at a time; different readers may be used on different threads.
// The sndfile backend (host/backends/sndfile/) reads WAV, OGG/Vorbis and FLAC.
#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct SoundFileInfo {
  int channels = 0;
  int frequency = 0;  // frames per second
  int64_t frames = 0;
};

class SoundFileReader {
 public:
  virtual ~SoundFileReader() = default;
  virtual const SoundFileInfo& info() const = 0;
  // Up to `frames` frames of interleaved 16-bit samples into out, which holds frames × channels
  // samples. The number of frames read; 0 at the end of the file or on a read error.
  virtual int64_t Read(int16_t* out, int64_t frames) = 0;
  // Back to the first frame; false when the file cannot seek.
  virtual bool Rewind() = 0;
};

// Opens a sound file for reading; null with the reason in error when it cannot be read or holds no
// sound.
std::unique_ptr<SoundFileReader> OpenSoundFile(const std::string& path, std::string& error);

}  // namespace host
