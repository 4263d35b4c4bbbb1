#pragma once
// Text markup and line layout. Markup: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> … </color>,
// and <b> … </b>; tags nest. Anything that is not a well-formed tag stays literal text.
#include <string>
#include <string_view>
#include <vector>

#include "host/math.h"
#include "host/ui/painter.h"

namespace host::ui {

struct StyledSpan {
  std::string text;
  Color color;
  bool bold = false;
  bool operator==(const StyledSpan&) const = default;
};

// Spans of equal style are merged. Without rich text the whole string is one span.
std::vector<StyledSpan> ParseRichText(std::string_view markup, Color baseColor, bool bold, bool rich = true);
// The text without its tags.
std::string StripRichText(std::string_view markup);
// "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, cyan, magenta,
// grey/gray, orange, purple, brown, lime, silver, maroon, navy, olive, teal, aqua, fuchsia, darkblue,
// lightblue).
bool ParseColor(std::string_view text, Color& out);

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  float x = 0;  // from the line's left edge, before alignment
  float width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float lineHeight = 0;
  int pixelSize = 0;
  float width = 0;   // widest line
  float height = 0;  // lines × lineHeight
};

struct LayoutOptions {
  TextStyle style;
  Color color = Color::White();
  bool rich = true;
  float maxWidth = 0;  // > 0 wraps at word boundaries (and inside words longer than a line)
  float lineSpacing = 1.0f;
  bool operator==(const LayoutOptions&) const = default;
};

TextLayout LayoutText(std::string_view markup, const LayoutOptions& options, TextMeasurer& measurer);
// The same into an existing layout, whose storage is reused (for texts laid out again and again).
void LayoutText(std::string_view markup, const LayoutOptions& options, TextMeasurer& measurer,
                TextLayout& out);

// Byte length of the UTF-8 sequence that starts with this byte (1 for stray continuation bytes).
int Utf8SequenceLength(unsigned char lead);
int Utf8Length(std::string_view s);

}  // namespace host::ui
