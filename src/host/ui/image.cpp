/*
 * Builds the triangles of a picture or flat colour in the rectangle's local space and hands them
 * to the painter in screen pixels. Draw chooses sliced or plain geometry, collects it in local_,
 * maps it into vertices_ and submits it in one call. Both buffers are members that are cleared and
 * refilled, so their capacity carries over between draws. The static builders depend on their
 * arguments alone.
 */
#include "host/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/render.h"

namespace host::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Takes uv from the position within the whole rectangle, so a partial fill reveals part of the
// picture instead of squeezing it. Width and height must not be zero.
FillVertex At(const Rect& r, Vector2 p) {
  return {p, {(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height}};
}

void Quad(const Rect& r, float x0, float y0, float x1, float y1, std::vector<FillVertex>& out) {
  FillVertex bl = At(r, {x0, y0}), tl = At(r, {x0, y1}), tr = At(r, {x1, y1}), br = At(r, {x1, y0});
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// Where a ray from the centre at angle a (radians, counter-clockwise from +x) leaves the rectangle.
Vector2 Rim(const Rect& r, float a) {
  float dx = std::cos(a), dy = std::sin(a);
  // The larger component becomes ±1: at 45° both are about 0.707, t is 1.414 and the result is the
  // corner (1, 1). The divisor cannot reach zero, since sine and cosine never vanish together.
  float t = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // onto the square [-1, 1]²
  Vector2 unit(std::clamp(dx * t, -1.0f, 1.0f), std::clamp(dy * t, -1.0f, 1.0f));
  return {r.x + (unit.x + 1.0f) * 0.5f * r.width, r.y + (unit.y + 1.0f) * 0.5f * r.height};
}

// Fans triangles out from the centre. Angles are measured on a square that is then stretched to r,
// so the corners lie at 45° steps whatever the proportions. Half a clockwise turn from the bottom
// cuts at 0°, 45°, 135° and 180°, giving three triangles.
void Radial(const Rect& r, float amount, int origin, bool clockwise, std::vector<FillVertex>& out) {
  static constexpr float kOriginAngle[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
  float start = kOriginAngle[std::clamp(origin, 0, 3)];
  float sweep = amount * 2.0f * kPi * (clockwise ? -1.0f : 1.0f);
  // Cut the sweep at the corners of the square so every piece is an exact triangle.
  // At most the start, 17 corners and the end: on the stack, so a fill allocates nothing.
  std::array<float, 19> cuts{};
  // cuts[0] stays 0, the start of the sweep.
  size_t count = 1;
  for (int k = -8; k <= 8; ++k) {
    float corner = kPi * 0.25f + k * kPi * 0.5f - start;  // corner angle relative to the start
    float rel = clockwise ? -corner : corner;
    // The margin drops corners that coincide with either end, which would give slivers without
    // area.
    if (rel > 1e-6f && rel < std::fabs(sweep) - 1e-6f) cuts[count++] = rel;
  }
  cuts[count++] = std::fabs(sweep);
  // Clockwise, the loop finds the corners farthest first, so they need sorting.
  std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));
  Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  float dir = clockwise ? -1.0f : 1.0f;
  for (size_t i = 0; i + 1 < count; ++i) {
    Vector2 a = Rim(r, start + dir * cuts[i]);
    Vector2 b = Rim(r, start + dir * cuts[i + 1]);
    out.push_back(At(r, centre));
    out.push_back(At(r, a));
    out.push_back(At(r, b));
  }
}

}  // namespace

void Image::BuildFill(const Rect& r, FillMethod method, float amount, int origin, bool clockwise,
                      std::vector<FillVertex>& out) {
  // Cleared before the early returns, so an empty rectangle or a zero amount leaves no triangles
  // from an earlier call.
  out.clear();
  if (r.width <= 0 || r.height <= 0) return;
  amount = std::clamp(amount, 0.0f, 1.0f);
  // Without a fill method the amount is ignored, even when it is 0.
  if (method == FillMethod::None) amount = 1.0f;
  if (amount <= 0.0f) return;
  float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
  switch (method) {
    case FillMethod::None:
      Quad(r, x0, y0, x1, y1, out);
      break;
    case FillMethod::Horizontal:
      // Filling from the right moves the left edge: a width of 200 at 0.25 covers 150 to 200.
      if (origin == OriginRight)
        x0 = x1 - r.width * amount;
      else
        x1 = x0 + r.width * amount;
      Quad(r, x0, y0, x1, y1, out);
      break;
    case FillMethod::Vertical:
      if (origin == OriginTop)
        y0 = y1 - r.height * amount;
      else
        y1 = y0 + r.height * amount;
      Quad(r, x0, y0, x1, y1, out);
      break;
    case FillMethod::Radial360:
      // A full turn needs two triangles as a quad, against five as a fan.
      if (amount >= 1.0f)
        Quad(r, x0, y0, x1, y1, out);
      else
        Radial(r, amount, origin, clockwise, out);
      break;
  }
}

