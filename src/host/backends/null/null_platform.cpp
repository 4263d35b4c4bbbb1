// The platform with nothing behind it: the null renderer, no events, no browser.
#include "host/platform_backend.h"
#include "host/render.h"

namespace host {
namespace {

// Requests to this platform do nothing or report failure; only the renderer it owns, and the size
// read from it, are real objects to work with.
class NullPlatformBackend final : public PlatformBackend {
 public:
  NullPlatformBackend(int width, int height) : renderer_(CreateNullRenderer(width, height)) {}
  std::string_view name() const override { return "null"; }
  Renderer& renderer() override { return *renderer_; }
  void DrawableSize(int& width, int& height) const override {
    width = renderer_->width();
    height = renderer_->height();
  }
  float Dpi() const override { return 0.0f; }
  void PumpEvents(PlatformEvents&) override {}
  bool SetVsync(bool) override { return false; }
  void SetTextInput(bool) override {}
  // The reason is filled in before returning false, so the caller has something to report.
  bool OpenUrl(const std::string&, std::string& error) override {
    error = "no browser without a window";
    return false;
  }

 private:
  // Sole owner, so the reference from renderer() is valid only while this platform lives.
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace

std::unique_ptr<PlatformBackend> CreateNullPlatformBackend(int width, int height) {
  return std::make_unique<NullPlatformBackend>(width, height);
}

}  // namespace host
