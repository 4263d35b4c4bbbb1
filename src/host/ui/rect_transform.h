#pragma once
// Rectangles of the interface. Canvas units have their origin at the bottom-left of the parent and +Y
// up; a root canvas maps them to screen pixels through its scale factor. Screen results are pixels
// from the top-left corner, as the pointer reports them.
//
// The object's Transform still holds the local scale and rotation: they act around the pivot.
#include <array>

#include "host/math.h"
#include "host/scene.h"
#include "host/screen.h"

namespace host::ui {

class Canvas;
class CanvasScaler;

// A 2D affine map (column vectors: p' = m * (x, y, 1)).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx ; y' = b x + d y + ty
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const;
  bool Invert(Affine2& out) const;
  static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // Stretches to the parent's whole rectangle.
  void SetStretch();
  // Keeps the anchors and sets the size along one axis (0 = x, 1 = y).
  void SetSizeWithCurrentAnchors(int axis, float size);

  RectTransform* parentRect() const;
  // The nearest canvas at or above this object, and the root canvas of that chain.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  // Size of the rectangle in canvas units.
  Vector2 size() const;
  // The rectangle in its own space: the pivot is the origin.
  Rect rect() const;
  // Local space (pivot at 0) to screen pixels with a bottom-left origin; includes scale and rotation.
  Affine2 LocalToPixels() const;

  // Corners in screen pixels (top-left origin): bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> ScreenCorners() const;
  // Axis-aligned bounds of the corners, in screen pixels (top-left origin).
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // A screen point (top-left origin) in this rectangle's local space (pivot at 0, canvas units).
  bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
  // The pivot's position on screen (pixels, top-left origin).
  Vector2 ScreenPivot() const;
  // Moves the rectangle (through anchoredPosition) so that its pivot is at the screen point.
  void SetScreenPosition(Vector2 screenPoint);
  // Where the pivot is in the world: on a camera canvas, the point at the canvas's plane distance in
  // front of its camera; on an overlay canvas, the pixel position with a bottom-left origin and z 0.
  Vector3 WorldPosition() const;
  // Pixels per canvas unit of the root canvas.
  float scaleFactor() const;

 private:
  // What the hierarchy says about this rectangle, worked out again when it changes.
  struct Links {
    uint64_t version = 0;
    RectTransform* parentRect = nullptr;
    Canvas* canvas = nullptr;
    Canvas* rootCanvas = nullptr;
    CanvasScaler* scaler = nullptr;  // the root canvas's
    bool screenRoot = false;
  };
  const Links& links() const;
  friend bool IsScreenRoot(const RectTransform* rt);
  mutable Links links_;

  // The parent's size and pivot (in the parent's own local space), and the map of that space to pixels.
  void ParentSize(Vector2& parentSize, Vector2& parentPivot) const;
  void ParentFrame(Vector2& parentSize, Vector2& parentPivot, Affine2& parentToPixels) const;
};

// Bottom-left pixels ↔ top-left pixels.
inline Vector2 FlipY(Vector2 p) {
  return {p.x, static_cast<float>(Screen::height) - p.y};
}

}  // namespace host::ui
