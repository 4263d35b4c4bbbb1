// [KIT] creature parts shared by every picture: lit bodies with ink outlines, eyes, mouths, gloss.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sprites.h"

namespace sprites {
namespace {

// Light comes from the top-left, a little in front.
const float kLx = -0.52f, kLy = -0.62f, kLz = 0.59f;

const Col kMouth = Rgb(0x7a1830);
const Col kTongue = Rgb(0xff6f8e);

}  // namespace

// Fakes a rounded body from the distance field: p.d is negative inside, so t runs from 0 at the
// edge to 1 at depth, and p.n is tilted toward the viewer to match. With depth 10, a point 5
// inside has u = 0.5, which the curve lowers to 0.325. The closure captures by value, so it can
// outlive this call.
Paint Lit(Col base, float depth, float spec) {
  Col ink = InkOf(base);
  return [=](const Px& p) {
    float t = Clamp01(-p.d / depth), u = 1 - t;
    u = u * u * (1.6f - 0.6f * u);  // a flatter top than a sphere
    // Rounding could push u a hair over 1 at the edge, and the square root of 1 - u * u would then
    // be NaN.
    u = std::min(u, 0.999f);
    float nx = p.n.x * u, ny = p.n.y * u, nz = std::sqrt(1 - u * u);
    float diff = std::max(0.0f, nx * kLx + ny * kLy + nz * kLz);
    Col c = Scale(base, 0.66f + 0.46f * diff);
    // Ink enters where diff is under 0.5, up to a share of 0.225 at diff 0, so shaded sides lean
    // toward the outline colour.
    c = MixC(c, ink, Clamp01(0.5f - diff) * 0.45f);
    // Half vector between the light and a viewer on +z. It is not unit length, hence the division
    // by hl.
    float hx = kLx, hy = kLy, hz = kLz + 1;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float sp = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 28.0f) * spec;
    c = Lighten(c, sp);
    // Light thrown back from below: y grows downward, so a positive ny faces down, and the fifth
    // power keeps the glow near the edge.
    float bounce = std::pow(u, 5.0f) * std::max(0.0f, ny) * 0.22f;
    c = Lighten(c, bounce);
    c.r = std::min(c.r, 1.0f);
    c.g = std::min(c.g, 1.0f);
    c.b = std::min(c.b, 1.0f);
    c.a = base.a;
    return c;
  };
}

// A negative ink takes the canvas's own outline width, and 0 draws no outline. The outline is the
// whole shape grown by w, so it must go down before the body that covers its middle.
void Part(const Canvas& cv, const Shape& sh, Col base, float depth, float ink) {
  float w = ink < 0 ? cv.ink : ink;
  if (w > 0) FillSolid(cv, Grow(sh, w), InkOf(base));
  Fill(cv, sh, Lit(base, depth));
}
// Shades the mark with the body's distance and normal instead of its own, so it follows the body's
// curve like a painted patch rather than bulging as a separate part.
void Mark(const Canvas& cv, const Shape& mark, const Shape& body, Col c, float depth, float opacity) {
  FillOpt o;
  o.clip = &body;
  o.opacity = opacity;
  Field bf = body.f;
  Paint lit = Lit(c, depth, 0.3f);
  float e = 0.35f / cv.xf.s;
  Fill(
      cv, mark,
      [=](const Px& p) {
        float d = bf(p.q);
        // Central differences of the body's field give its outward direction. Norm removes the
        // length, so dividing by 2 * e isn't needed.
        V2 n = Norm(V2{bf(p.q + V2{e, 0}) - bf(p.q - V2{e, 0}), bf(p.q + V2{0, e}) - bf(p.q - V2{0, e})});
        return lit({p.q, d, n});
      },
      o);
}
void Gloss(const Canvas& cv, const Shape& body, V2 c, V2 r, float deg, float a) {
  FillOpt o;
  o.clip = &body;
  o.feather = 5 * cv.xf.s;
  FillSolid(cv, Ellipse(c, r, deg), WithA(kWhite, a), o);
}
void Blush(const Canvas& cv, V2 c, V2 r, Col col) {
  FillOpt o;
  o.feather = 7 * cv.xf.s;
  FillSolid(cv, Ellipse(c, r), WithA(col, 0.62f), o);
}
void SoftShadow(const Canvas& cv, V2 c, float rx, float ry, float a) {
  FillOpt o;
  o.feather = ry * 1.4f * cv.xf.s;
  FillSolid(cv, Ellipse(c, {rx, ry}), WithA(Rgb(0x1a1030), a), o);
}
void Sparkle(const Canvas& cv, V2 c, float r, Col col, float deg) {
  Shape s = Union(Ellipse(c, {r * 0.18f, r}, deg), Ellipse(c, {r, r * 0.18f}, deg));
  FillSolid(cv, Blend(s, Circle(c, r * 0.22f), r * 0.3f), col);
}

