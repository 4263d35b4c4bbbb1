#include "host/ui/ui_render.h"

#include <algorithm>
#include <memory>

#include "host/frame_hook.h"
#include "host/ui/graphic.h"

namespace host::ui {

Font& RendererPainter::FontFor(const TextStyle& style) {
  return *renderer_.LoadFont(style.bold ? kBoldFont : kRegularFont, std::max(1, style.pixelSize));
}

float RendererPainter::Width(std::string_view utf8, const TextStyle& style) {
  return FontFor(style).Measure(utf8).x;
}

float RendererPainter::LineHeight(const TextStyle& style) {
  Font& f = FontFor(style);
  return f.valid() ? static_cast<float>(f.lineSkip()) : style.pixelSize * 1.2f;
}

void RendererPainter::DrawTriangles(const Texture* texture, std::span<const UiVertex> vertices) {
  vertices_.clear();
  for (const UiVertex& v : vertices) vertices_.push_back({v.position, v.color, v.uv});
  renderer_.DrawTriangles(texture, vertices_, {});
}

void RendererPainter::DrawText(std::string_view utf8, const TextStyle& style, Vector2 topLeft, Color color) {
  renderer_.DrawText(FontFor(style), utf8, topLeft, color);
}

void DrawUiFrame(const UiFrame& frame, UiPainter& painter) {
  // Consecutive items share their clip; a change pops the old one and pushes the new one.
  bool clipping = false;
  Rect clip;
  for (const DrawItem& item : frame.items) {
    if (item.clipped != clipping || (item.clipped && !(item.clip == clip))) {
      if (clipping) painter.PopClip();
      clipping = item.clipped;
      clip = item.clip;
      if (clipping) painter.PushClip(clip);
    }
    if (item.alpha > 0.0f) item.graphic->Draw(painter, item.alpha);
  }
  if (clipping) painter.PopClip();
}

void DrawUi(Renderer& renderer) {
  // Both kept between frames: no allocations once warm, and texts keep their layouts.
  static UiFrame frame;
  static std::unique_ptr<RendererPainter> painter;
  if (!painter || &painter->renderer() != &renderer) painter = std::make_unique<RendererPainter>(renderer);
  BuildUiFrame(frame);
  static std::vector<const Texture*> pictures;
  pictures.clear();
  for (const DrawItem& item : frame.items)
    if (const Texture* t = item.alpha > 0.0f ? item.graphic->Picture() : nullptr; t && t->pending())
      pictures.push_back(t);
  if (!pictures.empty()) DecodeTogether(pictures);
  DrawUiFrame(frame, *painter);
}

namespace {

void RunUiHook() {
  Renderer* r = Renderer::Current();
  if (r && r->inFrame()) DrawUi(*r);
}

}  // namespace

void EnsureUiRenderHook() {
  static FrameHook hook(FramePhase::RenderUi, &RunUiHook);
  hook.Attach();
}

}  // namespace host::ui
