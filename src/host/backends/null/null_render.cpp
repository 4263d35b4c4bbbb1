// The renderer that draws nothing: tests read what was drawn from the renderer's stats.
#include "host/render.h"

namespace host {
namespace {

class NullRenderer final : public Renderer {
 public:
  NullRenderer(int width, int height) : Renderer(width, height) {}
  bool drawsPixels() const override { return false; }

 protected:
  void OnBeginFrame(Color) override {}
  void OnEndFrame() override {}
  void OnDrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>, BlendMode) override {}
  void OnFillRect(Rect, Color) override {}
  void OnClip(const Rect*) override {}
  bool OnReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  bool OnReadRows(int, int, uint8_t*) override { return false; }
  void DestroyNative(void*) override {}
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace host