void Eye(const Canvas& cv, V2 c, float r, EyeStyle st) {
  const Col ink = kInk;
  // The look offset is in eye radii: 0.2 with r = 20 moves the iris by 4. Dot, Happy and Sleepy
  // don't use it.
  V2 lk = st.look * r;
  switch (st.kind) {
    case EyeKind::Dot: {
      Shape e = Ellipse(c, {r * 0.86f, r});
      FillSolid(cv, e, ink);
      FillSolid(cv, Circle(c + V2{-0.3f * r, -0.38f * r}, r * 0.34f), kWhite);
      FillSolid(cv, Circle(c + V2{0.3f * r, 0.36f * r}, r * 0.14f), kWhite);
      break;
    }
    case EyeKind::Big:
    case EyeKind::Cat:
    case EyeKind::Star: {
      Shape white = Ellipse(c, {r * 0.9f, r});
      FillSolid(cv, Grow(white, std::max(2.2f, r * 0.12f)), ink);
      FillSolid(cv, white, Rgb(0xfdfbff));
      // The iris and what lies on it move with lk, so each is clipped to the white; a strong
      // sideways look would otherwise spill over the outline.
      Shape iris = Ellipse(c + lk + V2{0, r * 0.08f}, {r * 0.68f, r * 0.78f});
      Fill(cv, iris, LinearY(Scale(st.iris, 0.55f), Lighten(st.iris, 0.35f), c.y - r * 0.7f, c.y + r * 0.8f),
           {0, &white});
      if (st.kind == EyeKind::Cat) {
        FillSolid(cv, Ellipse(c + lk + V2{0, r * 0.08f}, {r * 0.16f, r * 0.6f}), ink, {0, &white});
      } else if (st.kind == EyeKind::Star) {
        FillSolid(cv, Star(c + lk + V2{0, r * 0.1f}, 5, r * 0.46f, r * 0.2f), ink, {0, &white});
      } else {
        FillSolid(cv, Circle(c + lk + V2{0, r * 0.1f}, r * 0.4f), ink, {0, &white});
      }
      FillSolid(cv, Ellipse(c + lk + V2{-0.26f * r, -0.3f * r}, {r * 0.3f, r * 0.26f}), kWhite, {0, &white});
      FillSolid(cv, Circle(c + lk + V2{0.28f * r, 0.34f * r}, r * 0.13f), kWhite, {0, &white});
      // The upper lid shadow gives the eye some depth.
      FillOpt o{4 * cv.xf.s, &white, Mode::Over, 1};
      FillSolid(cv, Ring(Ellipse(c, {r * 0.9f, r}), r * 0.2f), WithA(Scale(st.iris, 0.4f), 0.25f), o);
      break;
    }
    case EyeKind::Happy: {
      FillSolid(cv,
                Arc3(c + V2{-r, r * 0.3f}, c + V2{0, -r * 0.9f}, c + V2{r, r * 0.3f}, r * 0.24f, r * 0.24f),
                ink);
      break;
    }
    case EyeKind::Sleepy: {
      Shape e = Ellipse(c, {r * 0.9f, r});
      // The subtracted ellipse reaches down to 0.25 * r below the centre, so what stays is the
      // lower crescent of the eye.
      Shape lid = Minus(e, Ellipse(c + V2{0, -r * 0.55f}, {r * 1.3f, r * 0.8f}));
      FillSolid(cv, Grow(lid, 2), ink);
      FillSolid(cv, Inter(lid, Circle(c + V2{0, r * 0.3f}, r * 0.6f)), ink);
      FillSolid(
          cv, Capsule(c + V2{-r * 1.0f, -r * 0.05f}, c + V2{r * 1.0f, -r * 0.05f}, std::max(1.6f, r * 0.12f)),
          ink);
      FillSolid(cv, Circle(c + V2{-0.25f * r, r * 0.45f}, r * 0.15f), kWhite);
      break;
    }
  }
}
void Eyes(const Canvas& cv, V2 left, float r, EyeStyle st) {
  Eye(cv, left, r, st);
  // The look is not negated for the second eye, so both glance the same way and the highlights
  // stay on the same side.
  EyeStyle mirrored = st;
  Eye(cv, MirrorX(left), r, mirrored);
}

