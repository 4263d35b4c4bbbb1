#pragma once
// A label: UTF-8 text with size, 9-way alignment, wrapping and colour tags.
#include <string>
#include <string_view>

#include "host/ui/graphic.h"
#include "host/ui/rich_text.h"

namespace host::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  int fontSize = 14;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  bool supportRichText = true;
  float lineSpacing = 1.0f;
  // Shrinks the text, a step at a time down to resizeTextMinSize, until it fits its rectangle (its
  // width on one line, or its height when it wraps). A text that still does not fit at the
  // smallest size overflows, which the layout tests catch.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  // A ring of this colour round every glyph, outlineWidth canvas units thick (0: none), so the text
  // reads on any background.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 0.0f;

  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string_view value) { text_.assign(value); }

  // The layout in screen pixels for the current rectangle, as Draw uses it. Kept until the text, its
  // size or the measurer changes.
  const TextLayout& Layout(TextMeasurer& measurer) const;
  // True when the layout is wider or taller than the rectangle (by more than a pixel).
  bool Overflows(TextMeasurer& measurer) const;
  // Where each line starts, in screen pixels (top-left of its line box), for that layout.
  Vector2 LineOrigin(const TextLayout& layout, size_t line) const;

  void Draw(UiPainter& painter, float alpha) override;

 private:
  struct LayoutKey {
    std::string text;
    LayoutOptions options;
    int fit = 0;  // the smallest size of a best fit, 0 without
    Vector2 box{0.0f};
    const TextMeasurer* measurer = nullptr;
  };
  std::string text_;
  mutable LayoutKey cachedKey_;
  mutable TextLayout cached_;
  mutable bool hasCache_ = false;
};

}  // namespace host::ui
