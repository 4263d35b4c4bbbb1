#pragma once
// What the interface needs from a renderer: triangles (optionally textured), text runs, clipping.
// The renderer-backed painter lives in ui_renderer; tests fake it.
#include <span>
#include <string_view>

#include "host/math.h"
#include "host/screen.h"

namespace host {
class Texture;
}

namespace host::ui {

struct UiVertex {
  Vector2 position;  // screen pixels, top-left origin
  Vector2 uv;        // texture coordinates, (0, 0) = top-left of the texture
  Color color;
};

struct TextStyle {
  int pixelSize = 14;
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width in pixels of a UTF-8 run drawn with the style.
  virtual float Width(std::string_view utf8, const TextStyle& style) = 0;
  virtual float LineHeight(const TextStyle& style) = 0;
};

// Measures without fonts: every code point is 0.55 em, lines are 1.2 em. Used by the null backend, so
// layouts stay meaningful headless.
class EmMeasurer final : public TextMeasurer {
 public:
  float Width(std::string_view utf8, const TextStyle& style) override;
  float LineHeight(const TextStyle& style) override { return style.pixelSize * 1.2f; }
};

class UiPainter : public TextMeasurer {
 public:
  // A list of triangles (three vertices each); a null texture draws flat colour.
  virtual void DrawTriangles(const Texture* texture, std::span<const UiVertex> vertices) = 0;
  // One run of text; topLeft is the top-left corner of its line box.
  virtual void DrawText(std::string_view utf8, const TextStyle& style, Vector2 topLeft, Color color) = 0;
  // Clip rectangles nest: each one is intersected with the current one.
  virtual void PushClip(const Rect& screenRect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace host::ui
