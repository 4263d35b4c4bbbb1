// libsndfile behind host::SoundFileReader.
#include <sndfile.h>

#include "host/sound_file.h"

namespace host {
namespace {

// Owns the open handle and closes it once, which is why copying is deleted.
class SndfileReader : public SoundFileReader {
 public:
  SndfileReader(SNDFILE* file, const SF_INFO& sf)
      : file_(file), info_{sf.channels, sf.samplerate, static_cast<int64_t>(sf.frames)} {}
  ~SndfileReader() override { sf_close(file_); }
  SndfileReader(const SndfileReader&) = delete;
  SndfileReader& operator=(const SndfileReader&) = delete;

  const SoundFileInfo& info() const override { return info_; }
  int64_t Read(int16_t* out, int64_t frames) override {
    if (frames <= 0) return 0;
    // Counts frames, not samples, so out needs frames times channels values: 1024 stereo frames
    // fill 2048. Fewer come back near the end, then 0.
    sf_count_t read = sf_readf_short(file_, out, frames);
    return read > 0 ? read : 0;
  }
  bool Rewind() override { return sf_seek(file_, 0, SEEK_SET) == 0; }

 private:
  SNDFILE* file_;
  SoundFileInfo info_;
};

}  // namespace

std::unique_ptr<SoundFileReader> OpenSoundFile(const std::string& path, std::string& error) {
  // Must be zeroed, as libsndfile reads the format field when opening.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    // With no handle to ask, null fetches the error of the failed open.
    error = sf_strerror(nullptr);
    return nullptr;
  }
  return std::make_unique<SndfileReader>(file, info);
}

}  // namespace host
