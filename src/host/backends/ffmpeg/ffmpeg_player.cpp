// The FFmpeg video player: the playback clock here, the decoding in the video module (see
// video_module.h), loaded at the first Prepare and kept loaded to the end.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "host/backends/clocked_video_player.h"
#include "host/backends/ffmpeg/video_module.h"
#include "host/render.h"
#include "host/shared_module.h"

namespace host {
namespace {

constexpr const char* kModuleName = "pux-ffmpeg.so";

using CreateDecoder = video_module::Decoder* (*)();

struct ModuleState {
  std::mutex mutex;
  std::string path;                             // empty: beside the executable
  std::map<std::string, CreateDecoder> loaded;  // modules are never unloaded
};

ModuleState& Modules() {
  static ModuleState state;
  return state;
}

// The module's factory, loading it on the first call; null with the reason.
CreateDecoder LoadModule(std::string& error) {
  ModuleState& m = Modules();
  std::lock_guard lock(m.mutex);
  const std::string path = m.path.empty() ? BesideTheExecutable(kModuleName) : m.path;
  if (auto it = m.loaded.find(path); it != m.loaded.end()) return it->second;
  // A failure is not remembered: a module put in place later is found by the next video.
  std::string why;
  auto create = reinterpret_cast<CreateDecoder>(
      ModuleEntry(path, "PuxVideoModuleVersion", video_module::kVersion, "PuxCreateVideoDecoder", why));
  if (!create) {
    error = "the video module " + why;
    return nullptr;
  }
  m.loaded[path] = create;
  return create;
}

class FfmpegVideoPlayer : public ClockedVideoPlayer {
 protected:
  bool Open(const std::string& path, std::string& error) override {
    Close();
    if (path.empty()) {
      error = "no file named";
      return false;
    }
    CreateDecoder create = LoadModule(error);
    if (!create) return false;
    decoder_.reset(create());
    return decoder_ && decoder_->Open(path, error, fps_, frameCount_);
  }

  bool Decode(bool present) override {
    if (!decoder_ || !decoder_->Next()) return false;
    if (!present || !target_ || target_->width() <= 0 || target_->height() <= 0) return true;
    const int w = target_->width(), h = target_->height();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    if (decoder_->Scale(rgba.data(), w, h)) target_->SetPixels(w, h, std::move(rgba));
    return true;
  }

  void Close() override { decoder_.reset(); }

 private:
  std::unique_ptr<video_module::Decoder> decoder_;
};

}  // namespace

std::unique_ptr<VideoPlayer> CreateFfmpegVideoPlayer() {
  return std::make_unique<FfmpegVideoPlayer>();
}

void SetFfmpegModulePath(std::string path) {
  std::lock_guard lock(Modules().mutex);
  Modules().path = std::move(path);
}

std::string FfmpegModulePath() {
  std::lock_guard lock(Modules().mutex);
  return Modules().path.empty() ? BesideTheExecutable(kModuleName) : Modules().path;
}

}  // namespace host
