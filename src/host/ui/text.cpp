/*
 * Lays the text out in screen pixels and draws its runs line by line inside the rectangle's screen
 * bounds. Drawing and the overflow test share one cached layout, keyed by everything that shapes
 * it. The returned reference points to that cache, so a later Layout call with other inputs
 * changes what it shows.
 */
#include "host/ui/text.h"

#include <algorithm>
#include <cmath>

namespace host::ui {
namespace {

// Pixels per canvas unit along the rectangle's axes (scale tweens make text grow).
Vector2 PixelScale(const RectTransform* rt) {
  Affine2 m = rt->LocalToPixels();
  // The matrix columns are the images of the unit axes, so their lengths give the scale even under
  // rotation.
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
  // LayoutText takes 0 as no wrapping, so a collapsed rectangle gets one pixel to keep wrapping
  // on.
  if (horizontalOverflow == HorizontalWrapMode::Wrap && o.maxWidth <= 0.0f) o.maxWidth = 1.0f;
  const int fit = resizeTextForBestFit ? std::max(1, resizeTextMinSize) : 0;
  const Vector2 box = resizeTextForBestFit ? rt->size() * s : Vector2{0.0f};
  if (hasCache_ && cachedKey_.measurer == &measurer && cachedKey_.options == o && cachedKey_.fit == fit &&
      cachedKey_.box == box && cachedKey_.text == text_)
    return cached_;
  // Taken before the fitting loop shrinks the font size; a key with the reduced size would never
  // match the next call's options.
  const LayoutOptions key = o;
  LayoutText(text_, o, measurer, cached_);
  if (fit > 0) {
    const int smallest = std::max(1, static_cast<int>(std::lround(resizeTextMinSize * s.y)));
    auto fits = [&] { return cached_.height <= box.y + 0.5f && cached_.width <= box.x + 0.5f; };
    // Steps of about 6 %: a few layouts at most for a text that is far too long.
    while (!fits() && o.style.pixelSize > smallest) {
      // Each step takes off at least one pixel until the minimum, so the loop ends: 40 goes to 37,
      // since 40 * 15 / 16 is 37.5 cut down.
      o.style.pixelSize = std::max(smallest, std::min(o.style.pixelSize - 1, o.style.pixelSize * 15 / 16));
      LayoutText(text_, o, measurer, cached_);
    }
  }
  cachedKey_.text = text_;
  cachedKey_.options = key;
  cachedKey_.fit = fit;
  cachedKey_.box = box;
  cachedKey_.measurer = &measurer;
  hasCache_ = true;
  return cached_;
}

bool Text::Overflows(TextMeasurer& measurer) const {
  const TextLayout& layout = Layout(measurer);
  const Rect box = rectTransform()->ScreenRect();
  return layout.width > box.width + 1.0f || layout.height > box.height + 1.0f;
}

Vector2 Text::LineOrigin(const TextLayout& layout, size_t line) const {
  RectTransform* rt = rectTransform();
  Rect box = rt->ScreenRect();
  int a = static_cast<int>(alignment);
  // Alignment values count along rows of three: 5 gives column 2, row 1, the right edge at middle
  // height. Column and row then take none, half or all of the free space.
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
  if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
    const float d = std::max(1.0f, outlineWidth * PixelScale(rectTransform()).y);
    // Uses the text's final alpha, so the outline fades along with it.
    const Color ring{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * tinted.a};
    static constexpr float kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                          {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    // The outline is eight shifted copies of each run. It is drawn for all lines before any fill,
    // so it cannot cover neighbouring letters.
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const Vector2 origin = LineOrigin(layout, i);
      for (const TextRun& run : layout.lines[i].runs)
        for (const auto& k : kRing)
          painter.DrawText(run.text, {layout.pixelSize, run.bold},
                           {origin.x + run.x + k[0] * d, origin.y + k[1] * d}, ring);
    }
  }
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
