#include "host/ui/text.h"

#include <algorithm>
#include <cmath>

namespace host::ui {
namespace {

// Pixels per canvas unit along the rectangle's axes (scale tweens make text grow).
Vector2 PixelScale(const RectTransform* rt) {
  Affine2 m = rt->LocalToPixels();
  return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

}  // namespace

const TextLayout& Text::Layout(TextMeasurer& measurer) const {
  RectTransform* rt = rectTransform();
  Vector2 s = PixelScale(rt);
  LayoutOptions o;
  o.style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * s.y)));
  o.style.bold = fontStyle == FontStyle::Bold;
  o.color = color;
  o.rich = supportRichText;
  o.lineSpacing = lineSpacing;
  o.maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? rt->size().x * s.x : 0.0f;
  if (horizontalOverflow == HorizontalWrapMode::Wrap && o.maxWidth <= 0.0f) o.maxWidth = 1.0f;
  if (hasCache_ && cachedKey_.measurer == &measurer && cachedKey_.options == o && cachedKey_.text == text_)
    return cached_;
  LayoutText(text_, o, measurer, cached_);
  cachedKey_.text = text_;
  cachedKey_.options = o;
  cachedKey_.measurer = &measurer;
  hasCache_ = true;
  return cached_;
}

Vector2 Text::LineOrigin(const TextLayout& layout, size_t line) const {
  RectTransform* rt = rectTransform();
  Rect box = rt->ScreenRect();
  int a = static_cast<int>(alignment);
  int col = a % 3, row = a / 3;
  float lineWidth = line < layout.lines.size() ? layout.lines[line].width : 0.0f;
  float x = box.x + (box.width - lineWidth) * 0.5f * static_cast<float>(col);
  float y = box.y + (box.height - layout.height) * 0.5f * static_cast<float>(row);
  return {x, y + layout.lineHeight * static_cast<float>(line)};
}

void Text::Draw(UiPainter& painter, float alpha) {
  Color tinted = drawColor(alpha);
  if (tinted.a <= 0.0f || text_.empty()) return;
  const TextLayout& layout = Layout(painter);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    Vector2 origin = LineOrigin(layout, i);
    for (const TextRun& run : layout.lines[i].runs) {
      // Run colours come from the markup; the tint and the groups' alpha apply on top.
      Color c{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a * alpha};
      painter.DrawText(run.text, {layout.pixelSize, run.bold}, {origin.x + run.x, origin.y}, c);
    }
  }
}

}  // namespace host::ui
