#pragma once
// A picture (or flat colour) filling its rectangle, optionally only partly: a horizontal or vertical
// bar, or a radial 360° sweep.
#include <vector>

#include "host/ui/graphic.h"

namespace host::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// fillOrigin values. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

struct FillVertex {
  Vector2 position;  // the rectangle's local space, +Y up
  Vector2 uv;        // (0, 0) = top-left of the picture
};

// Sliced: the picture's border (left, bottom, right, top, in texture pixels = canvas units) keeps its
// size and the middle stretches, so one small frame picture fits any rectangle. A sliced picture
// with a horizontal or vertical fill is sliced over the filled part, so a bar's rounded end moves
// with the fill (a radial fill ignores the slicing).
enum class ImageType { Simple, Sliced };

class Image : public Graphic {
 public:
  const Texture* sprite = nullptr;
  ImageType type = ImageType::Simple;
  Vector4 border{0.0f};  // left, bottom, right, top
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;

  void Draw(UiPainter& painter, float alpha) override;
  const Texture* Picture() const override { return sprite; }
  bool Hides(const Rect& screen, float alpha) const override;

  // Triangles (three vertices each) covering the filled part of rect.
  static void BuildFill(const Rect& rect, FillMethod method, float amount, int origin, bool clockwise,
                        std::vector<FillVertex>& out);
  // The part of rect a horizontal or vertical fill covers (rect itself for the other methods).
  static Rect FilledPart(const Rect& rect, FillMethod method, float amount, int origin);
  // Nine quads; texture is the picture's size in pixels. Borders larger than the rectangle shrink
  // evenly so they still meet.
  static void BuildSliced(const Rect& rect, Vector4 border, Vector2 texture, std::vector<FillVertex>& out);

 private:
  std::vector<FillVertex> local_;
  std::vector<UiVertex> vertices_;
};

}  // namespace host::ui
