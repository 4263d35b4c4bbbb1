/*
 * Works out where interface rectangles lie, from anchors, pivot and parent size to screen pixels.
 * Sizes and matrices are found by climbing the parents to a screen root, which spans the screen
 * divided by the scale factor. Only the hierarchy lookups are cached, so a changed anchor or size
 * counts at the next query. The matrices have +Y up, and FlipY converts to and from screen points
 * with a top-left origin.
 */
#include "host/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "host/camera.h"
#include "host/ui/canvas.h"

namespace host::ui {

// The product applies o first and then this one, so parents stand on the left.
Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// Fails when the matrix flattens the plane, as a zero scale does, and then leaves out untouched.
// out must not be this same matrix, whose fields are still read while out is written.
bool Affine2::Invert(Affine2& out) const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverse linear part just stored in out.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

void RectTransform::SetStretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
  Vector2 ps(0.0f), pp(0.0f);
  ParentSize(ps, pp);
  // Solves the formula in size() for sizeDelta: anchors 0.25 to 0.75 of a parent 800 wide span
  // 400, so a value of 500 stores 100. A screen root ignores the result.
  sizeDelta[axis] = value - (anchorMax[axis] - anchorMin[axis]) * ps[axis];
}

const RectTransform::Links& RectTransform::links() const {
  // The pointers are reused for as long as the version stands still; a change that does not move
  // it goes unnoticed here.
  if (links_.version == HierarchyVersion()) return links_;
  Links l;
  l.version = HierarchyVersion();
  Transform* p = transform()->parent();
  l.parentRect = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
  l.canvas = gameObject()->GetComponentInParent<Canvas>();
  l.rootCanvas = l.canvas ? l.canvas->rootCanvas() : nullptr;
  l.scaler = l.rootCanvas ? l.rootCanvas->gameObject()->GetComponent<CanvasScaler>() : nullptr;
  // A root canvas (or a rectangle without a parent rectangle) fills the screen.
  auto* own = gameObject()->GetComponent<Canvas>();
  l.screenRoot = (own && own->isRootCanvas()) || !l.parentRect;
  links_ = l;
  return links_;
}

RectTransform* RectTransform::parentRect() const {
  return links().parentRect;
}

Canvas* RectTransform::canvas() const {
  return links().canvas;
}

Canvas* RectTransform::rootCanvas() const {
  return links().rootCanvas;
}

float RectTransform::scaleFactor() const {
  const Links& l = links();
  return l.rootCanvas ? Canvas::ScaleFactorOf(l.scaler) : 1.0f;
}

bool IsScreenRoot(const RectTransform* rt) {
  return rt->links().screenRoot;
}

void RectTransform::ParentSize(Vector2& parentSize, Vector2& parentPivot) const {
  RectTransform* p = parentRect();
  if (!p) {
    // Only screen roots reach this: the screen in canvas units with its origin at the bottom-left.
    float sf = scaleFactor();
    // A 1920 x 1080 screen at scale factor 2 measures 960 x 540 units.
    parentSize = {Screen::width / sf, Screen::height / sf};
    parentPivot = {0, 0};
    return;
  }
  parentSize = p->size();
  // A screen root's local space starts at its bottom-left corner.
  parentPivot = IsScreenRoot(p) ? Vector2(0.0f) : p->pivot;
}

void RectTransform::ParentFrame(Vector2& parentSize, Vector2& parentPivot, Affine2& parentToPixels) const {
  ParentSize(parentSize, parentPivot);
  RectTransform* p = parentRect();
  parentToPixels = p ? p->LocalToPixels() : Affine2::Scale({scaleFactor(), scaleFactor()});
}

