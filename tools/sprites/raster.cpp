// [RASTER] signed-distance shapes filled with anti-aliasing onto float RGBA images; layers and blur.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sprites.h"

namespace sprites {
namespace {

// Builds shapes as pairs of a distance function and a bounding box, then turns them into pixels.
// Primitives create the pairs, and operators wrap the input functions in new ones and derive a
// matching box. Nothing is sampled until Fill walks the box's pixels, converts distance to
// coverage, asks the Paint for a colour and blends it with Put. A box must therefore enclose its
// shape, or the part outside is never drawn. Images stay premultiplied through Blur, Over and
// Halo; SavePng alone divides alpha back out.
Box Unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
Box GrowBox(Box b, float r) {
  return {b.x0 - r, b.y0 - r, b.x1 + r, b.y1 + r};
}
Box Around(V2 c, float r) {
  return {c.x - r, c.y - r, c.x + r, c.y + r};
}

// Tips (ro) and notches (ri) alternate every 180/n degrees. With n = 5 and deg = -90 the angles
// run -90, -54, -18 and so on, so the first tip points up.
std::vector<V2> StarPoints(V2 c, int n, float ro, float ri, float deg) {
  std::vector<V2> v;
  for (int i = 0; i < 2 * n; ++i) v.push_back(c + Polar(deg + 180.0f * i / n, (i % 2) ? ri : ro));
  return v;
}

// Cubic bezier point.
V2 Bez(V2 a, V2 b, V2 c, V2 d, float t) {
  float u = 1 - t;
  return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

// Takes a straight-alpha colour and blends it into a premultiplied pixel, which is why c is
// multiplied by a here.
void Put(Col& dst, Col c, float cov, Mode mode) {
  float a = Clamp01(c.a * cov);
  if (a <= 0) return;
  if (mode == Mode::Over) {
    dst.r = c.r * a + dst.r * (1 - a);
    dst.g = c.g * a + dst.g * (1 - a);
    dst.b = c.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
  } else {
    dst.r += c.r * a;
    dst.g += c.g * a;
    dst.b += c.b * a;
    // Added light raises alpha by its brightest channel, so a glow shows even on transparent
    // pixels: white at a = 0.5 on an empty pixel gives 0.5 in all four channels. Capping colour at
    // alpha afterwards keeps the pixel validly premultiplied.
    dst.a = std::min(1.0f, dst.a + a * std::max({c.r, c.g, c.b}));
    dst.r = std::min(dst.r, dst.a);
    dst.g = std::min(dst.g, dst.a);
    dst.b = std::min(dst.b, dst.a);
  }
}

// Three box blurs approximate a gaussian; works on the premultiplied channels.
void Blur(Img& im, int radius) {
  if (radius < 1) return;
  std::vector<Col> tmp(im.px.size());
  auto pass = [&](bool horizontal) {
    int n = horizontal ? im.w : im.h, lines = horizontal ? im.h : im.w;
    for (int l = 0; l < lines; ++l) {
      auto idx = [&](int i) {
        return horizontal ? static_cast<size_t>(l * im.w + i) : static_cast<size_t>(i * im.w + l);
      };
      // The window sum starts centred on pixel 0, then slides: each step drops one pixel and adds
      // one, so the cost per pixel doesn't depend on radius. Pixels beyond the edge count as zero
      // while the divisor stays 2 * radius + 1, so content fades towards the image border.
      Col acc{0, 0, 0, 0};
      for (int i = -radius; i <= radius; ++i) {
        if (i < 0 || i >= n) continue;
        const Col& c = im.px[idx(i)];
        acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b, acc.a + c.a};
      }
      float inv = 1.0f / (2 * radius + 1);
      for (int i = 0; i < n; ++i) {
        tmp[idx(i)] = {acc.r * inv, acc.g * inv, acc.b * inv, acc.a * inv};
        int out = i - radius, in = i + radius + 1;
        if (out >= 0) {
          const Col& c = im.px[idx(out)];
          acc = {acc.r - c.r, acc.g - c.g, acc.b - c.b, acc.a - c.a};
        }
        if (in < n) {
          const Col& c = im.px[idx(in)];
          acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b, acc.a + c.a};
        }
      }
    }
    im.px.swap(tmp);
  };
  for (int k = 0; k < 3; ++k) {
    pass(true);
    pass(false);
  }
}

}  // namespace