// Shrinks the rectangle itself, so BuildSliced lays out complete borders within the filled part.
// An amount of 0 gives a zero width or height, for which BuildSliced emits nothing.
Rect Image::FilledPart(const Rect& r, FillMethod method, float amount, int origin) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  switch (method) {
    case FillMethod::Horizontal:
      return {origin == OriginRight ? r.x + r.width * (1.0f - amount) : r.x, r.y, r.width * amount, r.height};
    case FillMethod::Vertical:
      return {r.x, origin == OriginTop ? r.y + r.height * (1.0f - amount) : r.y, r.width, r.height * amount};
    default:
      return r;
  }
}

void Image::BuildSliced(const Rect& r, Vector4 b, Vector2 tex, std::vector<FillVertex>& out) {
  out.clear();
  if (r.width <= 0 || r.height <= 0 || tex.x <= 0 || tex.y <= 0) return;
  // Borders in the rectangle, scaled down together when they do not fit.
  float sx = std::min(1.0f, b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f);
  // The two axes shrink independently. Along either one, borders of 20 and 20 in a length of 30
  // scale by 0.75 to 15 each and leave no middle.
  float sy = std::min(1.0f, b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f);
  const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
  // Texture cuts use the unscaled borders, so a shrunken border still shows its whole strip of the
  // picture.
  const float us[4] = {0.0f, b.x / tex.x, 1.0f - b.z / tex.x, 1.0f};
  const float vs[4] = {1.0f, 1.0f - b.y / tex.y, b.w / tex.y, 0.0f};  // texture rows run downwards
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips cells without area, such as those of a zero border or a middle squeezed out.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      FillVertex bl{{xs[i], ys[j]}, {us[i], vs[j]}}, tl{{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}};
      FillVertex tr{{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}},
          br{{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}};
      out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    }
}

void Image::Draw(UiPainter& painter, float alpha) {
  Color c = drawColor(alpha);
  if (c.a <= 0.0f) return;
  RectTransform* rt = rectTransform();
  const bool linearFill = fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical;
  // Slicing needs the picture's size, so a flat colour takes the plain path.
  if (type == ImageType::Sliced && sprite && (fillMethod == FillMethod::None || linearFill))
    BuildSliced(FilledPart(rt->rect(), fillMethod, fillAmount, fillOrigin), border,
                {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())}, local_);
  else
    BuildFill(rt->rect(), fillMethod, fillAmount, fillOrigin, fillClockwise, local_);
  if (local_.empty()) return;
  Affine2 m = rt->LocalToPixels();
  vertices_.clear();
  for (const FillVertex& v : local_) vertices_.push_back({FlipY(m.Apply(v.position)), v.uv, c});
  painter.DrawTriangles(sprite, vertices_);
}

bool Image::Hides(const Rect& screen, float alpha) const {
  // A plain colour: a picture's pixels would have to be decoded to know.
  if (sprite || drawColor(alpha).a < 1.0f) return false;
  if (fillMethod != FillMethod::None && fillAmount < 1.0f) return false;
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Unrotated: bottom-left, top-left, top-right, bottom-right share their edges.
  const std::array<Vector2, 4> c = rt->ScreenCorners();
  // The comparison is exact, so a slight tilt or a quarter turn gives false, the answer that
  // promises nothing.
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[1].y != c[2].y || c[0].y != c[3].y) return false;
  const Rect r = rt->ScreenRect();
  return r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.x + screen.width &&
         r.y + r.height >= screen.y + screen.height;
}

}  // namespace host::ui