void Smile(const Canvas& cv, V2 c, float w, float depth, float th, Col ink) {
  FillSolid(cv, Arc3(c + V2{-w, 0}, c + V2{0, depth * 2}, c + V2{w, 0}, th, th, 12), ink);
}
void CatMouth(const Canvas& cv, V2 c, float w, float th) {
  FillSolid(cv, Arc3(c + V2{-w, -w * 0.2f}, c + V2{-w * 0.5f, w * 0.9f}, c, th, th, 8), kInk);
  FillSolid(cv, Arc3(c, c + V2{w * 0.5f, w * 0.9f}, c + V2{w, -w * 0.2f}, th, th, 8), kInk);
}
void OpenMouth(const Canvas& cv, V2 c, float w, float h, int fangs, float tilt) {
  // The ellipse spans -1.3h to 1.0h and the box starts at -0.3h, so without tilt their overlap is
  // a mouth with a flat top and a round bottom.
  Shape m = Inter(Ellipse(c + V2{0, -h * 0.15f}, {w, h * 1.15f}, tilt),
                  RBox(c + V2{0, h * 0.5f}, {w * 1.2f, h * 0.8f}, 0));
  m = Blend(m, Ellipse(c + V2{0, h * 0.05f}, {w * 0.98f, h * 0.18f}, tilt), 2);
  FillSolid(cv, Grow(m, 2.4f), kInk);
  FillSolid(cv, m, kMouth);
  FillSolid(cv, Ellipse(c + V2{0, h * 0.95f}, {w * 0.55f, h * 0.5f}), kTongue, {0, &m});
  for (int i = 0; i < fangs; ++i) {
    // The first fang goes left and any later one right, so a count above 2 would only redraw the
    // right fang.
    float x = (i == 0 ? -1.0f : 1.0f) * w * 0.55f;
    Shape f = Poly({c + V2{x - w * 0.18f, 0}, c + V2{x + w * 0.18f, 0}, c + V2{x, h * 0.55f}});
    FillSolid(cv, Inter(Grow(f, 0.8f), Grow(m, 1)), kWhite);
  }
}
void Beak(const Canvas& cv, V2 c, float w, float h, Col col) {
  Shape top = Grow(Poly({c + V2{-w, 0}, c + V2{w, 0}, c + V2{0, h}}), 1.5f);
  Shape bot = Grow(Poly({c + V2{-w * 0.7f, 0}, c + V2{w * 0.7f, 0}, c + V2{0, h * 1.25f}}), 1.5f);
  // The lower bill is narrower but a quarter longer. Drawn first, it shows mainly as a darker tip
  // under the upper one.
  Part(cv, bot, Scale(col, 0.8f), h * 0.5f, 2.2f);
  Part(cv, top, col, h * 0.5f, 2.2f);
}
void Nose(const Canvas& cv, V2 c, float r, Col col) {
  Shape n = Grow(Poly({c + V2{-r, -r * 0.4f}, c + V2{r, -r * 0.4f}, c + V2{0, r * 0.6f}}), r * 0.35f);
  FillSolid(cv, n, col);
  FillSolid(cv, Ellipse(c + V2{-r * 0.3f, -r * 0.3f}, {r * 0.35f, r * 0.2f}), WithA(kWhite, 0.8f));
}

void Crown(const Canvas& cv, V2 c, float w, float h, int points, Col gold, Col gem, float deg) {
  std::vector<V2> v;
  v.push_back(c + Rot({-w, h * 0.5f}, deg));
  // Even steps are tips and odd steps valleys: points = 3 gives 7 vertices, 4 of them tips. points
  // must be at least 1, or x divides by zero. The ball and gem loops below reuse this x formula to
  // line up with tips and valleys.
  for (int i = 0; i <= 2 * points; ++i) {
    float x = -w + 2 * w * i / (2 * points);
    float y = (i % 2 == 0) ? -h * 0.55f : -h * 0.05f;
    v.push_back(c + Rot({x, y}, deg));
  }
  v.push_back(c + Rot({w, h * 0.5f}, deg));
  Shape crown = Grow(Poly(v), 1.5f);
  Part(cv, crown, gold, h * 0.5f, 2.5f);
  Shape band = Inter(crown, RBox(c + Rot({0, h * 0.32f}, deg), {w * 1.2f, h * 0.2f}, 0, deg));
  Fill(cv, band, Lit(Scale(gold, 0.85f), h * 0.3f));
  for (int i = 0; i <= 2 * points; i += 2) {
    float x = -w + 2 * w * i / (2 * points);
    Part(cv, Circle(c + Rot({x, -h * 0.6f}, deg), h * 0.13f), Lighten(gold, 0.3f), h * 0.1f, 1.6f);
  }
  for (int i = 1; i < 2 * points; i += 2) {
    float x = -w + 2 * w * i / (2 * points);
    Part(cv, Ellipse(c + Rot({x, h * 0.3f}, deg), {h * 0.14f, h * 0.17f}, deg), gem, h * 0.12f, 1.6f);
  }
}

}  // namespace sprites