// --- primitives ---
Shape Circle(V2 c, float r) {
  return {[=](V2 p) { return Len(p - c) - r; }, Around(c, r)};
}
// An approximate distance, scaled from the normalised radius k0. For radii (4, 2) and q = (8, 0),
// k0 = 2 and k1 = 0.5, giving 4. At the centre k1 would be zero, hence the early return. The box
// uses the larger radius, so it holds at any rotation.
Shape Ellipse(V2 c, V2 r, float deg) {
  float m = std::max(r.x, r.y);
  return {[=](V2 p) {
            V2 q = Rot(p - c, -deg);
            float k0 = Len(Div(q, r));
            if (k0 < 1e-5f) return -std::min(r.x, r.y);
            float k1 = Len(Div(q, Mul(r, r)));
            return k0 * (k0 - 1) / k1;
          },
          Around(c, m)};
}
// The half extents include the rounding: d measures from a core shrunk by rad, and rad is
// subtracted again at the end. With half = (10, 10), rad = 3 and q = (12, 0), d.x = 5 and the
// result is 2.
Shape RBox(V2 c, V2 half, float rad, float deg) {
  float m = Len(half);
  return {[=](V2 p) {
            V2 q = Rot(p - c, -deg);
            V2 d{std::fabs(q.x) - half.x + rad, std::fabs(q.y) - half.y + rad};
            V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
            return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - rad;
          },
          Around(c, m)};
}
Shape Capsule(V2 a, V2 b, float r) {
  return {[=](V2 p) {
            V2 pa = p - a, ba = b - a;
            float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f));
            return Len(pa - ba * h) - r;
          },
          GrowBox(Unite(Around(a, 0), Around(b, 0)), r)};
}
Shape Cone(V2 a, V2 b, float ra, float rb) {
  V2 ba = b - a;
  float l2 = Dot(ba, ba), rr = ra - rb, a2 = l2 - rr * rr;
  // One end circle swallows the other here, so there are no slanted sides to compute. With centres
  // 3 apart and radii 5 and 1, a2 = 9 - 16 = -7 and the larger circle is the whole shape.
  if (a2 <= 1e-4f) {
    return ra > rb ? Circle(a, ra) : Circle(b, rb);
  }
  return {[=](V2 p) {
            float il2 = 1.0f / l2;
            V2 pa = p - a;
            float y = Dot(pa, ba), z = y - l2;
            V2 t = pa * l2 - ba * y;
            float x2 = Dot(t, t), y2 = y * y * l2, z2 = z * z * l2;
            float k = (rr > 0 ? 1.0f : (rr < 0 ? -1.0f : 0.0f)) * rr * rr * x2;
            // Picks the nearest feature: the cap at b, then the cap at a, otherwise the slanted
            // side. The squared terms carry a factor of l2 squared, which il2 removes after the
            // root.
            if ((z > 0 ? 1.0f : -1.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - rb;
            if ((y > 0 ? 1.0f : -1.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - ra;
            return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
          },
          Unite(Around(a, ra), Around(b, rb))};
}
// Needs at least one point. Vertices may run in either direction, and the last joins the first.
Shape Poly(std::vector<V2> v) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (V2 p : v) b = Unite(b, Around(p, 0));
  return {[v](V2 p) {
            size_t n = v.size();
            float d = Dot(p - v[0], p - v[0]), s = 1;
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              V2 e = v[j] - v[i], w = p - v[i];
              V2 q = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
              d = std::min(d, Dot(q, q));
              // An edge crossing flips the sign, so an odd count means inside. Pairing >= with <
              // keeps a vertex level with p from being counted for both of its edges.
              bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          b};
}
Shape Star(V2 c, int n, float ro, float ri, float deg) {
  return Poly(StarPoints(c, n, ro, ri, deg));
}

// --- operators ---
Shape Grow(const Shape& a, float r) {
  // A negative r shrinks the shape but leaves the box as it was, which still encloses it.
  Field f = a.f;
  return {[f, r](V2 p) { return f(p) - r; }, GrowBox(a.b, std::max(r, 0.0f))};
}
Shape Union(const Shape& a, const Shape& b) {
  Field fa = a.f, fb = b.f;
  return {[fa, fb](V2 p) { return std::min(fa(p), fb(p)); }, Unite(a.b, b.b)};
}
Shape Union(std::vector<Shape> v) {
  Shape s = v[0];
  for (size_t i = 1; i < v.size(); ++i) s = Union(s, v[i]);
  return s;
}
// A minimum with a rounded joint; k must be positive. Where the distances differ by k or more it
// is the plain minimum. Where they are equal, h = 0.5 and the result drops by k / 4, the most it
// can, so the box grows by that much.
Shape Blend(const Shape& a, const Shape& b, float k) {
  Field fa = a.f, fb = b.f;
  return {[fa, fb, k](V2 p) {
            float da = fa(p), db = fb(p);
            float h = Clamp01(0.5f + 0.5f * (db - da) / k);
            return Mix(db, da, h) - k * h * (1 - h);
          },
          GrowBox(Unite(a.b, b.b), k * 0.25f)};
}
Shape Minus(const Shape& a, const Shape& b) {
  Field fa = a.f, fb = b.f;
  return {[fa, fb](V2 p) { return std::max(fa(p), -fb(p)); }, a.b};
}
Shape Inter(const Shape& a, const Shape& b) {
  Field fa = a.f, fb = b.f;
  Box bb{std::max(a.b.x0, b.b.x0), std::max(a.b.y0, b.b.y0), std::min(a.b.x1, b.b.x1),
         std::min(a.b.y1, b.b.y1)};
  return {[fa, fb](V2 p) { return std::max(fa(p), fb(p)); }, bb};
}
Shape Ring(const Shape& a, float w) {
  Field f = a.f;
  return {[f, w](V2 p) { return std::fabs(f(p)) - w * 0.5f; }, GrowBox(a.b, w)};
}
Shape Mirror(const Shape& a, float cx) {
  Field f = a.f;
  Box b = a.b;
  // Reflection swaps left and right, so the new x0 comes from the old x1: with cx = 128, the span
  // 10..50 becomes 206..246.
  return {[f, cx](V2 p) { return f(MirrorX(p, cx)); }, {2 * cx - b.x1, b.y0, 2 * cx - b.x0, b.y1}};
}

// Neighbouring cones share an end point and radius, so the joints have no steps. segs must be at
// least 1, because Union reads the first part unconditionally.
Shape Tube(V2 a, V2 b, V2 c, V2 d, float r0, float r1, int segs) {
  std::vector<Shape> parts;
  V2 prev = a;
  for (int i = 1; i <= segs; ++i) {
    float t0 = static_cast<float>(i - 1) / segs, t1 = static_cast<float>(i) / segs;
    V2 p = Bez(a, b, c, d, t1);
    parts.push_back(Cone(prev, p, Mix(r0, r1, t0), Mix(r0, r1, t1)));
    prev = p;
  }
  return Union(parts);
}
// Raises a quadratic curve to a cubic. m pulls the curve as a control point: for (0, 0), (10, 10),
// (20, 0) the middle lies at (10, 5).
Shape Arc3(V2 a, V2 m, V2 b, float r0, float r1, int segs) {
  return Tube(a, Lerp(a, m, 2.0f / 3), Lerp(b, m, 2.0f / 3), b, r0, r1, segs);
}

// --- painting ---
Paint Solid(Col c) {
  return [c](const Px&) { return c; };
}
Paint LinearY(Col top, Col bottom, float y0, float y1) {
  return [=](const Px& p) { return MixC(top, bottom, Smooth(y0, y1, p.q.y)); };
}

void Fill(const Canvas& cv, const Shape& sh, const Paint& paint, FillOpt o) {
  const float s = cv.xf.s;
  // Feather is in pixels and boxes are in design units, hence the division; the extra 2 pixels
  // leave room for the soft edge.
  const float pad = (o.feather + 2) / s;
  Box b = GrowBox(sh.b, pad);
  if (o.clip) {
    Box c = GrowBox(o.clip->b, pad);
    b = {std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1), std::min(b.y1, c.y1)};
  }
  int x0 = std::max(0, static_cast<int>(std::floor(cv.xf.o.x + b.x0 * s)));
  int y0 = std::max(0, static_cast<int>(std::floor(cv.xf.o.y + b.y0 * s)));
  int x1 = std::min(cv.img.w - 1, static_cast<int>(std::ceil(cv.xf.o.x + b.x1 * s)));
  int y1 = std::min(cv.img.h - 1, static_cast<int>(std::ceil(cv.xf.o.y + b.y1 * s)));
  const float e = 0.35f / s;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      V2 q = (V2{x + 0.5f, y + 0.5f} - cv.xf.o) / s;
      float d = sh.f(q), dpx = d * s;
      // Coverage is 0.5 on the outline. Without feathering it ramps over one pixel; with feather =
      // 8 it runs from 0 at 4 pixels outside to 1 at 4 pixels inside.
      float cov = o.feather > 1 ? Smooth(o.feather * 0.5f, -o.feather * 0.5f, dpx) : Clamp01(0.5f - dpx);
      if (cov <= 0) continue;
      if (o.clip) {
        cov *= Clamp01(0.5f - o.clip->f(q) * s);
        if (cov <= 0) continue;
      }
      // Central differences cost four more field calls, so uncovered pixels are skipped first. A
      // flat field yields Norm's fallback, (0, -1).
      V2 n = Norm(V2{sh.f(q + V2{e, 0}) - sh.f(q - V2{e, 0}), sh.f(q + V2{0, e}) - sh.f(q - V2{0, e})});
      Put(cv.img.At(x, y), paint({q, d, n}), cov * o.opacity, o.mode);
    }
  }
}
void FillSolid(const Canvas& cv, const Shape& sh, Col c, FillOpt o) {
  Fill(cv, sh, Solid(c), o);
}

// src is already premultiplied, so its colour is scaled by opacity alone. Pixels pair up by index,
// so both images need the same size.
void Over(Img& dst, const Img& src, float opacity) {
  for (size_t i = 0; i < dst.px.size(); ++i) {
    const Col& s = src.px[i];
    Col& d = dst.px[i];
    float a = s.a * opacity;
    d.r = s.r * opacity + d.r * (1 - a);
    d.g = s.g * opacity + d.g * (1 - a);
    d.b = s.b * opacity + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
  }
}

Img Halo(const Img& src, Col c, int radius, float strength) {
  Img g(src.w, src.h);
  for (size_t i = 0; i < src.px.size(); ++i)
    g.px[i] = {c.r * src.px[i].a, c.g * src.px[i].a, c.b * src.px[i].a, src.px[i].a};
  Blur(g, radius);
  for (Col& p : g.px) {
    float a = std::min(1.0f, p.a * strength);
    // Colour is scaled by the same factor as the capped alpha, so the hue holds: alpha 0.8 at
    // strength 2 caps at 1, and k = 1.25.
    float k = p.a > 1e-6f ? a / p.a : 0;
    p = {p.r * k, p.g * k, p.b * k, a};
  }
  return g;
}

bool SavePng(const Img& im, const std::string& path) {
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, im.w, im.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surf) return false;
  SDL_LockSurface(surf);
  auto* base = static_cast<uint8_t*>(surf->pixels);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  for (int y = 0; y < im.h; ++y) {
    uint8_t* row = base + y * surf->pitch;
    for (int x = 0; x < im.w; ++x) {
      const Col& c = im.At(x, y);
      float a = Clamp01(c.a);
      uint8_t* o = row + x * 4;
      // Alpha this low would round to 0 anyway, and leaving early avoids dividing by zero.
      if (a < 0.5f / 255.0f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = q(c.r / a);
      o[1] = q(c.g / a);
      o[2] = q(c.b / a);
      o[3] = q(a);
    }
  }
  SDL_UnlockSurface(surf);
  bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
  SDL_FreeSurface(surf);
  return ok;
}

}  // namespace sprites