Vector2 RectTransform::size() const {
  // Ends the climb through the parents; a root's own anchors and sizeDelta have no say.
  if (IsScreenRoot(this)) {
    float sf = scaleFactor();
    return {Screen::width / sf, Screen::height / sf};
  }
  Vector2 ps, pp;
  ParentSize(ps, pp);
  return (anchorMax - anchorMin) * ps + sizeDelta;
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  Vector2 p = IsScreenRoot(this) ? Vector2(0.0f) : pivot;
  // The local origin is the pivot: a width of 100 with pivot 0.5 runs from -50 to 50. For a screen
  // root it is the bottom-left corner, which ParentSize must match.
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

// The linear part of the object's local scale and rotation, seen flat on the screen.
static Affine2 ScaleRotation(const Transform* t) {
  // Depth is dropped without perspective, so a turn of 60° about the y axis halves the width.
  glm::mat3 r = glm::mat3_cast(t->localRotation);
  Vector3 s = t->localScale;
  // Columns are the rotated x and y axes; only their screen-plane parts matter.
  return {r[0][0] * s.x, r[0][1] * s.x, r[1][0] * s.y, r[1][1] * s.y, 0, 0};
}

Affine2 RectTransform::LocalToPixels() const {
  if (IsScreenRoot(this)) {
    float sf = scaleFactor();
    return Affine2::Scale({sf, sf});
  }
  Vector2 ps, pp;
  Affine2 parentToPixels;
  ParentFrame(ps, pp, parentToPixels);
  // The parent's bottom-left corner seen from its pivot: 800 x 600 with a centred pivot gives
  // (-400, -300).
  Vector2 parentMin = -pp * ps;
  Vector2 boxMin = parentMin + anchorMin * ps;
  Vector2 boxMax = parentMin + anchorMax * ps;
  // With both x anchors at 1 in that parent the box collapses to x = 400, and an anchoredPosition
  // of -10 puts the pivot at 390.
  Vector2 pivotPos = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  // Scale and rotation apply first and so act about the pivot. The transform's localPosition takes
  // no part.
  return parentToPixels * Affine2::Translate(pivotPos) * ScaleRotation(transform());
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
  Rect r = rect();
  Affine2 m = LocalToPixels();
  return {FlipY(m.Apply({r.x, r.y})), FlipY(m.Apply({r.x, r.y + r.height})),
          FlipY(m.Apply({r.x + r.width, r.y + r.height})), FlipY(m.Apply({r.x + r.width, r.y}))};
}

// The upright box around the corners; for a rotated rectangle it is larger than the rectangle
// itself.
Rect RectTransform::ScreenRect() const {
  auto c = ScreenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
  Affine2 inv;
  if (!LocalToPixels().Invert(inv)) return false;
  local = inv.Apply(FlipY(screenPoint));
  return true;
}

// Testing in local space keeps rotated rectangles exact. The edges count as inside, and a
// rectangle scaled to nothing contains no point.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 l;
  if (!ScreenPointToLocal(screenPoint, l)) return false;
  Rect r = rect();
  return l.x >= r.x && l.y >= r.y && l.x <= r.x + r.width && l.y <= r.y + r.height;
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
  if (IsScreenRoot(this)) return;  // a root fills the screen
  Vector2 ps, pp;
  Affine2 parentToPixels, inv;
  ParentFrame(ps, pp, parentToPixels);
  // A parent flattened to nothing has no inverse, so the position stays as it was.
  if (!parentToPixels.Invert(inv)) return;
  Vector2 target = inv.Apply(FlipY(screenPoint));
  Vector2 parentMin = -pp * ps;
  Vector2 boxMin = parentMin + anchorMin * ps;
  Vector2 boxMax = parentMin + anchorMax * ps;
  // Reverses the pivot step of LocalToPixels. The object's own scale and rotation do not matter,
  // since they leave the pivot in place.
  anchoredPosition = target - (boxMin + (boxMax - boxMin) * pivot);
}

Vector3 RectTransform::WorldPosition() const {
  Vector2 px = ScreenPivot();
  Canvas* root = rootCanvas();
  if (root && root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera)
    return root->worldCamera->ScreenToWorldPoint({px.x, px.y, root->planeDistance});
  // Without a camera canvas the world position is the pixel position with y counted from the
  // bottom.
  return {px.x, static_cast<float>(Screen::height) - px.y, 0.0f};
}

// Local (0, 0) is the pivot, or the bottom-left corner for a screen root.
Vector2 RectTransform::ScreenPivot() const {
  return FlipY(LocalToPixels().Apply({0, 0}));
}

}  // namespace host::ui
