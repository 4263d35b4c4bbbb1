/*
 * Builds the interface frame and draws it through the renderer. On a renderer's first frame,
 * WorldHidden may build the frame early to look for an opaque cover; DrawUi then reuses that build
 * and starts at the cover. On other frames DrawUi builds anew and draws from the first item.
 * Pending pictures are decoded together before drawing starts.
 */
#include "host/ui/ui_render.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "host/frame_hook.h"
#include "host/ui/graphic.h"

namespace host::ui {

Font& RendererPainter::FontFor(const TextStyle& style) {
  return *renderer_.LoadFont(style.bold ? kBoldFont : kRegularFont, std::max(1, style.pixelSize));
}

float RendererPainter::Width(std::string_view utf8, const TextStyle& style) {
  return FontFor(style).Measure(utf8).x;
}

// Without a valid font the height is estimated from the size: 20 pixels give 24.
float RendererPainter::LineHeight(const TextStyle& style) {
  Font& f = FontFor(style);
  return f.valid() ? static_cast<float>(f.lineSkip()) : style.pixelSize * 1.2f;
}

void RendererPainter::DrawTriangles(const Texture* texture, std::span<const UiVertex> vertices) {
  // The member buffer keeps its capacity between calls. Vertex takes colour before uv, so the
  // fields are reordered here.
  vertices_.clear();
  for (const UiVertex& v : vertices) vertices_.push_back({v.position, v.color, v.uv});
  renderer_.DrawTriangles(texture, vertices_, {});
}

void RendererPainter::DrawText(std::string_view utf8, const TextStyle& style, Vector2 topLeft, Color color) {
  renderer_.DrawText(FontFor(style), utf8, topLeft, color);
}

void DrawUiFrame(const UiFrame& frame, UiPainter& painter, size_t first) {
  // Consecutive items share their clip; a change pops the old one and pushes the new one.
  bool clipping = false;
  Rect clip;
  for (size_t i = first; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    // Clips A, A, B, none give push A, pop, push B, pop. At most one clip from this loop is on the
    // painter's stack at a time.
    if (item.clipped != clipping || (item.clipped && !(item.clip == clip))) {
      if (clipping) painter.PopClip();
      clipping = item.clipped;
      clip = item.clip;
      if (clipping) painter.PushClip(clip);
    }
    if (item.alpha > 0.0f) item.graphic->Draw(painter, item.alpha);
  }
  // Balances the last push when the final item was clipped.
  if (clipping) painter.PopClip();
}

namespace {

// The topmost item that hides all of screen, if any.
std::optional<size_t> TopCover(const UiFrame& frame, const Rect& screen) {
  const auto whole = [&screen](const Rect& r) {
    return r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.x + screen.width &&
           r.y + r.height >= screen.y + screen.height;
  };
  // Walks from the topmost item down; testing before the decrement lets the unsigned index stop at
  // 0.
  for (size_t i = frame.items.size(); i-- > 0;) {
    const DrawItem& item = frame.items[i];
    // A clipped item qualifies only if its clip spans the screen too, since otherwise the parts
    // outside the clip would show what lies below.
    if ((!item.clipped || whole(item.clip)) && item.alpha >= 1.0f && item.graphic->Hides(screen, item.alpha))
      return i;
  }
  return std::nullopt;
}

}  // namespace

size_t FirstSeenItem(const UiFrame& frame, const Rect& screen) {
  return TopCover(frame, screen).value_or(0);
}

namespace {

// Both kept between frames: no allocations once warm, and texts keep their layouts.
UiFrame& Frame() {
  static UiFrame frame;
  return frame;
}

// The renderer whose first frame's interface WorldHidden built (0: none).
uint64_t& BuiltForFirstFrameOf() {
  static uint64_t serial = 0;
  return serial;
}

bool IsFirstFrame(const Renderer& renderer) {
  return renderer.inFrame() && renderer.framesDrawn() == 0;
}

Rect ScreenOf(const Renderer& renderer) {
  return {0.0f, 0.0f, static_cast<float>(renderer.width()), static_cast<float>(renderer.height())};
}

}  // namespace

bool WorldHidden(Renderer& renderer) {
  // Later frames draw the world whatever covers it.
  if (!IsFirstFrame(renderer)) return false;
  BuildUiFrame(Frame());
  BuiltForFirstFrameOf() = renderer.serial();
  return TopCover(Frame(), ScreenOf(renderer)).has_value();
}

void DrawUi(Renderer& renderer) {
  static std::unique_ptr<RendererPainter> painter;
  if (!painter || &painter->renderer() != &renderer) painter = std::make_unique<RendererPainter>(renderer);
  UiFrame& frame = Frame();
  const bool first = IsFirstFrame(renderer);
  // Nothing runs between the world's pass and this one that could change the interface.
  if (!first || BuiltForFirstFrameOf() != renderer.serial()) BuildUiFrame(frame);
  // The early build serves one pass; another DrawUi call in the same first frame builds again.
  BuiltForFirstFrameOf() = 0;
  const size_t from = first ? FirstSeenItem(frame, ScreenOf(renderer)) : 0;
  static std::vector<const Texture*> pictures;
  pictures.clear();
  for (size_t i = from; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    // Invisible items, and those under the cover, are left out, so their pictures are not decoded
    // for this frame.
    if (const Texture* t = item.alpha > 0.0f ? item.graphic->Picture() : nullptr; t && t->pending())
      pictures.push_back(t);
  }
  if (!pictures.empty()) DecodeTogether(pictures);
  DrawUiFrame(frame, *painter, from);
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
