// Draws every sprite of the game and writes them as PNGs into assets/sprites/ (plus README.md with
// the list). Deterministic: the same binary writes the same bytes on every run, so the committed
// pictures can be regenerated at any time; an artist may replace any file by hand instead.
//
//   gen_sprites [output-dir] [--review dir]   (default: <source>/assets/sprites)
//
// Sections:
//   [MATH]      vectors, colours, noise
//   [RASTER]    float RGBA images, signed-distance shapes, anti-aliased fills, blur, layers
//   [KIT]       creature parts: lit bodies, outlines, eyes, mouths, gloss, glow
//   [CREATURES] the 18 ordinary stages and the 3 ethereal stages
//   [PROPS]     crates, break pieces, coin, dropping, cookie, magnet, rays, ground, particles
//   [UI]        currency and button icons, panels, buttons, bars, discovery card
//   [MAIN]      registry, README, contact sheets
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifndef PUX_SOURCE_DIR
// Used when the build does not define the source folder, so the default paths become relative to
// the working directory. The value has to stay a string literal, because main joins it to "/docs"
// by placing the two literals side by side.
#define PUX_SOURCE_DIR "."
#endif

namespace {

// ============================================================================================
// [MATH]
// ============================================================================================

constexpr float kPi = 3.14159265358979f;

// Serves as point, size and direction alike. Y grows downwards, as in the pixel grid, so "up" is
// negative y throughout the drawing code.
struct V2 {
  float x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
V2 operator/(V2 a, float k) { return {a.x / k, a.y / k}; }
// Mul and Div work per component. Ellipse needs this to scale x and y by different radii.
V2 Mul(V2 a, V2 b) { return {a.x * b.x, a.y * b.y}; }
V2 Div(V2 a, V2 b) { return {a.x / b.x, a.y / b.y}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A vector of almost no length gives (0, -1), straight up, instead of a division by zero. Fill
// meets this case where a field has no slope, for example at the exact centre of a circle, and the
// paint still receives a usable normal.
V2 Norm(V2 a) {
  float l = Len(a);
  return l > 1e-9f ? a / l : V2{0, -1};
}
// With y pointing down, a positive angle turns clockwise on the canvas: (1, 0) turned by 90
// degrees becomes (0, 1), which is below. Polar follows the same sense, so -90 degrees means the
// top.
V2 Rot(V2 p, float deg) {
  float r = deg * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
V2 Polar(float deg, float r) { return Rot({r, 0}, deg); }
V2 Lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }
// The default axis is the middle of a 256-wide canvas, so x = 100 goes to 156. Drawings on a
// narrower canvas have to pass their own axis, as IconArrow does with 64.
V2 MirrorX(V2 p, float cx = 128) { return {2 * cx - p.x, p.y}; }

float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
// The edges may come in falling order, which turns the ramp round, and Fill uses that for soft
// edges: Smooth(3, -3, 0) gives t = 0.5 and the result 0.5, while x = -3 gives 1. Equal edges
// would divide by zero.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Holds two kinds of colour. Paints and palette values are straight, with alpha kept apart, while
// the pixels of an Img are premultiplied. Put converts from the first to the second, and SavePng
// converts back.
struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
Col Rgb(uint32_t hex, float a = 1) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
Col Hsv(float h, float s, float v, float a = 1) {
  // The inner fmod leaves negative hues negative, so 360 is added and fmod is taken again: -30
  // becomes 330, then 5.5 after the division, which selects the last sector. Callers can therefore
  // add or subtract hue freely.
  h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f) / 60.0f;
  int i = static_cast<int>(h) % 6;
  float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}
// Inverse of Hsv for colours in the normal range. A grey has no hue and reports 0, which also
// keeps the division by d away from zero.
void ToHsv(Col c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 1e-6f) {
    h = 0;
  } else if (mx == c.r) {
    // Adding 6 before fmod keeps reds that lean towards blue positive: for (1, 0, 0.5) the term is
    // -0.5 + 6 = 5.5, which is a hue of 330 rather than -30.
    h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
  } else if (mx == c.g) {
    h = 60 * ((c.b - c.r) / d + 2);
  } else {
    h = 60 * ((c.r - c.g) / d + 4);
  }
}
Col MixC(Col a, Col b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// Changes brightness and leaves alpha alone. Factors above 1 can push a channel over 1. Nothing is
// clamped here, so such values stay in the picture until SavePng limits them.
Col Scale(Col c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// White is given the colour's own alpha, because MixC blends alpha as well and a translucent
// colour would otherwise become more opaque when lightened.
Col Lighten(Col c, float t) { return MixC(c, {1, 1, 1, c.a}, t); }
Col WithA(Col c, float a) { return {c.r, c.g, c.b, a}; }
// The ink of a part: same hue, darker and a little more saturated.
Col InkOf(Col c) {
  float h, s, v;
  ToHsv(c, h, s, v);
  // For a body with s = 0.6 and v = 0.86 the ink gets s = 0.79 and v = 0.29. The added 0.25 tints
  // even a pure grey, and since ToHsv reports hue 0 for greys, that tint is reddish.
  return Hsv(h, std::min(1.0f, s * 0.9f + 0.25f), v * 0.34f, c.a);
}

const Col kWhite{1, 1, 1, 1};
// Eye outlines and mouths share this one ink by default, whereas body parts derive theirs from
// their own colour through InkOf.
const Col kInk = Rgb(0x2b1b33);

// Integer hash noise: the same numbers on every machine.
uint32_t Hash(uint32_t x) {
  // Unsigned arithmetic wraps by definition, so the result does not depend on the platform. Each
  // step can be undone (a shift with xor, a product with an odd number), so two different inputs
  // never give the same output. Changing a constant changes the look of each texture and scattered
  // detail.
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
float Hash2(int x, int y, uint32_t seed) {
  // The coordinates are made unsigned before the products so that large or negative cells wrap in
  // a defined way. The low 24 bits fit a float exactly, and the division gives 0 to 1 with both
  // ends included.
  return (Hash(static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed) &
          0xffffff) / 16777215.0f;
}
// Value noise with a period (cells), so textures built from it tile.
float Noise(float x, float y, int period, uint32_t seed) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // The remainder of a negative number is negative in C++, hence the second step: cell -1 with
  // period 4 gives -1, then 3. In the same way cell 4 becomes cell 0, so the last cell blends into
  // the first and the pattern closes.
  auto at = [&](int i, int j) {
    int pi = ((i % period) + period) % period, pj = ((j % period) + period) % period;
    return Hash2(pi, pj, seed);
  };
  // Easing the fractions makes the slope zero at the cell borders. With plain linear weights the
  // grid would show as creases in the shaded surfaces.
  float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  return Mix(Mix(at(xi, yi), at(xi + 1, yi), ux), Mix(at(xi, yi + 1), at(xi + 1, yi + 1), ux), uy);
}
// The period doubles together with the coordinates, so each finer octave still repeats over the
// same distance and the sum tiles like its first octave. Four octaves weigh 0.5 + 0.25 + 0.125 +
// 0.0625 = 0.9375, and dividing by that total brings the result back to 0 to 1.
float Fbm(float x, float y, int period, uint32_t seed, int octaves = 4) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, period, seed + static_cast<uint32_t>(i) * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

// A small deterministic generator for scattering details.
struct Rng {
  // The state advances by a simple linear step whose low bits repeat quickly, so Next passes it
  // through Hash before using it. The same seed gives the same sequence, which keeps the scattered
  // details in place from run to run.
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1) {}
  float Next() {
    state = state * 1664525u + 1013904223u;
    return (Hash(state) & 0xffffff) / 16777215.0f;
  }
  // Each call takes one number from the sequence. Adding, removing or skipping a draw therefore
  // moves or resizes the details drawn later from the same generator. Both ends of the range can
  // occur.
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// ============================================================================================
// [RASTER]
// ============================================================================================

// Premultiplied float RGBA.
struct Img {
  int w = 0, h = 0;
  // Rows are stored one after another, and the colours are premultiplied, so r, g and b should not
  // exceed a. Blur, Over and the contact sheets rely on that form.
  std::vector<Col> px;
  // The fill value is spelled out because a default Col has alpha 1, and a new canvas must start
  // fully transparent.
  Img(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), Col{0, 0, 0, 0}) {}
  // There is no range check. Callers keep x and y inside the image themselves, as Fill does by
  // limiting its loops to the canvas.
  Col& At(int x, int y) { return px[static_cast<size_t>(y * w + x)]; }
  const Col& At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box Unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
Box GrowBox(Box b, float r) { return {b.x0 - r, b.y0 - r, b.x1 + r, b.y1 + r}; }
Box Around(V2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }

using Field = std::function<float(V2)>;
// A signed distance field (negative inside, in design units) with a bounding box.
struct Shape {
  // Returns the distance to the edge in design units. Several operators give approximations, which
  // is good enough as long as the value is zero on the edge and changes by about one per unit
  // nearby, because anti-aliasing and Lit both read it as a distance.
  Field f;
  // Must enclose each point where f is negative. Fill visits pixels inside this box plus a small
  // margin, so a box that is too small cuts the shape off, while one that is too large costs time
  // and nothing else.
  Box b;
};

// Design units map to pixels through this transform, so a creature drawn once can be placed at
// any size on its canvas.
struct Xf {
  // A design point p lands on pixel o + p * s.
  V2 o{0, 0};
  float s = 1;
};
// Shapes know nothing of the transform; it takes effect when Fill turns pixels into design units.
// Widths given in pixels, such as a feather, do not follow it, so the kit functions multiply them
// by g_xf.s.
Xf g_xf;
// Sets a transform for the lifetime of a block and puts the previous one back when the block ends,
// also on an early return. The new transform replaces the outer one and is not combined with it.
struct XfScope {
  Xf saved;
  explicit XfScope(Xf x) : saved(g_xf) { g_xf = x; }
  ~XfScope() { g_xf = saved; }
};

// --- primitives ---
Shape Circle(V2 c, float r) {
  // The centre and radius are captured by value, so a shape may safely be returned, stored and
  // combined after its arguments are gone. The other primitives work the same way.
  return {[=](V2 p) { return Len(p - c) - r; }, Around(c, r)};
}
Shape Ellipse(V2 c, V2 r, float deg = 0) {
  // The larger radius is used in both directions, so the box holds the ellipse at whatever angle
  // it is turned.
  float m = std::max(r.x, r.y);
  return {[=](V2 p) {
            // The point is turned the opposite way instead of turning the ellipse, which lets the
            // rest of the formula work with upright axes.
            V2 q = Rot(p - c, -deg);
            float k0 = Len(Div(q, r));
            // At the centre both lengths below approach zero and their quotient would be
            // undefined. The depth there is the smaller radius.
            if (k0 < 1e-5f) return -std::min(r.x, r.y);
            float k1 = Len(Div(q, Mul(r, r)));
            // An estimate, not the exact distance: k0 is 1 on the edge and k1 measures how fast it
            // changes. It is exact on the axes: with radii 20 and 10 and the point (30, 0), k0 =
            // 1.5 and k1 = 0.075, so the result is 1.5 * 0.5 / 0.075 = 10.
            return k0 * (k0 - 1) / k1;
          },
          Around(c, m)};
}
// The half size includes the rounded corners, so rad should not exceed the smaller half. The box
// uses the half diagonal, which covers the shape at any angle.
Shape RBox(V2 c, V2 half, float rad, float deg = 0) {
  float m = Len(half);
  return {[=](V2 p) {
            V2 q = Rot(p - c, -deg);
            // Measures against a core that is smaller by rad, and the last step subtracts rad
            // again to round the corners. With half (20, 10), rad 4 and the point (25, 0), d = (9,
            // -6), so the distance is 9 - 4 = 5.
            V2 d{std::fabs(q.x) - half.x + rad, std::fabs(q.y) - half.y + rad};
            V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
            return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - rad;
          },
          Around(c, m)};
}
Shape Capsule(V2 a, V2 b, float r) {
  return {[=](V2 p) {
            V2 pa = p - a, ba = b - a;
            // Clamping h to the segment gives the round ends. The lower bound on the divisor
            // covers a and b at the same place, where the capsule becomes a circle.
            float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f));
            return Len(pa - ba * h) - r;
          },
          GrowBox(Unite(Around(a, 0), Around(b, 0)), r)};
}
// Segment whose radius goes from ra at a to rb at b.
Shape Cone(V2 a, V2 b, float ra, float rb) {
  V2 ba = b - a;
  float l2 = Dot(ba, ba), rr = ra - rb, a2 = l2 - rr * rr;
  // When the centres are closer than the radii differ, one circle contains the other and no
  // slanted side exists, so the larger circle is the whole shape. With centres 3 apart and radii
  // 10 and 5, a2 = 9 - 25 = -16 and the result is the circle at a. This also catches a == b, which
  // would divide by zero below.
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
            // The first two tests pick the round cap at b and the one at a, and the final
            // expression handles the slanted side between them. Working with squared, scaled
            // lengths means a square root is needed once per point.
            if ((z > 0 ? 1.0f : -1.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - rb;
            if ((y > 0 ? 1.0f : -1.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - ra;
            return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
          },
          Unite(Around(a, ra), Around(b, rb))};
}
Shape Poly(std::vector<V2> v) {
  // Starts inverted, so the first point sets all four sides. The list must not be empty, since the
  // field reads v[0].
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (V2 p : v) b = Unite(b, Around(p, 0));
  return {[v](V2 p) {
            size_t n = v.size();
            float d = Dot(p - v[0], p - v[0]), s = 1;
            // Goes round the edges with j one step behind i, so the polygon closes by itself and
            // the last point must not repeat the first. d holds the smallest squared distance, and
            // the root is taken once at the end.
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              V2 e = v[j] - v[i], w = p - v[i];
              V2 q = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
              d = std::min(d, Dot(q, q));
              // Flips the sign for each edge that a horizontal line from p crosses, so an odd
              // number of crossings means inside. One comparison includes equality and the other
              // does not, so a corner at the same height as p is not counted twice. The direction
              // in which the points are listed makes no difference.
              bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          b};
}
std::vector<V2> StarPoints(V2 c, int n, float ro, float ri, float deg = -90) {
  std::vector<V2> v;
  // Alternates outer and inner corners at half steps: n = 5 gives ten points 36 degrees apart, and
  // the default start of -90 puts the first outer corner at the top.
  for (int i = 0; i < 2 * n; ++i) v.push_back(c + Polar(deg + 180.0f * i / n, (i % 2) ? ri : ro));
  return v;
}
Shape Star(V2 c, int n, float ro, float ri, float deg = -90) { return Poly(StarPoints(c, n, ro, ri, deg)); }

// --- operators ---
Shape Grow(const Shape& a, float r) {
  Field f = a.f;
  // Subtracting r moves the edge outwards and rounds convex corners. A negative r shrinks the
  // shape; the box then keeps its size, which is larger than needed but still valid.
  return {[f, r](V2 p) { return f(p) - r; }, GrowBox(a.b, std::max(r, 0.0f))};
}
Shape Union(const Shape& a, const Shape& b) {
  // The fields are copied into the new function, so both inputs may be temporaries. The smaller
  // distance wins, which means that overlapping parts act as one shape with one outline and one
  // dome of light.
  Field fa = a.f, fb = b.f;
  return {[fa, fb](V2 p) { return std::min(fa(p), fb(p)); }, Unite(a.b, b.b)};
}
Shape Union(std::vector<Shape> v) {
  // Needs at least one shape. Each further one wraps the previous result in another function call,
  // so a union of many parts is slower to fill.
  Shape s = v[0];
  for (size_t i = 1; i < v.size(); ++i) s = Union(s, v[i]);
  return s;
}
Shape Blend(const Shape& a, const Shape& b, float k) {
  Field fa = a.f, fb = b.f;
  return {[fa, fb, k](V2 p) {
            float da = fa(p), db = fb(p);
            // Where the two distances differ by less than k, the seam is filled with a smooth
            // fillet; elsewhere this equals the plain union. The largest bulge appears where both
            // are equal: h = 0.5 subtracts k / 4, so k = 24 adds 6 units. That is why the box
            // grows by a quarter of k. A k of zero would divide by zero.
            float h = Clamp01(0.5f + 0.5f * (db - da) / k);
            return Mix(db, da, h) - k * h * (1 - h);
          },
          GrowBox(Unite(a.b, b.b), k * 0.25f)};
}
Shape Minus(const Shape& a, const Shape& b) {
  Field fa = a.f, fb = b.f;
  // Inside b the negated distance is positive, and taking the maximum removes that area. Cutting
  // can only shrink a, so its box remains correct.
  return {[fa, fb](V2 p) { return std::max(fa(p), -fb(p)); }, a.b};
}
Shape Inter(const Shape& a, const Shape& b) {
  Field fa = a.f, fb = b.f;
  // The result lies within both boxes, so their overlap is enough and spares Fill the rest.
  Box bb{std::max(a.b.x0, b.b.x0), std::max(a.b.y0, b.b.y0), std::min(a.b.x1, b.b.x1), std::min(a.b.y1, b.b.y1)};
  return {[fa, fb](V2 p) { return std::max(fa(p), fb(p)); }, bb};
}
// Outline ring of a shape (the band |d| < w/2).
Shape Ring(const Shape& a, float w) {
  Field f = a.f;
  // The band straddles the edge: with w = 6 it covers 3 units inside the shape and 3 outside. Code
  // that needs just the inner half adds the shape itself as a clip.
  return {[f, w](V2 p) { return std::fabs(f(p)) - w * 0.5f; }, GrowBox(a.b, w)};
}
Shape Mirror(const Shape& a, float cx = 128) {
  Field f = a.f;
  Box b = a.b;
  // Reflects the point instead of the shape. The box sides swap roles, because the right side of
  // the original becomes the left side of the image.
  return {[f, cx](V2 p) { return f(MirrorX(p, cx)); }, {2 * cx - b.x1, b.y0, 2 * cx - b.x0, b.y1}};
}
// Joining the two sides into one shape before painting matters where they meet or overlap: Part
// then draws a single outline around both instead of a line across the middle.
Shape Both(const Shape& a, float cx = 128) { return Union(a, Mirror(a, cx)); }

// Cubic bezier point.
V2 Bez(V2 a, V2 b, V2 c, V2 d, float t) {
  float u = 1 - t;
  return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}
// A tapered tube along a cubic curve (horns, tails, whiskers, hair).
Shape Tube(V2 a, V2 b, V2 c, V2 d, float r0, float r1, int segs = 10) {
  std::vector<Shape> parts;
  // Approximates the curve with a chain of cones. Neighbouring cones share an end point and its
  // radius, so no gaps or steps appear. The radius changes evenly with the curve parameter, and at
  // least one segment is needed.
  V2 prev = a;
  for (int i = 1; i <= segs; ++i) {
    float t0 = static_cast<float>(i - 1) / segs, t1 = static_cast<float>(i) / segs;
    V2 p = Bez(a, b, c, d, t1);
    parts.push_back(Cone(prev, p, Mix(r0, r1, t0), Mix(r0, r1, t1)));
    prev = p;
  }
  return Union(parts);
}
// Quadratic convenience: a stroke through three points.
Shape Arc3(V2 a, V2 m, V2 b, float r0, float r1, int segs = 10) {
  // Raises a quadratic curve to a cubic one by placing both inner control points two thirds of the
  // way towards m. The curve is pulled towards m without touching it: its middle lies at (a + 2m +
  // b) / 4.
  return Tube(a, Lerp(a, m, 2.0f / 3), Lerp(b, m, 2.0f / 3), b, r0, r1, segs);
}

// --- painting ---
struct Px {
  V2 q;    // design position
  float d; // signed distance (design units)
  V2 n;    // outward direction of the field
};
using Paint = std::function<Col(const Px&)>;
Paint Solid(Col c) {
  return [c](const Px&) { return c; };
}
Paint LinearY(Col top, Col bottom, float y0, float y1) {
  // Reads the design position, so the gradient moves and scales with the drawing. The smooth step
  // leaves the two colours flat at the ends.
  return [=](const Px& p) { return MixC(top, bottom, Smooth(y0, y1, p.q.y)); };
}

enum class Mode { Over, Add };

void Put(Col& dst, Col c, float cov, Mode mode) {
  // Combines the colour's own alpha with the coverage of the pixel. The colour arrives straight
  // and is multiplied by this value below, which keeps the canvas premultiplied. Two layers of
  // white at 0.5 give an alpha of 0.5 and then 0.75.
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
    // Added light raises alpha by its brightest channel, so light on an empty canvas stays
    // visible. The colours are then limited to alpha, which preserves the premultiplied form and
    // keeps the division in SavePng within range.
    dst.a = std::min(1.0f, dst.a + a * std::max({c.r, c.g, c.b}));
    dst.r = std::min(dst.r, dst.a);
    dst.g = std::min(dst.g, dst.a);
    dst.b = std::min(dst.b, dst.a);
  }
}

// Callers fill this by position, for example {0, &white} or {8, &inner, Mode::Over, 0.16f}, so the
// order of the fields matters.
struct FillOpt {
  float feather = 0;            // soft edge width in pixels (0: 1-pixel anti-aliasing)
  // The shape is borrowed, not copied, and has to live until Fill returns.
  const Shape* clip = nullptr;  // only inside this shape
  Mode mode = Mode::Over;
  float opacity = 1;
};

// Paints one shape in four steps per pixel: distance, coverage, surface direction, colour. The
// order of Fill calls is the order of the layers, because each one is laid over what the canvas
// already holds.
void Fill(Img& im, const Shape& sh, const Paint& paint, FillOpt o = {}) {
  const float s = g_xf.s;
  // Feather and the two extra pixels are pixel sizes and are divided by the scale to match the
  // box. Without this margin the soft outer half of an edge would be cut off in a straight line.
  const float pad = (o.feather + 2) / s;
  Box b = GrowBox(sh.b, pad);
  if (o.clip) {
    Box c = GrowBox(o.clip->b, pad);
    b = {std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1), std::min(b.y1, c.y1)};
  }
  // Limits the loops to the canvas, so shapes may stick out on any side. A shape that lies wholly
  // outside gives an empty range.
  int x0 = std::max(0, static_cast<int>(std::floor(g_xf.o.x + b.x0 * s)));
  int y0 = std::max(0, static_cast<int>(std::floor(g_xf.o.y + b.y0 * s)));
  int x1 = std::min(im.w - 1, static_cast<int>(std::ceil(g_xf.o.x + b.x1 * s)));
  int y1 = std::min(im.h - 1, static_cast<int>(std::ceil(g_xf.o.y + b.y1 * s)));
  const float e = 0.35f / s;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Samples at the pixel centre, hence the half, and inverts the transform to get back to
      // design units.
      V2 q = (V2{x + 0.5f, y + 0.5f} - g_xf.o) / s;
      float d = sh.f(q), dpx = d * s;
      // A centre right on the edge gets half coverage, and the value runs from 1 to 0 over one
      // pixel, from 0.5 inside to 0.5 outside. Feathers of up to one pixel fall back to this sharp
      // edge; wider ones use a reversed smooth step centred on the edge.
      float cov = o.feather > 1 ? Smooth(o.feather * 0.5f, -o.feather * 0.5f, dpx) : Clamp01(0.5f - dpx);
      // Leaves early because the normal below costs four more evaluations of a field that may be
      // deeply nested.
      if (cov <= 0) continue;
      if (o.clip) {
        // The clip has its own one-pixel edge whatever the feather is, so a soft highlight still
        // ends crisply at the border of the body.
        cov *= Clamp01(0.5f - o.clip->f(q) * s);
        if (cov <= 0) continue;
      }
      // Estimates the outward direction from differences of the field over about a third of a
      // pixel to each side. The step e is scaled like everything else here, so the shading stays
      // fine on small creatures.
      V2 n = Norm(V2{sh.f(q + V2{e, 0}) - sh.f(q - V2{e, 0}), sh.f(q + V2{0, e}) - sh.f(q - V2{0, e})});
      Put(im.At(x, y), paint({q, d, n}), cov * o.opacity, o.mode);
    }
  }
}
void FillSolid(Img& im, const Shape& sh, Col c, FillOpt o = {}) { Fill(im, sh, Solid(c), o); }

// Source-over of a whole layer.
void Over(Img& dst, const Img& src, float opacity = 1) {
  // Expects two images of the same size. The source is premultiplied, so its colours are scaled by
  // the opacity alone and not by its alpha again.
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

// Three box blurs approximate a gaussian; works on the premultiplied channels.
void Blur(Img& im, int radius) {
  if (radius < 1) return;
  std::vector<Col> tmp(im.px.size());
  auto pass = [&](bool horizontal) {
    int n = horizontal ? im.w : im.h, lines = horizontal ? im.h : im.w;
    for (int l = 0; l < lines; ++l) {
      auto idx = [&](int i) { return horizontal ? static_cast<size_t>(l * im.w + i) : static_cast<size_t>(i * im.w + l); };
      // Keeps a running sum of the window. Each step drops one pixel and adds one, so the cost per
      // pixel does not grow with the radius.
      Col acc{0, 0, 0, 0};
      for (int i = -radius; i <= radius; ++i) {
        if (i < 0 || i >= n) continue;
        const Col& c = im.px[idx(i)];
        acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b, acc.a + c.a};
      }
      // Divides by the full window width even where the window hangs over the border. Pixels
      // outside thus count as transparent, and a halo fades near the canvas edge. A radius of 10
      // averages 21 pixels.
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
    // The pass reads the old pixels and writes into tmp, and the swap happens after the last line.
    // Writing in place would feed already blurred values back into the running sum.
    im.px.swap(tmp);
  };
  for (int k = 0; k < 3; ++k) {
    pass(true);
    pass(false);
  }
}

// A layer's coverage turned into a coloured halo.
Img Halo(const Img& src, Col c, int radius, float strength) {
  Img g(src.w, src.h);
  // Takes just the alpha of the source. The colour is multiplied by it at once, so the blur works
  // on premultiplied values and the halo keeps one even hue out to its faint edge.
  for (size_t i = 0; i < src.px.size(); ++i) g.px[i] = {c.r * src.px[i].a, c.g * src.px[i].a, c.b * src.px[i].a, src.px[i].a};
  Blur(g, radius);
  for (Col& p : g.px) {
    float a = std::min(1.0f, p.a * strength);
    // Strength raises alpha, limited to 1, and the colours are scaled by the same ratio to stay
    // premultiplied: alpha 0.5 with strength 2.4 becomes 1, so k is 2. Tiny rounding remains of
    // the running sums in Blur are treated as empty.
    float k = p.a > 1e-6f ? a / p.a : 0;
    p = {p.r * k, p.g * k, p.b * k, a};
  }
  return g;
}

bool SavePng(const Img& im, const std::string& path) {
  // SDL defines RGBA32 by byte order, so the bytes are R, G, B, A on any machine and can be
  // written by index below.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, im.w, im.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surf) return false;
  SDL_LockSurface(surf);
  auto* base = static_cast<uint8_t*>(surf->pixels);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  for (int y = 0; y < im.h; ++y) {
    // Rows of a surface may be padded, so the offset uses the pitch and not the width times four.
    uint8_t* row = base + y * surf->pitch;
    for (int x = 0; x < im.w; ++x) {
      const Col& c = im.At(x, y);
      float a = Clamp01(c.a);
      uint8_t* o = row + x * 4;
      // An alpha under half a step would round to zero anyway. Writing plain zeros avoids dividing
      // by almost nothing and keeps stray colours out of the transparent area.
      if (a < 0.5f / 255.0f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // PNG stores straight colours, so the premultiplied channels are divided by alpha. The
      // helper q clamps first, because highlights may have gone slightly over 1.
      o[0] = q(c.r / a);
      o[1] = q(c.g / a);
      o[2] = q(c.b / a);
      o[3] = q(a);
    }
  }
  SDL_UnlockSurface(surf);
  // The result is kept before the surface is freed, so success and failure share the same
  // clean-up.
  bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
  SDL_FreeSurface(surf);
  return ok;
}


// ============================================================================================
// [KIT]
// ============================================================================================

// Light comes from the top-left, a little in front.
const float kLx = -0.52f, kLy = -0.62f, kLz = 0.59f;

// A rounded, lit surface: the field's depth bends the normal like a dome of that depth.
Paint Lit(Col base, float depth, float spec = 0.45f) {
  Col ink = InkOf(base);
  return [=](const Px& p) {
    // Turns depth below the edge into a slope: u is 1 at the edge, where the surface faces
    // sideways, and 0 once the point is depth units inside, where it faces the viewer. A small
    // depth gives a flat plate with a bevel, a large one a full dome.
    float t = Clamp01(-p.d / depth), u = 1 - t;
    // Half way in, u = 0.5 becomes 0.25 * 1.3 = 0.325, so the tilt fades sooner than it would on a
    // straight slope.
    u = u * u * (1.6f - 0.6f * u);  // a flatter top than a sphere
    // Keeps the part under the root below positive, so that rounding cannot make it negative at
    // the very edge.
    u = std::min(u, 0.999f);
    float nx = p.n.x * u, ny = p.n.y * u, nz = std::sqrt(1 - u * u);
    float diff = std::max(0.0f, nx * kLx + ny * kLy + nz * kLz);
    // Brightness runs from 0.66 in full shade to about 1.12 facing the light. The next step blends
    // in up to 22.5 percent of the ink colour where little light arrives, so shadows gain hue
    // instead of turning grey.
    Col c = Scale(base, 0.66f + 0.46f * diff);
    c = MixC(c, ink, Clamp01(0.5f - diff) * 0.45f);
    // Half-way vector between the light and a viewer looking straight at the canvas, which is why
    // 1 is added to z. Its length is divided out below, and the high power then keeps the
    // highlight small.
    float hx = kLx, hy = kLy, hz = kLz + 1;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float sp = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 28.0f) * spec;
    c = Lighten(c, sp);
    // Light reflected from the ground: a positive ny faces down, and the fifth power confines the
    // effect to a thin strip along the lower edge.
    float bounce = std::pow(u, 5.0f) * std::max(0.0f, ny) * 0.22f;
    c = Lighten(c, bounce);
    c.r = std::min(c.r, 1.0f);
    c.g = std::min(c.g, 1.0f);
    c.b = std::min(c.b, 1.0f);
    // The steps above mix alpha along with colour, so the original value is restored. Ghost relies
    // on a predictable alpha before it sets its own.
    c.a = base.a;
    return c;
  };
}

// The canvas functions assign this before each drawing, since the functions called by Part read it
// as the default outline. Because it is in design units, the line gets thinner when a creature is
// scaled down.
float g_ink = 3.2f;  // outline width of the creature being drawn (design units)

// A body part: an ink outline, then the lit surface.
void Part(Img& im, const Shape& sh, Col base, float depth, float ink = -1) {
  // A negative ink means the shared width, and zero means no outline at all.
  float w = ink < 0 ? g_ink : ink;
  // The outline is simply a larger copy underneath. Parts drawn later cover it where they overlap,
  // so calls have to run from back to front.
  if (w > 0) FillSolid(im, Grow(sh, w), InkOf(base));
  Fill(im, sh, Lit(base, depth));
}
// Flat-ish marking painted on a body (belly, spots, stripes), lit along the body's own dome.
void Mark(Img& im, const Shape& mark, const Shape& body, Col c, float depth, float opacity = 1) {
  FillOpt o;
  o.clip = &body;
  o.opacity = opacity;
  // Takes distance and normal from the body instead of from the mark, so the marking follows the
  // curve of the body and does not look like a raised blob of its own. The body passed in should
  // be the shape that was painted just before.
  Field bf = body.f;
  Paint lit = Lit(c, depth, 0.3f);
  float e = 0.35f / g_xf.s;
  Fill(im, mark,
       [=](const Px& p) {
         float d = bf(p.q);
         V2 n = Norm(V2{bf(p.q + V2{e, 0}) - bf(p.q - V2{e, 0}), bf(p.q + V2{0, e}) - bf(p.q - V2{0, e})});
         return lit({p.q, d, n});
       },
       o);
}
// The soft white gloss on the lit side.
void Gloss(Img& im, const Shape& body, V2 c, V2 r, float deg = -30, float a = 0.55f) {
  FillOpt o;
  o.clip = &body;
  // The feather is a pixel size, so it is scaled with the creature. Otherwise small stages would
  // get a highlight that is blurred too widely. The clip keeps the soft edge from spilling over
  // the outline.
  o.feather = 5 * g_xf.s;
  FillSolid(im, Ellipse(c, r, deg), WithA(kWhite, a), o);
}
void Blush(Img& im, V2 c, V2 r, Col col = Rgb(0xff4f86)) {
  // There is no clip here, so the position has to lie well inside the face.
  FillOpt o;
  o.feather = 7 * g_xf.s;
  FillSolid(im, Ellipse(c, r), WithA(col, 0.62f), o);
}
// Has to be drawn before the body, which then covers its upper part. The softness follows the
// height: ry = 12 gives an edge of 16.8 units.
void SoftShadow(Img& im, V2 c, float rx, float ry, float a = 0.32f) {
  FillOpt o;
  o.feather = ry * 1.4f * g_xf.s;
  FillSolid(im, Ellipse(c, {rx, ry}), WithA(Rgb(0x1a1030), a), o);
}
void Sparkle(Img& im, V2 c, float r, Col col = kWhite, float deg = 0) {
  // Two thin crossed ellipses make the four rays, and the small blended circle fills the sharp
  // notches between them.
  Shape s = Union(Ellipse(c, {r * 0.18f, r}, deg), Ellipse(c, {r, r * 0.18f}, deg));
  FillSolid(im, Blend(s, Circle(c, r * 0.22f), r * 0.3f), col);
}

enum class EyeKind { Dot, Big, Cat, Happy, Star, Sleepy };
struct EyeStyle {
  EyeKind kind = EyeKind::Dot;
  Col iris = Rgb(0x3a2a66);
  V2 look{0, 0};  // pupil offset in units of the eye radius
};

void Eye(Img& im, V2 c, float r, EyeStyle st) {
  const Col ink = kInk;
  // The look offset is given relative to the eye size, so the same style works for large and small
  // eyes.
  V2 lk = st.look * r;
  switch (st.kind) {
    case EyeKind::Dot: {
      Shape e = Ellipse(c, {r * 0.86f, r});
      FillSolid(im, e, ink);
      FillSolid(im, Circle(c + V2{-0.3f * r, -0.38f * r}, r * 0.34f), kWhite);
      FillSolid(im, Circle(c + V2{0.3f * r, 0.36f * r}, r * 0.14f), kWhite);
      break;
    }
    case EyeKind::Big:
    case EyeKind::Cat:
    case EyeKind::Star: {
      Shape white = Ellipse(c, {r * 0.9f, r});
      // The outline has a minimum width, so small eyes do not lose it: a radius of 10 would give
      // 1.2 and gets 2.2 instead.
      FillSolid(im, Grow(white, std::max(2.2f, r * 0.12f)), ink);
      FillSolid(im, white, Rgb(0xfdfbff));
      Shape iris = Ellipse(c + lk + V2{0, r * 0.08f}, {r * 0.68f, r * 0.78f});
      // The gradient is anchored to the eye centre, not to the shifted iris, so it stays the same
      // when the creature looks aside. Iris, pupil and highlights are clipped to the white, which
      // cuts them off at the lid.
      Fill(im, iris, LinearY(Scale(st.iris, 0.55f), Lighten(st.iris, 0.35f), c.y - r * 0.7f, c.y + r * 0.8f),
           {0, &white});
      if (st.kind == EyeKind::Cat) {
        FillSolid(im, Ellipse(c + lk + V2{0, r * 0.08f}, {r * 0.16f, r * 0.6f}), ink, {0, &white});
      } else if (st.kind == EyeKind::Star) {
        FillSolid(im, Star(c + lk + V2{0, r * 0.1f}, 5, r * 0.46f, r * 0.2f), ink, {0, &white});
      } else {
        FillSolid(im, Circle(c + lk + V2{0, r * 0.1f}, r * 0.4f), ink, {0, &white});
      }
      FillSolid(im, Ellipse(c + lk + V2{-0.26f * r, -0.3f * r}, {r * 0.3f, r * 0.26f}), kWhite, {0, &white});
      FillSolid(im, Circle(c + lk + V2{0.28f * r, 0.34f * r}, r * 0.13f), kWhite, {0, &white});
      // The upper lid shadow gives the eye some depth.
      FillOpt o{4 * g_xf.s, &white, Mode::Over, 1};
      // The ring lies across the edge of the eye, and the clip leaves its inner half, which reads
      // as a soft shade along the rim. It comes last so that it also darkens the iris.
      FillSolid(im, Ring(Ellipse(c, {r * 0.9f, r}), r * 0.2f), WithA(Scale(st.iris, 0.4f), 0.25f), o);
      break;
    }
    case EyeKind::Happy: {
      // An upward arc. The ends lie 0.3 r below the centre and the control point 0.9 r above it,
      // so the middle of the line reaches (0.3 - 1.8 + 0.3) / 4 = -0.3 r.
      FillSolid(im, Arc3(c + V2{-r, r * 0.3f}, c + V2{0, -r * 0.9f}, c + V2{r, r * 0.3f}, r * 0.24f, r * 0.24f), ink);
      break;
    }
    case EyeKind::Sleepy: {
      Shape e = Ellipse(c, {r * 0.9f, r});
      // Cutting a wide ellipse out of the upper part leaves the lower part of the eye, and the
      // straight capsule further down closes it off as a lid.
      Shape lid = Minus(e, Ellipse(c + V2{0, -r * 0.55f}, {r * 1.3f, r * 0.8f}));
      FillSolid(im, Grow(lid, 2), ink);
      FillSolid(im, Inter(lid, Circle(c + V2{0, r * 0.3f}, r * 0.6f)), ink);
      FillSolid(im, Capsule(c + V2{-r * 1.0f, -r * 0.05f}, c + V2{r * 1.0f, -r * 0.05f}, std::max(1.6f, r * 0.12f)), ink);
      FillSolid(im, Circle(c + V2{-0.25f * r, r * 0.45f}, r * 0.15f), kWhite);
      break;
    }
  }
}
void Eyes(Img& im, V2 left, float r, EyeStyle st) {
  Eye(im, left, r, st);
  // The style goes to the second eye unchanged, including the look offset, so both pupils move in
  // the same direction and the highlights stay on the same side.
  EyeStyle mirrored = st;
  Eye(im, MirrorX(left), r, mirrored);
}

const Col kMouth = Rgb(0x7a1830);
const Col kTongue = Rgb(0xff6f8e);

void Smile(Img& im, V2 c, float w, float depth, float th = 2.6f, Col ink = kInk) {
  // The control point sits at twice the depth because the curve gets just half way to it: the
  // middle of the mouth ends up exactly depth below the corners. A negative depth would make a
  // frown.
  FillSolid(im, Arc3(c + V2{-w, 0}, c + V2{0, depth * 2}, c + V2{w, 0}, th, th, 12), ink);
}
void CatMouth(Img& im, V2 c, float w, float th = 2.4f) {
  FillSolid(im, Arc3(c + V2{-w, -w * 0.2f}, c + V2{-w * 0.5f, w * 0.9f}, c, th, th, 8), kInk);
  FillSolid(im, Arc3(c, c + V2{w * 0.5f, w * 0.9f}, c + V2{w, -w * 0.2f}, th, th, 8), kInk);
}
// An open smile: a dark half-moon with a tongue; fangs optional.
void OpenMouth(Img& im, V2 c, float w, float h, int fangs = 0, float tilt = 0) {
  // The box starts 0.3 h above c and cuts off the top of the ellipse, which leaves the half-moon.
  // The flat ellipse blended in next softens that straight upper edge.
  Shape m = Inter(Ellipse(c + V2{0, -h * 0.15f}, {w, h * 1.15f}, tilt), RBox(c + V2{0, h * 0.5f}, {w * 1.2f, h * 0.8f}, 0));
  m = Blend(m, Ellipse(c + V2{0, h * 0.05f}, {w * 0.98f, h * 0.18f}, tilt), 2);
  FillSolid(im, Grow(m, 2.4f), kInk);
  FillSolid(im, m, kMouth);
  FillSolid(im, Ellipse(c + V2{0, h * 0.95f}, {w * 0.55f, h * 0.5f}), kTongue, {0, &m});
  // Meant for 0, 1 or 2 fangs: the first goes to the left and the next to the right. Each is cut
  // to the mouth grown by one unit, so the base meets the lip without reaching over the outline.
  for (int i = 0; i < fangs; ++i) {
    float x = (i == 0 ? -1.0f : 1.0f) * w * 0.55f;
    Shape f = Poly({c + V2{x - w * 0.18f, 0}, c + V2{x + w * 0.18f, 0}, c + V2{x, h * 0.55f}});
    FillSolid(im, Inter(Grow(f, 0.8f), Grow(m, 1)), kWhite);
  }
}
void Beak(Img& im, V2 c, float w, float h, Col col = Rgb(0xffa41c)) {
  Shape top = Grow(Poly({c + V2{-w, 0}, c + V2{w, 0}, c + V2{0, h}}), 1.5f);
  Shape bot = Grow(Poly({c + V2{-w * 0.7f, 0}, c + V2{w * 0.7f, 0}, c + V2{0, h * 1.25f}}), 1.5f);
  // The lower half is longer and darker and is drawn first, so its tip shows below the upper half.
  Part(im, bot, Scale(col, 0.8f), h * 0.5f, 2.2f);
  Part(im, top, col, h * 0.5f, 2.2f);
}
void Nose(Img& im, V2 c, float r, Col col = Rgb(0x4a2238)) {
  Shape n = Grow(Poly({c + V2{-r, -r * 0.4f}, c + V2{r, -r * 0.4f}, c + V2{0, r * 0.6f}}), r * 0.35f);
  FillSolid(im, n, col);
  FillSolid(im, Ellipse(c + V2{-r * 0.3f, -r * 0.3f}, {r * 0.35f, r * 0.2f}), WithA(kWhite, 0.8f));
}

// A gold crown with gems.
void Crown(Img& im, V2 c, float w, float h, int points, Col gold, Col gem, float deg = 0) {
  std::vector<V2> v;
  // The outline starts at the lower left, runs along the zigzag and ends at the lower right. With
  // points = 3 there are seven zigzag corners: four tips at even i and three valleys at odd i. The
  // balls and gems below use the same numbering. Each corner is turned before c is added, so the
  // crown tilts around its own centre.
  v.push_back(c + Rot({-w, h * 0.5f}, deg));
  for (int i = 0; i <= 2 * points; ++i) {
    float x = -w + 2 * w * i / (2 * points);
    float y = (i % 2 == 0) ? -h * 0.55f : -h * 0.05f;
    v.push_back(c + Rot({x, y}, deg));
  }
  v.push_back(c + Rot({w, h * 0.5f}, deg));
  Shape crown = Grow(Poly(v), 1.5f);
  Part(im, crown, gold, h * 0.5f, 2.5f);
  Shape band = Inter(crown, RBox(c + Rot({0, h * 0.32f}, deg), {w * 1.2f, h * 0.2f}, 0, deg));
  Fill(im, band, Lit(Scale(gold, 0.85f), h * 0.3f));
  for (int i = 0; i <= 2 * points; i += 2) {
    float x = -w + 2 * w * i / (2 * points);
    Part(im, Circle(c + Rot({x, -h * 0.6f}, deg), h * 0.13f), Lighten(gold, 0.3f), h * 0.1f, 1.6f);
  }
  for (int i = 1; i < 2 * points; i += 2) {
    float x = -w + 2 * w * i / (2 * points);
    Part(im, Ellipse(c + Rot({x, h * 0.3f}, deg), {h * 0.14f, h * 0.17f}, deg), gem, h * 0.12f, 1.6f);
  }
}


// ============================================================================================
// [CREATURES]
// ============================================================================================
// Each creature is drawn at its full design size on a 256 × 256 design canvas, feet near y = 232;
// the stage's scale then shrinks it around the foot point, so later stages stand taller.

const V2 kC{128, 150};

// Stage 0: a mint drop with a sprout.
void Pux00(Img& im) {
  Col body = Hsv(158, 0.62f, 0.86f);
  SoftShadow(im, {128, 232}, 62, 12);
  Part(im, Tube({128, 88}, {126, 76}, {130, 66}, {136, 60}, 3.2f, 2.4f), Hsv(110, 0.7f, 0.7f), 2);
  Part(im, Ellipse({146, 60}, {14, 7}, -25), Hsv(105, 0.7f, 0.8f), 6);
  // The wide blend melts the tapering tip into the round base and gives the drop shape. The
  // combined shape is kept in b because the gloss needs the same outline as its clip.
  Shape b = Blend(Ellipse({128, 176}, {70, 56}), Cone({128, 168}, {128, 86}, 40, 6), 24);
  Part(im, b, body, 50);
  Gloss(im, b, {100, 130}, {16, 24}, 30);
  Eyes(im, {104, 176}, 9, {EyeKind::Dot});
  Smile(im, {128, 194}, 8, 4);
  Blush(im, {88, 194}, {11, 6});
  Blush(im, {168, 194}, {11, 6});
}

// Stage 1: a yellow puff chick.
void Pux01(Img& im) {
  Col body = Hsv(48, 0.78f, 0.98f);
  SoftShadow(im, {128, 232}, 66, 12);
  Part(im, Both(Ellipse({68, 170}, {14, 24}, 30)), Scale(body, 0.92f), 14);
  Part(im, Both(Ellipse({112, 226}, {12, 6})), Hsv(30, 0.85f, 0.98f), 5);
  Shape b = Ellipse({128, 162}, {72, 68});
  Part(im, b, body, 55);
  Gloss(im, b, {96, 120}, {18, 26}, 35);
  // The top of its eggshell still worn as a cap, a tuft poking out.
  std::vector<V2> cut{{70, 40}, {186, 40}, {186, 104}};
  // Builds the cracked rim from right to left: x runs from 180 to 76 in steps of 10.4, and y
  // alternates between 104 and 116. The polygon is far larger than needed at the top, since the
  // ellipse it is intersected with provides the round dome.
  for (int i = 0; i <= 10; ++i) cut.push_back({180.0f - i * 10.4f, i % 2 ? 116.0f : 104.0f});
  cut.push_back({70, 104});
  Shape cap = Inter(Ellipse({128, 108}, {52, 46}), Poly(cut));
  Part(im, cap, Hsv(40, 0.1f, 1.0f), 20, 3);
  Gloss(im, cap, {108, 74}, {12, 6}, -20, 0.6f);
  for (int i = 0; i < 3; ++i) {
    // Gives -120, -90 and -60 degrees, a small fan around straight up. The extra 90 degrees turns
    // the long side of each ellipse along its direction.
    float a = -120 + 30 * i;
    Part(im, Ellipse(V2{128, 66} + Polar(a, 12), {5, 13}, a + 90), body, 6);
  }
  Eyes(im, {104, 156}, 10, {EyeKind::Dot});
  Beak(im, {128, 168}, 11, 10);
  Blush(im, {84, 178}, {11, 6});
  Blush(im, {172, 178}, {11, 6});
}

// Stage 2: a pink bunny with long ears.
void Pux02(Img& im) {
  Col body = Hsv(332, 0.55f, 0.98f);
  Col inner = Hsv(345, 0.55f, 1.0f);
  SoftShadow(im, {128, 232}, 66, 12);
  Shape ear = Ellipse({100, 76}, {16, 44}, -12);
  Part(im, Both(ear), body, 16);
  // The clip has to be the mirrored pair as well. With the single ear as body, the right inner ear
  // would be cut away.
  Mark(im, Both(Ellipse({101, 82}, {8, 32}, -12)), Both(ear), inner, 12);
  Shape b = Ellipse({128, 166}, {74, 64});
  Part(im, Both(Ellipse({102, 224}, {16, 9})), body, 8);
  Part(im, b, body, 55);
  Gloss(im, b, {94, 128}, {18, 24}, 35);
  Eyes(im, {102, 160}, 13, {EyeKind::Big, Hsv(280, 0.7f, 0.75f), {0.05f, 0.05f}});
  CatMouth(im, {128, 182}, 8);
  Nose(im, {128, 174}, 4, Hsv(345, 0.7f, 0.6f));
  Blush(im, {80, 182}, {12, 7});
  Blush(im, {176, 182}, {12, 7});
}

// Stage 3: a sky-blue kitten with a curled tail.
void Pux03(Img& im) {
  Col body = Hsv(203, 0.62f, 0.95f);
  SoftShadow(im, {128, 232}, 70, 12);
  // Drawn before the body so that the root of the tail disappears behind it. The ears and feet
  // rely on the same order.
  Part(im, Tube({186, 200}, {230, 196}, {226, 130}, {200, 126}, 9, 7), body, 8);
  Shape ear = Grow(Poly({{70, 126}, {78, 66}, {120, 104}}), 6);
  Part(im, Both(ear), body, 12);
  Mark(im, Both(Grow(Poly({{82, 116}, {84, 82}, {108, 106}}), 2)), Both(ear), Hsv(340, 0.45f, 1.0f), 8);
  Shape b = Blend(Ellipse({128, 152}, {70, 56}), Ellipse({128, 196}, {56, 38}), 20);
  Part(im, Both(Ellipse({104, 226}, {15, 9})), body, 8);
  Part(im, b, body, 50);
  Mark(im, Ellipse({128, 206}, {34, 24}), b, Lighten(body, 0.6f), 30);
  for (int i = -1; i <= 1; ++i)
    Mark(im, Capsule({128.0f + i * 14, 100}, {128.0f + i * 12, 114}, 3.5f), b, Scale(body, 0.72f), 10);
  Gloss(im, b, {96, 120}, {16, 20}, 35);
  Eyes(im, {102, 150}, 14, {EyeKind::Cat, Hsv(95, 0.8f, 0.8f)});
  Nose(im, {128, 166}, 4);
  CatMouth(im, {128, 172}, 8);
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 2; ++i)
      FillSolid(im, Arc3({128 + s * 38.0f, 168.0f + i * 8}, {128 + s * 54.0f, 166.0f + i * 10}, {128 + s * 68.0f, 166.0f + i * 14}, 1.4f, 0.8f), kInk);
  Blush(im, {80, 172}, {10, 6});
  Blush(im, {176, 172}, {10, 6});
}

// Stage 4: an orange fox with a bushy tail.
void Pux04(Img& im) {
  Col body = Hsv(22, 0.82f, 0.98f);
  Col cream = Hsv(38, 0.12f, 1.0f);
  SoftShadow(im, {128, 232}, 72, 12);
  Shape tail = Blend(Ellipse({196, 168}, {30, 52}, 35), Circle({214, 124}, 20), 20);
  Part(im, tail, body, 24);
  // The circle is larger than the end of the tail; the clip inside Mark trims it, and what remains
  // is a pale tip that follows the outline exactly.
  Mark(im, Circle({222, 112}, 24), tail, cream, 16);
  Shape ear = Grow(Poly({{66, 122}, {66, 48}, {114, 96}}), 5);
  Part(im, Both(ear), body, 12);
  Mark(im, Both(Poly({{60, 70}, {66, 42}, {84, 62}})), Both(ear), Hsv(15, 0.7f, 0.35f), 8);
  Mark(im, Both(Grow(Poly({{78, 110}, {76, 72}, {104, 98}}), 2)), Both(ear), cream, 8);
  Shape b = Blend(Ellipse({128, 150}, {72, 58}), Ellipse({128, 196}, {52, 38}), 22);
  Part(im, Both(Ellipse({106, 226}, {14, 9})), Hsv(15, 0.6f, 0.35f), 8);
  Part(im, b, body, 50);
  Shape muzzle = Blend(Both(Ellipse({108, 178}, {30, 22}, 20)), Ellipse({128, 214}, {34, 30}), 10);
  Mark(im, muzzle, b, cream, 34);
  Gloss(im, b, {94, 116}, {16, 20}, 35);
  Eyes(im, {100, 148}, 13, {EyeKind::Big, Hsv(30, 0.9f, 0.6f)});
  Nose(im, {128, 170}, 6);
  Smile(im, {128, 180}, 7, 3);
  Blush(im, {78, 170}, {10, 6});
  Blush(im, {178, 170}, {10, 6});
}

// Stage 5: a violet bat pup.
void Pux05(Img& im) {
  Col body = Hsv(272, 0.6f, 0.82f);
  Col wing = Hsv(285, 0.55f, 0.62f);
  SoftShadow(im, {128, 232}, 70, 12);
  Shape w = Poly({{90, 140}, {38, 96}, {14, 110}, {8, 150}, {22, 176}, {44, 170}, {60, 190}, {92, 186}});
  // The two circles bite into the lower edge of the wing and leave the scalloped skin between the
  // finger bones. This is done after growing the shape, so the points between the bites stay
  // sharp.
  w = Minus(Grow(w, 4), Union({Circle({18, 192}, 18), Circle({54, 198}, 16)}));
  Part(im, Both(w), wing, 20);
  for (int i = 0; i < 2; ++i)
    Mark(im, Both(Capsule({80, 150}, {i == 0 ? 16.0f : 40.0f, i == 0 ? 118.0f : 120.0f}, 1.8f)), Both(w), Scale(wing, 0.7f), 5);
  Shape ear = Grow(Poly({{78, 118}, {70, 62}, {112, 100}}), 5);
  Part(im, Both(ear), body, 10);
  Mark(im, Both(Poly({{84, 108}, {78, 80}, {102, 100}})), Both(ear), Hsv(330, 0.5f, 0.95f), 8);
  Shape b = Ellipse({128, 164}, {68, 64});
  Part(im, Both(Ellipse({108, 226}, {12, 8})), wing, 6);
  Part(im, b, body, 52);
  Mark(im, Ellipse({128, 208}, {36, 24}), b, Lighten(body, 0.45f), 20);
  Gloss(im, b, {98, 124}, {16, 22}, 35);
  Eyes(im, {102, 154}, 14, {EyeKind::Big, Hsv(330, 0.8f, 0.85f)});
  OpenMouth(im, {128, 180}, 12, 9, 2);
  Blush(im, {82, 178}, {10, 6});
  Blush(im, {174, 178}, {10, 6});
}

}  // namespace


// Stage 6: a green frog with eyes on top.
void Pux06(Img& im) {
  Col body = Hsv(105, 0.68f, 0.82f);
  SoftShadow(im, {128, 232}, 80, 13);
  Part(im, Both(Ellipse({70, 214}, {24, 14}, -10)), Scale(body, 0.85f), 10);
  // The bumps are blended into the body instead of being drawn as parts, so the head has one
  // continuous outline. The eyes are placed almost on the bump centres and have to move along with
  // them.
  Shape bumps = Both(Circle({92, 118}, 30));
  Shape b = Blend(Ellipse({128, 174}, {86, 58}), bumps, 16);
  Part(im, b, body, 52);
  Mark(im, Ellipse({128, 214}, {56, 26}), b, Hsv(65, 0.45f, 1.0f), 24);
  const V2 spots[] = {{62, 168}, {74, 188}, {50, 184}, {186, 150}};
  const float sr[] = {7, 5, 4, 6};
  for (int i = 0; i < 4; ++i) Mark(im, Both(Circle(spots[i], sr[i])), b, Scale(body, 0.74f), 6);
  Part(im, Both(Ellipse({88, 224}, {18, 8})), Scale(body, 0.9f), 6);
  Gloss(im, b, {80, 102}, {10, 14}, 35);
  Gloss(im, b, {74, 150}, {18, 12}, -10, 0.4f);
  Eyes(im, {92, 116}, 18, {EyeKind::Big, Hsv(40, 0.9f, 0.7f), {0.05f, 0.1f}});
  OpenMouth(im, {128, 172}, 34, 14);
  Blush(im, {72, 170}, {12, 7});
  Blush(im, {184, 170}, {12, 7});
}

// Stage 7: a ladybird: a spotted red shell over a dark round face with antennae.
void Pux07(Img& im) {
  Col body = Hsv(356, 0.8f, 0.92f);
  Col dark = Hsv(255, 0.4f, 0.3f);
  SoftShadow(im, {128, 232}, 80, 13);
  for (int s = -1; s <= 1; s += 2) {
    Part(im, Tube({128 + s * 16.0f, 110}, {128 + s * 20.0f, 70}, {128 + s * 40.0f, 60}, {128 + s * 52.0f, 46}, 3.4f, 2.6f), dark, 3);
    Part(im, Circle({128 + s * 54.0f, 42}, 10), Hsv(48, 0.85f, 1.0f), 8);
  }
  for (int i = 0; i < 3; ++i)
    Part(im, Both(Ellipse({70.0f + i * 20, 224.0f - (i == 2) * 2}, {9, 7})), dark, 5);
  // Shell halves part slightly at the front.
  Shape shell = Ellipse({128, 150}, {84, 72});
  Shape head = Ellipse({128, 186}, {62, 46});
  // A slightly smaller dark shell goes underneath. It shows through the gap between the two wing
  // cases painted later.
  Part(im, Grow(shell, -2), dark, 50);
  Part(im, head, dark, 40);
  // Left wing case: the shell limited to x from 40 to 128, minus the head and minus a wedge that
  // is 4 units in radius at the top and 40 at the bottom. Mirroring it gives the right case, and
  // the wedge leaves the opening between them.
  Shape left = Minus(Inter(shell, RBox({84, 150}, {44, 90}, 0)), Union(head, Cone({128, 212}, {128, 110}, 40, 4)));
  Shape wingCase = Grow(Union(left, Mirror(left)), 0);
  Part(im, wingCase, body, 50);
  const V2 spots[] = {{90, 110}, {68, 150}, {100, 146}, {84, 124}};
  const float sr[] = {11, 9, 8, 6};
  for (int i = 0; i < 3; ++i) Mark(im, Both(Circle(spots[i], sr[i])), wingCase, dark, 8);
  Gloss(im, wingCase, {88, 104}, {20, 12}, -30);
  Gloss(im, head, {104, 170}, {12, 6}, -20, 0.25f);
  Eyes(im, {106, 184}, 15, {EyeKind::Big, Hsv(200, 0.85f, 0.85f)});
  OpenMouth(im, {128, 204}, 9, 7);
  Blush(im, {86, 204}, {10, 5});
  Blush(im, {170, 204}, {10, 5});
}

// Stage 8: a cobalt penguin with a scarf.
void Pux08(Img& im) {
  Col body = Hsv(222, 0.78f, 0.78f);
  Col belly = Hsv(210, 0.08f, 1.0f);
  Col scarf = Hsv(0, 0.8f, 0.9f);
  SoftShadow(im, {128, 232}, 70, 13);
  Part(im, Both(Ellipse({60, 170}, {16, 40}, 28)), Scale(body, 0.85f), 12);
  Part(im, Both(Ellipse({106, 226}, {20, 9}, -10)), Hsv(34, 0.9f, 1.0f), 6);
  Shape b = Ellipse({128, 146}, {72, 90});
  Part(im, b, body, 60);
  Shape bel = Blend(Ellipse({128, 186}, {52, 54}), Both(Ellipse({104, 124}, {26, 30})), 14);
  Mark(im, bel, b, belly, 40);
  // The thick arc is wider than the penguin. Intersecting it with the body grown by 5 units lets
  // the scarf end at the sides while still standing out a little.
  Shape sc = Inter(Arc3({40, 150}, {128, 184}, {216, 150}, 11, 11, 16), Grow(b, 5));
  Shape end = Tube({150, 166}, {156, 182}, {152, 198}, {160, 214}, 10, 12, 8);
  // The hanging end is painted before the scarf itself, which then covers its upper end like a
  // knot.
  Part(im, end, Scale(scarf, 0.9f), 8, 3);
  for (int i = 0; i < 2; ++i) Mark(im, Capsule({140, 192.0f + i * 10}, {176, 196.0f + i * 10}, 2), end, kWhite, 3, 0.85f);
  Part(im, sc, scarf, 10, 3);
  for (int i = -3; i <= 3; ++i) Mark(im, Capsule({128.0f + i * 18, 158}, {128.0f + i * 18, 190}, 2), sc, kWhite, 3, 0.8f);
  Gloss(im, b, {92, 86}, {16, 26}, 30);
  Eyes(im, {106, 122}, 13, {EyeKind::Star, Hsv(200, 0.8f, 0.85f)});
  Beak(im, {128, 138}, 10, 10);
  Blush(im, {88, 144}, {9, 5});
  Blush(im, {168, 144}, {9, 5});
}

// Stage 9: a magenta baby dragon.
void Pux09(Img& im) {
  Col body = Hsv(312, 0.66f, 0.9f);
  Col wing = Hsv(190, 0.6f, 0.85f);
  Col horn = Hsv(42, 0.35f, 1.0f);
  SoftShadow(im, {128, 232}, 78, 13);
  Shape tail = Tube({170, 210}, {220, 220}, {236, 186}, {226, 160}, 12, 5);
  Part(im, tail, body, 10);
  Part(im, Grow(Poly({{226, 164}, {212, 150}, {230, 132}, {244, 152}}), 2), wing, 8);
  Shape w = Grow(Poly({{86, 134}, {30, 80}, {24, 112}, {14, 124}, {34, 140}, {28, 158}, {76, 170}}), 4);
  Part(im, Both(w), wing, 16);
  Part(im, Both(Tube({96, 96}, {88, 74}, {78, 64}, {70, 54}, 8, 3)), horn, 6);
  for (int i = -1; i <= 1; ++i) {
    // Three spikes sit on an arc around the middle of the head, 26 degrees apart. The base corners
    // lie at right angles to the spike's direction, and the body drawn afterwards hides them. The
    // middle spike is 16 long and the outer ones 13.
    V2 c = V2{128, 148} + Polar(-90.0f + i * 26, 62);
    float a = -90.0f + i * 26;
    Part(im, Grow(Poly({c + Polar(a - 90, 9), c + Polar(a, 16 - std::abs(i) * 3.0f), c + Polar(a + 90, 9)}), 2), wing, 6, 2.8f);
  }
  Shape b = Blend(Ellipse({128, 148}, {68, 58}), Ellipse({128, 196}, {58, 38}), 20);
  Part(im, Both(Ellipse({100, 226}, {16, 9})), Scale(body, 0.85f), 8);
  Part(im, b, body, 52);
  Shape bel = Ellipse({128, 200}, {36, 32});
  Mark(im, bel, b, Hsv(45, 0.45f, 1.0f), 24);
  for (int i = 0; i < 3; ++i) Mark(im, Capsule({104, 184.0f + i * 12}, {152, 184.0f + i * 12}, 1.4f), bel, Hsv(30, 0.6f, 0.8f), 4);
  Gloss(im, b, {94, 112}, {16, 22}, 35);
  Eyes(im, {102, 144}, 15, {EyeKind::Big, Hsv(45, 0.95f, 0.9f)});
  OpenMouth(im, {128, 170}, 13, 9, 1);
  FillSolid(im, Both(Circle({120, 162}, 1.8f)), kInk);
  Blush(im, {78, 166}, {10, 6});
  Blush(im, {178, 166}, {10, 6});
}

// Stage 10: an aqua axolotl with frilly gills.
void Pux10(Img& im) {
  Col body = Hsv(178, 0.55f, 0.88f);
  Col gill = Hsv(330, 0.65f, 0.98f);
  SoftShadow(im, {128, 232}, 84, 13);
  Part(im, Tube({170, 214}, {210, 222}, {236, 204}, {246, 186}, 14, 4), Lighten(body, 0.2f), 10);
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i) {
      float a = -40.0f + i * 34;
      V2 root{128 + s * 74.0f, 132.0f + i * 10};
      // 180 - a mirrors the angle for the left side, so one list of angles serves both sides.
      V2 dir = Polar(s < 0 ? 180 - a : a, 1);
      V2 tip = root + dir * 44;
      Shape g = Tube(root, root + dir * 14 + V2{0, -6}, tip - dir * 10, tip, 8, 4);
      // Adds three knobs of radius 5.5, 4.5 and 3.5 along the stalk, which give the frilly edge.
      // Union makes them part of the same outline.
      for (int k = 1; k <= 3; ++k) g = Union(g, Circle(Lerp(root, tip, k / 3.5f) + V2{0, -6}, 6.5f - k));
      Part(im, g, gill, 6);
    }
  Shape b = Blend(Ellipse({128, 140}, {82, 56}), Ellipse({128, 196}, {54, 36}), 20);
  Part(im, Both(Ellipse({96, 226}, {16, 8})), body, 6);
  Part(im, b, body, 50);
  Mark(im, Ellipse({128, 206}, {36, 22}), b, Lighten(body, 0.55f), 20);
  Rng rng(10);
  for (int i = 0; i < 8; ++i) Mark(im, Circle({rng.Range(70, 186), rng.Range(100, 118)}, rng.Range(2, 4)), b, Lighten(body, 0.5f), 4);
  Gloss(im, b, {88, 106}, {18, 16}, 20);
  Eyes(im, {92, 140}, 10, {EyeKind::Dot});
  Smile(im, {128, 154}, 28, 7, 3);
  Blush(im, {76, 160}, {12, 7});
  Blush(im, {180, 160}, {12, 7});
}

// Stage 11: a golden lion cub with a mane of petals.
void Pux11(Img& im) {
  Col body = Hsv(40, 0.75f, 1.0f);
  Col mane = Hsv(18, 0.85f, 0.9f);
  SoftShadow(im, {128, 232}, 84, 13);
  Part(im, Tube({176, 210}, {214, 214}, {224, 176}, {216, 150}, 6, 4), body, 6);
  Part(im, Ellipse({214, 144}, {12, 16}, 20), mane, 12);
  std::vector<Shape> petals;
  for (int i = 0; i < 16; ++i) {
    float a = i * 22.5f;
    petals.push_back(Ellipse(V2{128, 138} + Polar(a, 66), {24, 16}, a));
  }
  // The petals and the disc become one shape before painting, so no outlines run between the
  // petals. The strokes added afterwards stand at about half a step, 11 degrees, and separate them
  // lightly.
  Shape m = Union(Circle({128, 138}, 70), Union(petals));
  Part(im, m, mane, 60);
  for (int i = 0; i < 16; ++i) {
    float a = i * 22.5f + 11;
    Mark(im, Capsule(V2{128, 138} + Polar(a, 60), V2{128, 138} + Polar(a, 82), 1.6f), m, Scale(mane, 0.75f), 4);
  }
  Part(im, Both(Circle({84, 92}, 16)), body, 12);
  Mark(im, Both(Circle({84, 94}, 8)), Both(Circle({84, 92}, 16)), Hsv(20, 0.5f, 0.95f), 6);
  Part(im, Both(Ellipse({100, 226}, {16, 9})), body, 8);
  Shape b = Blend(Ellipse({128, 140}, {58, 52}), Ellipse({128, 198}, {50, 32}), 14);
  Part(im, b, body, 48);
  Shape muzzle = Both(Ellipse({116, 164}, {18, 14}));
  Mark(im, muzzle, b, Hsv(45, 0.15f, 1.0f), 16);
  Gloss(im, b, {100, 108}, {14, 18}, 35);
  Eyes(im, {106, 136}, 13, {EyeKind::Big, Hsv(25, 0.9f, 0.55f)});
  Nose(im, {128, 156}, 7, Hsv(10, 0.6f, 0.4f));
  CatMouth(im, {128, 166}, 8);
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i) FillSolid(im, Circle({128 + s * (16.0f + i * 5), 164.0f + (i % 2) * 5}, 1.5f), Hsv(20, 0.6f, 0.45f));
  Blush(im, {86, 160}, {9, 5});
  Blush(im, {170, 160}, {9, 5});
}

// Stage 12: an indigo owl with a face disc and folded wings.
void Pux12(Img& im) {
  Col body = Hsv(238, 0.6f, 0.8f);
  Col face = Hsv(225, 0.2f, 1.0f);
  SoftShadow(im, {128, 232}, 84, 13);
  Shape tuft = Grow(Poly({{62, 104}, {42, 40}, {100, 84}}), 4);
  Part(im, Both(tuft), body, 10);
  Shape b = Ellipse({128, 142}, {84, 92});
  Part(im, b, body, 70);
  Rng rng(12);
  Shape chest = Ellipse({128, 192}, {48, 42});
  Mark(im, chest, b, Lighten(body, 0.4f), 30);
  for (int r = 0; r < 3; ++r)
    for (int i = -2; i <= 2; ++i) {
      // Every second row is moved by 8, half the spacing of 16, so the feather marks interlock
      // like scales. The chest serves as clip and trims the ones that reach past its edge.
      V2 c{128.0f + i * 16 + (r % 2) * 8, 172.0f + r * 16};
      Mark(im, Arc3(c + V2{-6, 0}, c + V2{0, 6}, c + V2{6, 0}, 1.6f, 1.6f), chest, Scale(body, 0.7f), 4);
    }
  Shape disc = Both(Circle({100, 124}, 34));
  Mark(im, disc, b, face, 24);
  Shape wing = Ellipse({56, 168}, {22, 52}, 12);
  Part(im, Both(wing), Scale(body, 0.85f), 16);
  for (int i = 0; i < 3; ++i) Mark(im, Both(Arc3({42, 150.0f + i * 18}, {56, 160.0f + i * 18}, {70, 150.0f + i * 18}, 1.6f, 1.6f)), Both(wing), Scale(body, 0.6f), 4);
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i) Part(im, Capsule({128 + s * 26.0f + i * 8, 226}, {128 + s * 26.0f + i * 9, 236}, 4), Hsv(36, 0.9f, 1.0f), 3, 2.5f);
  Gloss(im, b, {82, 80}, {16, 22}, 30);
  Eyes(im, {100, 124}, 22, {EyeKind::Big, Hsv(46, 0.95f, 1.0f)});
  Beak(im, {128, 146}, 9, 16);
  Blush(im, {76, 154}, {9, 5});
  Blush(im, {180, 154}, {9, 5});
}

// Stage 13: a lilac unicorn with a rainbow mane and a golden horn.
void Pux13(Img& im) {
  Col body = Hsv(280, 0.42f, 0.96f);
  Col gold = Hsv(44, 0.8f, 1.0f);
  const float hues[] = {330, 40, 190, 270};
  SoftShadow(im, {128, 232}, 84, 13);
  // Tail, then the mane flowing down behind the right side of the head.
  for (int i = 0; i < 3; ++i)
    Part(im, Tube({172, 206}, {212.0f + i * 6, 214}, {236.0f - i * 4, 176.0f + i * 6}, {224.0f - i * 8, 140.0f + i * 10}, 11 - i * 2.0f, 5),
         Hsv(hues[i], 0.62f, 1.0f), 10, 2.6f);
  for (int i = 0; i < 5; ++i) {
    // The angles run from -70 to 34 degrees, so the locks cover the right side from near the top
    // to a little below the middle. The remainder of i by 4 reuses the first colour for the fifth
    // lock.
    float ang = -70.0f + i * 26;
    V2 c = V2{128, 146} + Polar(ang, 70);
    Part(im, Ellipse(c, {18, 30}, ang + 90), Hsv(hues[i % 4], 0.6f, 1.0f), 14, 2.8f);
  }
  Shape ear = Ellipse({90, 80}, {12, 26}, -22);
  Part(im, Both(ear), body, 10);
  Mark(im, Both(Ellipse({91, 84}, {6, 16}, -22)), Both(ear), Hsv(330, 0.45f, 1.0f), 6);
  Shape b = Blend(Ellipse({128, 146}, {76, 64}), Ellipse({128, 198}, {56, 34}), 20);
  Part(im, Both(Ellipse({100, 226}, {16, 9})), body, 8);
  Part(im, Both(Ellipse({100, 232}, {15, 5})), gold, 4, 2);
  Part(im, b, body, 56);
  // Forelock curling over the brow.
  const V2 locks[] = {{144, 96}, {116, 96}, {98, 104}, {86, 118}};
  for (int i = 0; i < 4; ++i)
    Part(im, Ellipse(locks[i], {15, 11}, i == 0 ? 10.0f : -30.0f - i * 12), Hsv(hues[(i + 1) % 4], 0.6f, 1.0f), 10, 2.6f);
  Shape horn = Cone({130, 90}, {126, 22}, 13, 3);
  Part(im, horn, gold, 10);
  for (int i = 0; i < 4; ++i)
    Mark(im, Capsule({114, 80.0f - i * 16}, {142, 70.0f - i * 16}, 1.8f), horn, Scale(gold, 0.7f), 4);
  Gloss(im, b, {86, 118}, {14, 18}, 35);
  Eyes(im, {102, 146}, 15, {EyeKind::Star, Hsv(300, 0.75f, 0.8f)});
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i) {
      // The roots lie 15 units from each eye centre, and each lash continues in the same direction
      // for another 8. The angles 200, 222 and 244 on the left mirror -20, -42 and -64 on the
      // right. Moving the eyes means moving the 26 and 146 here too.
      V2 root = V2{128 + s * 26.0f, 146} + Polar(s < 0 ? 200.0f + i * 22 : -20.0f - i * 22, 15);
      FillSolid(im, Capsule(root, root + Polar(s < 0 ? 200.0f + i * 22 : -20.0f - i * 22, 8), 1.8f), kInk);
    }
  Smile(im, {128, 174}, 9, 4);
  Blush(im, {80, 168}, {11, 6});
  Blush(im, {176, 168}, {11, 6});
}

// Stage 14: an emerald dragon with wings, horns and back spikes.
void Pux14(Img& im) {
  Col body = Hsv(140, 0.7f, 0.78f);
  Col wing = Hsv(165, 0.55f, 0.7f);
  Col horn = Hsv(40, 0.4f, 1.0f);
  Col belly = Hsv(55, 0.55f, 1.0f);
  SoftShadow(im, {128, 234}, 92, 14);
  Shape w = Grow(Poly({{90, 140}, {20, 40}, {6, 70}, {0, 104}, {18, 120}, {10, 148}, {34, 156}, {40, 182}, {84, 178}}), 4);
  w = Minus(w, Union({Circle({0, 134}, 12), Circle({24, 168}, 12)}));
  Part(im, Both(w), wing, 24);
  for (int i = 0; i < 3; ++i) {
    V2 tip = i == 0 ? V2{16, 52} : (i == 1 ? V2{8, 110} : V2{30, 160});
    Mark(im, Both(Capsule({88, 146}, tip, 2)), Both(w), Scale(wing, 0.65f), 5);
  }
  Shape tail = Tube({170, 214}, {222, 226}, {246, 196}, {240, 160}, 14, 5);
  Part(im, tail, body, 12);
  Part(im, Grow(Poly({{240, 164}, {222, 150}, {246, 124}, {254, 156}}), 2), horn, 8);
  for (int i = 0; i < 4; ++i) {
    // Four spikes at -150, -110, -70 and -30 degrees, symmetrical about straight up. They are
    // painted before the body, which covers their bases.
    V2 c = V2{128, 148} + Polar(-150.0f + i * 40, 76);
    Part(im, Grow(Poly({c + Polar(-150.0f + i * 40 - 90, 9), c + Polar(-150.0f + i * 40, 18), c + Polar(-150.0f + i * 40 + 90, 9)}), 2),
         horn, 6, 2.6f);
  }
  Part(im, Both(Tube({96, 96}, {84, 70}, {60, 60}, {48, 36}, 9, 3)), horn, 8);
  Shape b = Blend(Ellipse({128, 148}, {72, 62}), Ellipse({128, 198}, {62, 38}), 20);
  Part(im, Both(Ellipse({96, 226}, {18, 10})), Scale(body, 0.85f), 8);
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i) FillSolid(im, Circle({128 + s * 32.0f + i * 9, 231}, 3.4f), kWhite);
  Part(im, b, body, 56);
  Shape bel = Ellipse({128, 200}, {40, 36});
  Mark(im, bel, b, belly, 26);
  for (int i = 0; i < 4; ++i) Mark(im, Capsule({96, 176.0f + i * 12}, {160, 176.0f + i * 12}, 1.4f), bel, Hsv(35, 0.7f, 0.75f), 4);
  Rng rng(14);
  for (int i = 0; i < 10; ++i) {
    V2 c{rng.Range(70, 186), rng.Range(96, 120)};
    Mark(im, Circle(c, rng.Range(3, 5)), b, Scale(body, 0.8f), 4);
  }
  Gloss(im, b, {92, 112}, {16, 22}, 35);
  Eyes(im, {100, 144}, 16, {EyeKind::Cat, Hsv(28, 0.95f, 1.0f)});
  FillSolid(im, Both(Capsule({84, 122}, {112, 128}, 2.8f)), InkOf(body));
  OpenMouth(im, {128, 170}, 16, 10, 2);
  FillSolid(im, Both(Circle({118, 160}, 2)), kInk);
  Blush(im, {76, 168}, {10, 6});
  Blush(im, {180, 168}, {10, 6});
}

// Stage 15: a teal whale with a fountain and star freckles.
void Pux15(Img& im) {
  Col body = Hsv(196, 0.72f, 0.88f);
  Col belly = Hsv(190, 0.15f, 1.0f);
  SoftShadow(im, {128, 234}, 104, 14);
  Shape fluke = Blend(Ellipse({226, 122}, {14, 30}, -30), Ellipse({238, 160}, {12, 26}, 40), 8);
  Shape tail = Blend(Tube({180, 186}, {210, 186}, {226, 160}, {230, 140}, 26, 10), fluke, 10);
  Part(im, tail, body, 16);
  Part(im, Both(Ellipse({64, 196}, {28, 12}, 30)), Scale(body, 0.85f), 10);
  Shape b = Blend(Ellipse({120, 158}, {100, 70}), Ellipse({128, 200}, {70, 32}), 24);
  Part(im, b, body, 64);
  // Intersected with the body first, because the belly is the clip for the grooves drawn next.
  // Otherwise those lines could run past the edge of the whale.
  Shape bel = Inter(Ellipse({120, 212}, {76, 34}), b);
  Mark(im, bel, b, belly, 30);
  for (int i = -3; i <= 3; ++i) Mark(im, Capsule({120.0f + i * 16, 186}, {120.0f + i * 16, 240}, 1.5f), bel, Hsv(200, 0.3f, 0.85f), 4);
  // The fountain: a stem and three droplets.
  Col water = Hsv(195, 0.45f, 1.0f);
  Part(im, Tube({120, 92}, {118, 70}, {120, 52}, {120, 40}, 5, 8), water, 6, 2.4f);
  Part(im, Tube({120, 44}, {100, 30}, {86, 36}, {80, 50}, 8, 4), water, 6, 2.4f);
  Part(im, Tube({120, 44}, {140, 30}, {154, 36}, {160, 50}, 8, 4), water, 6, 2.4f);
  for (int i = 0; i < 3; ++i) Part(im, Circle({84.0f + i * 36, 66.0f - (i == 1) * 52}, 5), water, 5, 2);
  Rng rng(15);
  for (int i = 0; i < 6; ++i) {
    V2 c{rng.Range(60, 200), rng.Range(110, 150)};
    // Skips stars near the middle of the face. Both coordinates have been drawn by then, so a
    // skipped star does not disturb the positions of the following ones, and the final number can
    // be below six.
    if (std::fabs(c.x - 120) < 40) continue;
    Mark(im, Star(c, 5, 6, 2.6f), b, Hsv(52, 0.7f, 1.0f), 4);
  }
  Crown(im, {120, 96}, 22, 22, 3, Hsv(44, 0.85f, 1.0f), Hsv(340, 0.8f, 0.9f), -4);
  Gloss(im, b, {78, 120}, {22, 16}, -20);
  Eyes(im, {96, 158}, 13, {EyeKind::Big, Hsv(215, 0.8f, 0.55f)});
  Smile(im, {120, 182}, 16, 5, 3);
  Blush(im, {72, 178}, {12, 6});
  Blush(im, {168, 178}, {12, 6});
}

// A fan of long feathers (wings, tails): each a tapered blade, longest in the middle of the fan.
Shape FeatherFan(V2 root, float a0, float a1, int n, float len, float width, float shorten) {
  std::vector<Shape> fs;
  for (int i = 0; i < n; ++i) {
    // A single feather would divide by zero here, so it simply takes the first angle.
    float a = n > 1 ? a0 + (a1 - a0) * i / (n - 1) : a0;
    // Length falls with the distance from the middle of the fan. With n = 4, len = 100 and shorten
    // = 6 the feathers measure 91, 97, 97 and 91.
    float l = len - shorten * std::abs(i - (n - 1) * 0.5f);
    fs.push_back(Ellipse(root + Polar(a, l * 0.5f), {l * 0.5f, width}, a));
  }
  return Union(fs);
}

// The same fan drawn feather by feather (both sides), so each keeps its own outline; the
// feathers nearer the body's midline come last and overlap the outer ones.
void Feathers(Img& im, V2 root, float a0, float a1, int n, float len, float width, float shorten, Col col) {
  // Runs backwards because later parts cover earlier ones, so feather 0 ends up on top. The
  // formulas for angle and length match FeatherFan and should be changed together with it.
  for (int i = n - 1; i >= 0; --i) {
    float a = n > 1 ? a0 + (a1 - a0) * i / (n - 1) : a0;
    float l = len - shorten * std::abs(i - (n - 1) * 0.5f);
    Shape f = Ellipse(root + Polar(a, l * 0.5f), {l * 0.5f, width}, a);
    Part(im, Both(f), i % 2 ? Scale(col, 0.94f) : col, width, 2.6f);
    Mark(im, Both(Capsule(root + Polar(a, l * 0.3f), root + Polar(a, l * 0.9f), 1.1f)), Both(f), Lighten(col, 0.35f), 2, 0.8f);
  }
}

// Stage 16: a crimson phoenix with a flame crest, spread wings and a flame tail.
void Pux16Body(Img& im);
void Pux16(Img& im) {
  // The shadow goes straight onto the canvas and the bird onto its own layer. Halo looks at
  // coverage, so a shadow on the same layer would glow as well.
  SoftShadow(im, {128, 236}, 100, 14);
  Img layer(im.w, im.h);
  Pux16Body(layer);
  Img glow = Halo(layer, Hsv(30, 0.9f, 1.0f), 10, 0.9f);
  // The glow goes below the bird. The embers follow at the end, so they may float in front of the
  // wings.
  Over(im, glow, 0.8f);
  Over(im, layer);
  Rng rng(16);
  for (int i = 0; i < 8; ++i) {
    V2 p{rng.Range(30, 226), rng.Range(30, 120)};
    FillOpt o;
    o.feather = 6 * g_xf.s;
    FillSolid(im, Circle(p, rng.Range(2, 4)), Hsv(rng.Range(20, 50), 0.8f, 1.0f), o);
  }
}
void Pux16Body(Img& im) {
  Col body = Hsv(8, 0.85f, 0.95f);
  Col flame = Hsv(30, 0.92f, 1.0f);
  Col tip = Hsv(50, 0.85f, 1.0f);
  // Tail feathers fanning low behind the body.
  Feathers(im, {116, 204}, 174, 150, 3, 86, 12, 4, Hsv(350, 0.8f, 0.9f));
  Feathers(im, {120, 204}, 168, 146, 3, 64, 11, 4, flame);
  // Wings: three layers, long yellow flight feathers under orange and red coverts.
  Feathers(im, {94, 146}, 184, 250, 7, 92, 13, 4, tip);
  Feathers(im, {96, 146}, 190, 242, 6, 70, 13, 4, flame);
  Feathers(im, {98, 146}, 196, 234, 4, 48, 13, 3, body);
  // Flame crest.
  for (int i = -2; i <= 2; ++i) {
    V2 base{128.0f + i * 11, 96};
    // The tips spread outwards by 9 units per step and get lower towards the sides: 40, 31 and 22
    // units above the base.
    V2 t = base + V2{i * 9.0f, -40.0f + std::abs(i) * 9};
    Part(im, Tube(base, base + V2{0, -16}, t + V2{-8, 12}, t, 9, 1.5f), i % 2 ? flame : tip, 8, 3);
  }
  Shape b = Blend(Ellipse({128, 148}, {62, 58}), Ellipse({128, 196}, {52, 36}), 20);
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i) Part(im, Capsule({128 + s * 24.0f, 218}, {128 + s * 24.0f + i * 9, 234}, 3.4f), Hsv(40, 0.9f, 1.0f), 3, 2.5f);
  Part(im, b, body, 52);
  Shape chest = Ellipse({128, 200}, {38, 32});
  Mark(im, chest, b, flame, 24);
  for (int r = 0; r < 2; ++r)
    for (int i = -1; i <= 1; ++i) {
      V2 c{128.0f + i * 14 + r * 7 - 3, 188.0f + r * 14};
      Mark(im, Arc3(c + V2{-6, 0}, c + V2{0, 6}, c + V2{6, 0}, 1.6f, 1.6f), chest, Scale(flame, 0.75f), 4);
    }
  Gloss(im, b, {98, 114}, {14, 20}, 35);
  Eyes(im, {104, 144}, 16, {EyeKind::Big, Hsv(48, 1.0f, 0.95f)});
  Beak(im, {128, 162}, 11, 12, Hsv(46, 0.9f, 1.0f));
  Blush(im, {82, 164}, {10, 5});
  Blush(im, {174, 164}, {10, 5});
  Sparkle(im, {214, 74}, 9, Hsv(50, 0.5f, 1.0f));
  Sparkle(im, {36, 60}, 7, Hsv(50, 0.5f, 1.0f));
}

// Stage 17: the violet king with crown, ermine cape, gem and golden wings.
void Pux17(Img& im) {
  Col body = Hsv(268, 0.62f, 0.86f);
  Col gold = Hsv(44, 0.85f, 1.0f);
  Col cape = Hsv(350, 0.85f, 0.78f);
  SoftShadow(im, {128, 236}, 104, 14);
  // Golden wings behind everything.
  Feathers(im, {96, 140}, 172, 240, 7, 92, 13, 4, Scale(gold, 0.92f));
  Feathers(im, {98, 140}, 180, 232, 5, 64, 13, 4, Lighten(gold, 0.3f));
  // Cape.
  Shape cp = Grow(Poly({{84, 120}, {172, 120}, {206, 228}, {50, 228}}), 8);
  Part(im, cp, cape, 40);
  Shape b = Blend(Ellipse({128, 150}, {66, 60}), Ellipse({128, 196}, {56, 36}), 20);
  Part(im, Both(Ellipse({100, 228}, {18, 9})), Scale(body, 0.8f), 8);
  Part(im, b, body, 54);
  Mark(im, Ellipse({128, 204}, {34, 26}), b, Lighten(body, 0.45f), 22);
  // Ermine collar with black tips.
  std::vector<Shape> fur;
  // One function places both the fur balls and the dark tips, so the two cannot drift apart. The
  // row sags by 12 units in the middle: i = 4 gives (128, 182), while the ends stay at a height of
  // 170.
  auto furAt = [](int i) { return V2{70.0f + i * 14.5f, 170.0f + 12.0f * std::sin(i / 8.0f * kPi)}; };
  for (int i = 0; i <= 8; ++i) fur.push_back(Circle(furAt(i), 12));
  Shape collar = Union(fur);
  Part(im, collar, Hsv(40, 0.06f, 1.0f), 10, 3);
  for (int i = 1; i <= 7; i += 2) FillSolid(im, Ellipse(furAt(i) + V2{0, 3}, {2.4f, 4.5f}), kInk);
  Part(im, Grow(Poly({{128, 172}, {141, 186}, {128, 202}, {115, 186}}), 2), Hsv(190, 0.85f, 1.0f), 10, 3);
  // Sceptre in the right hand.
  Part(im, Capsule({196, 222}, {206, 112}, 5), gold, 5, 3);
  Part(im, Both(Ellipse({206, 118}, {14, 5}), 206), gold, 5, 2.5f);
  Part(im, Circle({206, 100}, 14), Hsv(190, 0.85f, 1.0f), 12, 3);
  Gloss(im, Circle({206, 100}, 14), {201, 94}, {5, 4}, 0, 0.8f);
  // The hand is drawn after the staff, so it appears to hold it.
  Part(im, Ellipse({188, 196}, {14, 12}), body, 10);
  Gloss(im, b, {96, 114}, {14, 20}, 35);
  Eyes(im, {104, 140}, 15, {EyeKind::Star, Hsv(300, 0.8f, 0.8f)});
  Smile(im, {128, 160}, 10, 4);
  Blush(im, {84, 156}, {10, 6});
  Blush(im, {172, 156}, {10, 6});
  Crown(im, {128, 84}, 42, 40, 3, gold, Hsv(350, 0.85f, 0.95f));
  Sparkle(im, {200, 60}, 12);
  Sparkle(im, {52, 90}, 8);
}

// --- Ethereal stages: translucent bodies, an inner light and a halo ---

// Draws a translucent body: a bright rim, a clearer middle and an inner glow.
void Ghost(Img& im, const Shape& sh, Col base, float depth) {
  // The grown shape lies under the whole body and not just around it, so its pale colour also
  // shines through the translucent middle.
  FillSolid(im, Grow(sh, g_ink), WithA(Lighten(base, 0.2f), 0.9f));
  Field f = sh.f;
  Paint lit = Lit(base, depth, 0.6f);
  Fill(im, sh, [=](const Px& p) {
    Col c = lit(p);
    float t = Clamp01(-p.d / depth);
    c = Lighten(c, 0.4f * t);
    // Opacity falls from 0.95 at the rim to 0.5 once the point is 70 percent of depth inside.
    // Overlapping ghosts therefore show through each other, so the ears and bodies drawn this way
    // are joined into one shape first.
    c.a = Mix(0.95f, 0.5f, Smooth(0, 0.7f, t));
    return c;
  });
}

void EtherealAura(Img& im, const Img& creature, Col glow, Col core) {
  // The wide halo gives the coloured glow, and the narrow one a brighter edge close to the body.
  // Both come from the finished creature, so it must be complete, face included, before this call.
  Img halo = Halo(creature, glow, 14, 2.4f);
  Img inner = Halo(creature, core, 5, 1.6f);
  Img out(im.w, im.h);
  Over(out, halo);
  Over(out, inner, 0.6f);
  Over(out, creature);
  // Replaces the whole canvas. Whatever was on im before is lost, which is why the creatures are
  // drawn on a separate layer and the motes are added afterwards.
  im = out;
}
void Motes(Img& im, uint32_t seed, int n, V2 c, float r0, float r1, Col col) {
  Rng rng(seed);
  for (int i = 0; i < n; ++i) {
    // Scatters the points in a ring between r0 and r1 around c. The inner radius keeps most of the
    // light off the face.
    V2 p = c + Polar(rng.Range(0, 360), rng.Range(r0, r1));
    float s = rng.Range(3, 9);
    FillOpt o;
    o.feather = s * 1.2f;
    FillSolid(im, Circle(p, s * 0.6f), WithA(col, 0.55f), o);
    Sparkle(im, p, s, WithA(kWhite, 0.95f), rng.Range(0, 45));
  }
}

// Ethereal 0: a cyan wisp whose body ends in a flame.
void Ethereal0(Img& im) {
  Col base = Hsv(188, 0.7f, 1.0f);
  Img layer(im.w, im.h);
  Shape b = Blend(Ellipse({128, 150}, {66, 60}),
                  Tube({128, 120}, {150, 80}, {110, 60}, {150, 26}, 40, 4, 14), 18);
  // The two side wisps are blended into the body, so the flame, the arms and the body form one
  // glass-like shape without inner edges.
  b = Blend(b, Tube({100, 190}, {80, 220}, {60, 214}, {52, 196}, 22, 4), 10);
  b = Blend(b, Tube({156, 190}, {176, 222}, {196, 216}, {204, 198}, 22, 4), 10);
  // A crescent: a slightly smaller circle, shifted up and to the right, is cut out of the full
  // disc.
  Shape moon = Minus(Circle({176, 56}, 24), Circle({188, 48}, 21));
  Ghost(layer, moon, Hsv(50, 0.65f, 1.0f), 10);
  Ghost(layer, Both(Union(Ellipse({54, 132}, {28, 13}, -28), Ellipse({58, 156}, {20, 10}, 8))), Hsv(175, 0.45f, 1.0f), 10);
  Ghost(layer, b, base, 44);
  Mark(layer, Blend(Ellipse({128, 160}, {34, 30}), Tube({128, 140}, {140, 110}, {120, 90}, {138, 62}, 22, 3), 10), b,
       Lighten(base, 0.7f), 30, 0.55f);
  const V2 orbs[] = {{40, 84}, {218, 118}, {206, 196}};
  for (int i = 0; i < 3; ++i) {
    Ghost(layer, Circle(orbs[i], 9.0f - i), Hsv(190.0f + i * 40, 0.5f, 1.0f), 8);
    FillSolid(layer, Circle(orbs[i] + V2{-3, -3}, 2.5f), WithA(kWhite, 0.9f));
  }
  Gloss(layer, b, {98, 118}, {14, 22}, 30, 0.65f);
  Eyes(layer, {106, 148}, 10, {EyeKind::Happy});
  Smile(layer, {128, 166}, 8, 4);
  Blush(layer, {88, 166}, {10, 6});
  Blush(layer, {168, 166}, {10, 6});
  EtherealAura(im, layer, Hsv(190, 0.8f, 1.0f), kWhite);
  Motes(im, 100, 7, {128, 140}, 78, 110, base);
}

// Ethereal 1: a rose celestial cat with a halo, butterfly wings and a starry body.
void Ethereal1(Img& im) {
  Col base = Hsv(305, 0.55f, 1.0f);
  Col wingCol = Hsv(265, 0.5f, 1.0f);
  Img layer(im.w, im.h);
  Shape ring = Ring(Ellipse({128, 34}, {44, 11}), 6);
  FillSolid(layer, Grow(ring, 2), WithA(Hsv(48, 0.6f, 1.0f), 0.8f));
  Fill(layer, ring, Lit(Hsv(48, 0.75f, 1.0f), 4));
  // Butterfly wings.
  Shape upper = Ellipse({60, 104}, {46, 34}, -30), lower = Ellipse({66, 168}, {30, 24}, 30);
  Shape wings = Both(Union(upper, lower));
  Ghost(layer, wings, wingCol, 20);
  Mark(layer, Both(Ring(Ellipse({60, 104}, {30, 20}, -30), 3)), wings, Lighten(wingCol, 0.6f), 3, 0.7f);
  Mark(layer, Both(Circle({50, 98}, 8)), wings, Hsv(330, 0.6f, 1.0f), 6, 0.8f);
  Mark(layer, Both(Circle({64, 170}, 7)), wings, Hsv(200, 0.6f, 1.0f), 6, 0.8f);
  Shape ear = Grow(Poly({{70, 112}, {72, 54}, {114, 92}}), 6);
  Shape head = Union(Blend(Ellipse({128, 144}, {70, 60}), Ellipse({128, 190}, {50, 36}), 20), Both(ear));
  Shape b = Blend(head, Tube({128, 200}, {130, 232}, {158, 236}, {176, 222}, 30, 4), 14);
  Ghost(layer, b, base, 50);
  Mark(layer, Both(Grow(Poly({{80, 102}, {80, 72}, {104, 94}}), 2)), Both(ear), Hsv(330, 0.3f, 1.0f), 6, 0.8f);
  Rng rng(21);
  for (int i = 0; i < 16; ++i) {
    V2 c{rng.Range(70, 186), rng.Range(100, 228)};
    // Leaves the face free of stars. The sizes and angles are drawn after this test, so changing
    // the limits also changes the look of the stars that follow.
    if (c.y < 184 && std::fabs(c.x - 128) < 50) continue;
    Mark(layer, Star(c, 4, rng.Range(4, 7), 1.6f, rng.Range(0, 45)), b, kWhite, 3, 0.9f);
  }
  Gloss(layer, b, {96, 110}, {16, 22}, 35, 0.65f);
  Eyes(layer, {102, 144}, 15, {EyeKind::Star, Hsv(200, 0.8f, 0.95f)});
  CatMouth(layer, {128, 170}, 8);
  Blush(layer, {80, 166}, {11, 6});
  Blush(layer, {176, 166}, {11, 6});
  FillSolid(layer, Grow(Star({128, 104}, 4, 9, 3), 0.5f), Hsv(48, 0.7f, 1.0f));
  EtherealAura(im, layer, Hsv(295, 0.7f, 1.0f), Hsv(320, 0.3f, 1.0f));
  Motes(im, 101, 9, {128, 136}, 96, 118, base);
}

// Ethereal 2: the golden seraph: three pairs of wings, a halo with a crown of stars, a brow gem.
void Ethereal2(Img& im) {
  Col base = Hsv(40, 0.72f, 1.0f);
  Img layer(im.w, im.h);
  // Sun-like rays behind.
  for (int i = 0; i < 16; ++i) {
    float a = i * 22.5f + 11;
    FillOpt o;
    o.feather = 6;
    FillSolid(layer, Poly({V2{128, 126} + Polar(a - 5, 40), V2{128, 126} + Polar(a, i % 2 ? 104.0f : 124.0f), V2{128, 126} + Polar(a + 5, 40)}),
              WithA(Hsv(46, 0.55f, 1.0f), 0.4f), o);
  }
  Shape halo = Ring(Circle({128, 116}, 84), 6);
  FillSolid(layer, Grow(halo, 2), WithA(Hsv(44, 0.8f, 1.0f), 0.7f));
  Fill(layer, halo, Lit(Hsv(48, 0.7f, 1.0f), 4));
  // Three pairs of wings: high, middle, low.
  Ghost(layer, Both(FeatherFan({100, 128}, 206, 236, 4, 100, 12, 6)), Hsv(24, 0.6f, 1.0f), 10);
  Ghost(layer, Both(FeatherFan({100, 150}, 170, 200, 4, 98, 12, 5)), Hsv(46, 0.6f, 1.0f), 10);
  Ghost(layer, Both(FeatherFan({102, 170}, 140, 164, 3, 72, 11, 6)), Hsv(16, 0.55f, 1.0f), 10);
  Shape ear = Grow(Poly({{74, 110}, {78, 62}, {112, 94}}), 6);
  Shape head = Union(Blend(Ellipse({128, 146}, {64, 58}), Ellipse({128, 192}, {48, 34}), 20), Both(ear));
  Shape b = Blend(head, Tube({128, 200}, {126, 230}, {98, 238}, {80, 226}, 28, 4), 14);
  Ghost(layer, b, base, 50);
  Mark(layer, Ellipse({128, 156}, {40, 36}), b, Lighten(base, 0.75f), 30, 0.5f);
  Part(layer, Grow(Poly({{128, 98}, {138, 108}, {128, 120}, {118, 108}}), 2), Hsv(330, 0.75f, 1.0f), 8, 2.5f);
  Gloss(layer, b, {98, 112}, {14, 20}, 35, 0.7f);
  Eyes(layer, {104, 146}, 15, {EyeKind::Star, Hsv(200, 0.85f, 0.9f)});
  Smile(layer, {128, 170}, 9, 4);
  Blush(layer, {82, 166}, {10, 6});
  Blush(layer, {174, 166}, {10, 6});
  for (int i = 0; i < 5; ++i) {
    // Sets five stars on the upper half of the halo ring, using its centre (128, 116) and radius
    // 84. They stand at -150, -120, -90, -60 and -30 degrees, and the third, at the very top, is
    // the largest.
    V2 c = V2{128, 116} + Polar(-150.0f + i * 30, 84);
    Part(layer, Grow(Star(c, 5, i == 2 ? 17.0f : 12.0f, i == 2 ? 7.5f : 5.0f), 1), Hsv(48, 0.8f, 1.0f), 6, 2.4f);
  }
  EtherealAura(im, layer, Hsv(40, 0.85f, 1.0f), Hsv(50, 0.25f, 1.0f));
  Motes(im, 102, 10, {128, 136}, 100, 120, base);
}

// ============================================================================================
// [PROPS]
// ============================================================================================

// Wood: warm planks with grain lines running along x.
Paint Wood(Col base, float depth, uint32_t seed, float angle = 0) {
  Paint lit = Lit(base, depth, 0.25f);
  return [=](const Px& p) {
    // Turns the point back by the board's angle, so the grain follows the board and not the
    // canvas. Callers pass 90 for upright boards and -45 for the brace, which rises to the right.
    V2 q = Rot(p.q, -angle);
    // The noise changes more slowly along x than across, 0.02 against 0.09, so it stretches into
    // long waves. They bend the regular sine lines below into natural-looking grain.
    float n = Fbm(q.x * 0.02f, q.y * 0.09f, 64, seed, 3);
    float grain = 0.5f + 0.5f * std::sin(q.y * 0.55f + n * 9.0f);
    float knots = Smooth(0.72f, 0.8f, Fbm(q.x * 0.05f, q.y * 0.05f, 64, seed + 7, 2));
    Col c = lit(p);
    // The factors combine to between 0.68, in a knot on a dark line, and 1.06 on the lightest
    // grain.
    c = Scale(c, 0.86f + 0.2f * grain - 0.18f * knots);
    return c;
  };
}

void CrateWood(Img& im) {
  Col wood = Hsv(30, 0.72f, 0.86f);
  Col dark = Hsv(24, 0.75f, 0.55f);
  Shape outer = RBox({128, 128}, {112, 112}, 14);
  FillSolid(im, Grow(outer, 5), InkOf(wood));
  Fill(im, outer, Wood(dark, 10, 3));
  // Three planks inside the frame.
  for (int i = 0; i < 3; ++i) {
    // The planks are 50 units high and 56 apart, so a gap of 6 remains and the dark backing shows
    // through it.
    Shape plank = RBox({128, 72.0f + i * 56}, {86, 25}, 4);
    FillSolid(im, Grow(plank, 2.5f), WithA(InkOf(wood), 0.9f));
    Fill(im, plank, Wood(wood, 8, 10 + i));
  }
  // The diagonal brace.
  Shape brace = Inter(Capsule({44, 212}, {212, 44}, 20), RBox({128, 128}, {88, 88}, 4));
  FillSolid(im, Grow(brace, 2.5f), InkOf(wood));
  Fill(im, brace, Wood(Lighten(wood, 0.08f), 8, 20, -45));
  // Frame boards over the plank ends.
  for (int k = 0; k < 4; ++k) {
    bool horizontal = k < 2;
    V2 c = horizontal ? V2{128, k == 0 ? 28.0f : 228.0f} : V2{k == 2 ? 28.0f : 228.0f, 128};
    Shape board = RBox(c, horizontal ? V2{108, 17} : V2{17, 108}, 6);
    FillSolid(im, Grow(board, 2.5f), InkOf(wood));
    Fill(im, board, Wood(Lighten(wood, 0.12f), 10, 30 + k, horizontal ? 0 : 90));
  }
  // Nails at the corners.
  for (int k = 0; k < 4; ++k) {
    // The two bits of k choose the corner: the remainder picks left or right, the quotient top or
    // bottom. The metal crate and the card frame use the same scheme.
    V2 c{k % 2 ? 228.0f : 28.0f, k / 2 ? 228.0f : 28.0f};
    Part(im, Circle(c, 6), Hsv(220, 0.08f, 0.75f), 5, 2);
  }
  Gloss(im, outer, {60, 50}, {60, 18}, -20, 0.18f);
}

// Brushed steel: fine horizontal streaks over the lit surface.
Paint Steel(Col base, float depth, uint32_t seed) {
  Paint lit = Lit(base, depth, 0.7f);
  return [=](const Px& p) {
    // Stretches the noise into streaks by sampling it about thirty times more densely in y than in
    // x. The brightness varies from 0.92 to 1.04.
    float n = Noise(p.q.x * 0.04f, p.q.y * 1.3f, 256, seed);
    return Scale(lit(p), 0.92f + 0.12f * n);
  };
}

void CrateMetal(Img& im) {
  Col steel = Hsv(214, 0.28f, 0.78f);
  Col gold = Hsv(44, 0.85f, 1.0f);
  Shape outer = RBox({128, 128}, {112, 112}, 18);
  FillSolid(im, Grow(outer, 5), InkOf(steel));
  Fill(im, outer, Steel(steel, 18, 1));
  Shape inner = RBox({128, 128}, {80, 80}, 10);
  FillSolid(im, Grow(inner, 3), InkOf(steel));
  Fill(im, inner, Steel(Scale(steel, 0.8f), 6, 2));
  // Cross bars.
  for (int s = -1; s <= 1; s += 2) {
    Shape bar = Inter(Capsule({60, 128 - s * 68.0f}, {196, 128 + s * 68.0f}, 12), inner);
    FillSolid(im, Grow(bar, 2.5f), InkOf(steel));
    Fill(im, bar, Steel(Lighten(steel, 0.1f), 8, 3));
  }
  // Gold corners.
  for (int k = 0; k < 4; ++k) {
    float sx = k % 2 ? 1.0f : -1.0f, sy = k / 2 ? 1.0f : -1.0f;
    V2 c{128 + sx * 97, 128 + sy * 97};
    // Two bars form an L whose arms point towards the centre, thanks to the negated signs. The
    // intersection with the slightly shrunken crate rounds the outer corner to match.
    Shape corner = Inter(Union(RBox(c + V2{-sx * 22, 0}, {38, 13}, 5), RBox(c + V2{0, -sy * 22}, {13, 38}, 5)), Grow(outer, -1));
    Part(im, corner, gold, 10, 3);
    Part(im, Circle(c, 5), Lighten(gold, 0.3f), 4, 2);
  }
  // Rivets along the edges.
  for (int i = 0; i < 3; ++i) {
    float t = 104.0f + i * 24;
    for (V2 c : {V2{t, 30}, V2{t, 226}, V2{30, t}, V2{226, t}}) Part(im, Circle(c, 5), Lighten(steel, 0.2f), 4, 2);
  }
  // The star badge: higher stages inside.
  Shape plate = Circle({128, 128}, 34);
  Part(im, plate, gold, 26, 4);
  Part(im, Grow(Star({128, 130}, 5, 24, 11), 1.5f), Hsv(200, 0.85f, 1.0f), 10, 3);
  Gloss(im, outer, {64, 48}, {64, 16}, -20, 0.25f);
}

// Jagged plank fragments and metal shards flying out of a broken crate.
void WoodPiece(Img& im, int k) {
  Col wood = Hsv(30, 0.72f, 0.86f);
  Rng rng(40 + k);
  float len = 40 + k * 3, hw = 9 + (k % 2) * 3;
  std::vector<V2> v{{-len * 0.5f, -hw}, {len * 0.5f, -hw}};
  // Walks once around the plank: a straight upper edge, a broken right end, the lower edge and a
  // broken left end. The long sides stay straight, and the random shifts are mainly in x, so the
  // ends look snapped.
  for (int i = 0; i < 4; ++i) v.push_back({len * 0.5f + rng.Range(-6, 6), -hw + (2 * hw) * (i + 1) / 5});
  v.push_back({len * 0.5f - rng.Range(0, 8), hw});
  v.push_back({-len * 0.5f + rng.Range(0, 8), hw});
  for (int i = 0; i < 4; ++i) v.push_back({-len * 0.5f + rng.Range(-6, 6), hw - (2 * hw) * (i + 1) / 5});
  float ang = -30.0f + k * 25;
  // The outline is built around the origin, then turned and moved to the middle of the 64-pixel
  // canvas. The same angle goes to Wood, so the grain runs along the turned piece.
  for (V2& p : v) p = V2{32, 32} + Rot(p, ang);
  Shape piece = Grow(Poly(v), 1);
  FillSolid(im, Grow(piece, 2.5f), InkOf(wood));
  Fill(im, piece, Wood(k % 2 ? wood : Lighten(wood, 0.1f), 6, 50 + k, ang));
}
void MetalPiece(Img& im, int k) {
  Col steel = Hsv(214, 0.28f, 0.78f);
  Rng rng(60 + k);
  std::vector<V2> v;
  int n = 5 + k % 2;
  // Corners shift by at most 15 degrees, less than half of the 60 or 72 degrees between them, so
  // they keep their order and the outline cannot cross itself.
  for (int i = 0; i < n; ++i) v.push_back(V2{32, 32} + Polar(i * 360.0f / n + rng.Range(-15, 15), rng.Range(14, 24)));
  Shape piece = Grow(Poly(v), 1.5f);
  FillSolid(im, Grow(piece, 2.5f), InkOf(steel));
  // The last of the four shards is gold, like the corners of the whole crate.
  Fill(im, piece, Steel(k == 3 ? Hsv(44, 0.85f, 1.0f) : steel, 6, 70 + k));
  Part(im, Circle({32 + rng.Range(-4, 4), 32 + rng.Range(-4, 4)}, 3.5f), Lighten(steel, 0.25f), 3, 1.5f);
}
void Splinter(Img& im) {
  Col wood = Hsv(32, 0.6f, 0.95f);
  Shape sp = Poly({{6, 34}, {30, 26}, {58, 28}, {34, 36}});
  FillSolid(im, Grow(sp, 2), InkOf(wood));
  Fill(im, sp, Wood(wood, 3, 80));
}
void SparkleFx(Img& im) {
  FillOpt glow;
  // Props are drawn at scale 1, so a feather in pixels equals the same number of design units
  // here.
  glow.feather = 40;
  FillSolid(im, Circle({64, 64}, 18), WithA(Hsv(50, 0.3f, 1.0f), 0.6f), glow);
  Shape st = Star({64, 64}, 4, 60, 9, -90);
  FillOpt soft;
  soft.feather = 3;
  FillSolid(im, st, kWhite, soft);
  FillSolid(im, Star({64, 64}, 4, 30, 6, -45), WithA(kWhite, 0.8f), soft);
}
void Puff(Img& im) {
  const V2 lobes[] = {{64, 74}, {40, 70}, {88, 70}, {52, 50}, {78, 48}, {64, 40}};
  const float rs[] = {30, 22, 22, 22, 22, 18};
  std::vector<Shape> v;
  for (int i = 0; i < 6; ++i) v.push_back(Circle(lobes[i], rs[i]));
  // The lobes are joined before painting, so the light treats them as one cloud and no circle
  // shows its own soft edge inside.
  Shape cloud = Union(v);
  FillOpt o;
  o.feather = 6;
  Paint lit = Lit(Rgb(0xf4f1f8), 24, 0.2f);
  Fill(im, cloud, [=](const Px& p) { return WithA(lit(p), 0.92f); }, o);
}

// Each size is a fraction of r, so the flying coin and the smaller currency icon share one
// drawing.
void Coin(Img& im, V2 c, float r) {
  Col gold = Hsv(44, 0.85f, 1.0f);
  Shape disc = Circle(c, r);
  FillSolid(im, Grow(disc, r * 0.07f), InkOf(gold));
  Fill(im, disc, Lit(Scale(gold, 0.92f), r * 0.5f));
  Shape face = Circle(c, r * 0.76f);
  Fill(im, face, Lit(Hsv(48, 0.8f, 0.85f), r * 0.25f));
  FillSolid(im, Ring(face, r * 0.05f), WithA(InkOf(gold), 0.5f));
  Shape st = Grow(Star(c + V2{0, r * 0.04f}, 5, r * 0.5f, r * 0.22f), r * 0.04f);
  FillSolid(im, Grow(st, r * 0.03f), WithA(InkOf(gold), 0.7f));
  Fill(im, st, Lit(Hsv(50, 0.6f, 1.0f), r * 0.15f));
  Gloss(im, disc, c + V2{-r * 0.35f, -r * 0.45f}, {r * 0.32f, r * 0.16f}, -35, 0.6f);
}

void Dropping(Img& im) {
  Col brown = Hsv(24, 0.65f, 0.62f);
  SoftShadow(im, {64, 112}, 44, 7);
  Shape a = Ellipse({64, 96}, {48, 18});
  Shape b = Ellipse({64, 72}, {36, 16});
  Shape c = Ellipse({64, 52}, {24, 13});
  Shape tip = Cone({64, 46}, {74, 22}, 12, 3);
  // The tiers are painted from the bottom up, each overlapping the one below, and the top one is
  // blended with the curled tip.
  Part(im, a, brown, 16, 3.5f);
  Part(im, b, brown, 14, 3.5f);
  Part(im, Blend(c, tip, 6), brown, 12, 3.5f);
  Gloss(im, a, {44, 90}, {12, 5}, -10, 0.45f);
  Gloss(im, b, {50, 66}, {10, 4}, -10, 0.45f);
  Eyes(im, {52, 92}, 6, {EyeKind::Happy});
  Blush(im, {40, 100}, {7, 4});
  Blush(im, {88, 100}, {7, 4});
}

void Cookie(Img& im, V2 c, float r) {
  Col dough = Hsv(34, 0.62f, 0.9f);
  Col choc = Hsv(18, 0.7f, 0.32f);
  Shape bite = Union({Circle(c + V2{r * 0.95f, -r * 0.7f}, r * 0.3f), Circle(c + V2{r * 0.62f, -r * 0.98f}, r * 0.26f)});
  std::vector<Shape> lumps;
  for (int i = 0; i < 14; ++i) lumps.push_back(Circle(c + Polar(i * 360.0f / 14, r * 0.9f), r * 0.16f));
  // The lumps are blended in first and the bite is taken out afterwards, so the outer edge is soft
  // and wavy while the bite keeps a clean border.
  Shape cookie = Minus(Blend(Circle(c, r * 0.92f), Union(lumps), r * 0.1f), bite);
  FillSolid(im, Grow(cookie, r * 0.06f), InkOf(dough));
  Paint lit = Lit(dough, r * 0.4f, 0.2f);
  Fill(im, cookie, [=](const Px& p) {
    float n = Fbm(p.q.x * 0.15f, p.q.y * 0.15f, 64, 9, 3);
    return Scale(lit(p), 0.88f + 0.22f * n);
  });
  // A darker baked rim.
  FillOpt rim{r * 0.25f, &cookie, Mode::Over, 0.35f};
  FillSolid(im, Ring(cookie, r * 0.12f), Hsv(26, 0.7f, 0.6f), rim);
  Rng rng(33);
  for (int i = 0; i < 9; ++i) {
    // Every third chip lies near the centre, and the others lie in a ring at about 0.56 r. The
    // random shift is drawn before the next line puts the last chip exactly in the middle, so the
    // sequence of numbers does not depend on that exception.
    float a = i * 40.0f + rng.Range(-12, 12), d = (i % 3 == 0 ? 0.2f : 0.56f) * r + rng.Range(-0.06f, 0.06f) * r;
    if (i == 8) d = 0;
    V2 q = c + Polar(a, d);
    Shape chip = Ellipse(q, {r * rng.Range(0.1f, 0.14f), r * rng.Range(0.08f, 0.1f)}, rng.Range(0, 180));
    Fill(im, Grow(chip, r * 0.02f), Solid(WithA(Hsv(26, 0.7f, 0.5f), 0.7f)), {0, &cookie});
    Fill(im, chip, Lit(choc, r * 0.08f, 0.6f), {0, &cookie});
  }
  Gloss(im, cookie, c + V2{-r * 0.4f, -r * 0.45f}, {r * 0.3f, r * 0.14f}, -35, 0.3f);
}

void Magnet(Img& im) {
  Col red = Hsv(356, 0.85f, 0.92f);
  Col metal = Hsv(210, 0.1f, 0.92f);
  // Shrinks the drawing to 95 percent around (64, 64): the offset is 64 - 60.8 = 3.2. This leaves
  // room for the outline and the sparks at the poles.
  XfScope xf({{64 - 64 * 0.95f, 64 - 64 * 0.95f}, 0.95f});
  V2 c{64, 58};
  Shape u = Minus(Circle(c, 44), Circle(c, 20));
  // Removes the lower half of the ring and adds two straight legs. They are 24 units wide and
  // centred 32 from the middle, so they reach from 20 to 44 and continue the ring without a step.
  u = Union(Minus(u, RBox(c + V2{0, 30}, {50, 30}, 0)), Union(RBox(c + V2{-32, 34}, {12, 20}, 0), RBox(c + V2{32, 34}, {12, 20}, 0)));
  Shape ur = Grow(u, 1);
  Shape tips = Inter(ur, RBox(c + V2{0, 46}, {50, 10}, 0));
  // Body and tips are cut with the same box, so they share a border without overlapping, and the
  // thin line drawn next hides the seam.
  Shape body = Minus(ur, RBox(c + V2{0, 46}, {50, 10}, 0));
  FillSolid(im, Grow(ur, 3.5f), InkOf(red));
  Fill(im, body, Lit(red, 14));
  Fill(im, tips, Lit(metal, 8, 0.7f));
  FillSolid(im, Capsule(c + V2{-44, 36}, c + V2{44, 36}, 1.4f), WithA(InkOf(red), 0.8f), {0, &ur});
  Gloss(im, body, c + V2{-26, -26}, {8, 16}, 40, 0.5f);
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i)
      FillSolid(im, Capsule(c + V2{s * 32.0f + i * 9, 66}, c + V2{s * 32.0f + i * 12, 74}, 2), Hsv(50, 0.7f, 1.0f));
}

// Wide soft rays around the centre (turned behind the discovery card).
void GodRays(Img& im) {
  const V2 c{256, 256};
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      V2 d = V2{x + 0.5f, y + 0.5f} - c;
      // Scaled so that 1 is the distance to the middle of a canvas side. The fade reaches zero
      // there, and the picture can rotate without showing a straight edge.
      float r = Len(d) / 256.0f;
      float a = std::atan2(d.y, d.x);
      float rays = 0.5f + 0.5f * std::cos(a * 12);
      // The same wave moved by half a period, so the thinner and weaker beams fall exactly between
      // the twelve wide ones.
      float thin = 0.5f + 0.5f * std::cos(a * 12 + kPi);
      float beam = Smooth(0.35f, 0.9f, rays) + 0.45f * Smooth(0.75f, 1.0f, thin);
      float fade = (1 - Smooth(0.1f, 1.0f, r)) * Smooth(0.0f, 0.12f, r + 0.04f);
      float core = std::exp(-r * r * 40) * 0.6f;
      float alpha = Clamp01(beam * fade * 0.8f + core);
      Col col = MixC(Rgb(0xfffbe8), Rgb(0xffe9a8), Smooth(0, 1, r));
      // Pixels are written directly without Put, so the colour has to be multiplied by alpha here.
      im.At(x, y) = {col.r * alpha, col.g * alpha, col.b * alpha, alpha};
    }
}

// Tileable grass: periodic noise for the colour plus short blades, each drawn at its wrapped copies.
void GroundGrass(Img& im) {
  const int n = im.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      // The coordinate spans four cells over the picture and the period is also four, so the left
      // and right edges match, as do the top and bottom. Changing one of the two numbers alone
      // would leave a seam.
      float big = Fbm(u * 4, v * 4, 4, 11, 4);
      float fine = Noise(u * 64, v * 64, 64, 12);
      Col c = MixC(Hsv(96, 0.62f, 0.62f), Hsv(88, 0.66f, 0.82f), Smooth(0.3f, 0.75f, big));
      c = Scale(c, 0.92f + 0.14f * fine);
      im.At(x, y) = c;
    }
  Rng rng(13);
  for (int i = 0; i < 420; ++i) {
    V2 root{rng.Range(0, static_cast<float>(n)), rng.Range(0, static_cast<float>(n))};
    float len = rng.Range(8, 18), lean = rng.Range(-6, 6);
    float hue = rng.Range(84, 110), val = rng.Range(0.62f, 0.95f);
    Col c = Hsv(hue, 0.68f, val);
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        // Draws the blade again one picture width away in each direction. A blade that leaves on
        // one side then enters on the other. Its size and colour were drawn before these loops, so
        // all copies are alike.
        V2 r = root + V2{ox * static_cast<float>(n), oy * static_cast<float>(n)};
        // Skips copies that cannot reach the canvas. The margin of 30 is more than the longest
        // blade, 18 units.
        if (r.x < -30 || r.x > n + 30 || r.y < -30 || r.y > n + 30) continue;
        Shape blade = Tube(r, r + V2{lean * 0.2f, -len * 0.4f}, r + V2{lean * 0.7f, -len * 0.8f}, r + V2{lean, -len}, 1.8f, 0.3f, 4);
        FillSolid(im, blade, c);
      }
  }
  Rng flowers(14);
  for (int i = 0; i < 14; ++i) {
    V2 p{flowers.Range(0, static_cast<float>(n)), flowers.Range(0, static_cast<float>(n))};
    Col pc = i % 3 == 0 ? Hsv(52, 0.7f, 1.0f) : (i % 3 == 1 ? kWhite : Hsv(330, 0.45f, 1.0f));
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        V2 q = p + V2{ox * static_cast<float>(n), oy * static_cast<float>(n)};
        if (q.x < -10 || q.x > n + 10 || q.y < -10 || q.y > n + 10) continue;
        for (int k = 0; k < 5; ++k) FillSolid(im, Circle(q + Polar(k * 72.0f, 2.6f), 2.0f), pc);
        FillSolid(im, Circle(q, 1.4f), Hsv(40, 0.9f, 0.95f));
      }
  }
}

void ShadowBlob(Img& im) {
  FillOpt o;
  o.feather = 40;
  FillSolid(im, Ellipse({64, 32}, {52, 20}), WithA(Rgb(0x140c24), 0.6f), o);
}
void ParticleDot(Img& im) {
  FillOpt o;
  o.feather = 14;
  FillSolid(im, Circle({16, 16}, 9), kWhite, o);
}
void ParticleStar(Img& im) {
  FillOpt o;
  o.feather = 2;
  FillSolid(im, Grow(Star({32, 33}, 5, 26, 11), 2), kWhite, o);
}
void ParticleConfetti(Img& im) { FillSolid(im, RBox({16, 16}, {12, 6}, 2, 20), kWhite); }

// ============================================================================================
// [UI]
// ============================================================================================
// Icons sit on 128 × 128 canvases with a few pixels of margin; ink outlines like the creatures.

Shape Sector(V2 c, float r, float a0, float a1) {
  std::vector<V2> v{c};
  // Uses steps of about four degrees: 45 degrees give 11 steps. The fan starts at the centre, and
  // the outer edge is a row of short chords.
  int steps = std::max(2, static_cast<int>((a1 - a0) / 4));
  for (int i = 0; i <= steps; ++i) v.push_back(c + Polar(a0 + (a1 - a0) * i / steps, r));
  return Poly(v);
}

void IconCoin(Img& im) { Coin(im, {64, 64}, 52); }
void IconCookie(Img& im) { Cookie(im, {64, 66}, 54); }

void IconDiamond(Img& im) {
  Col gem = Hsv(192, 0.75f, 1.0f);
  std::vector<V2> out{{30, 26}, {98, 26}, {120, 50}, {64, 116}, {8, 50}};
  Shape d = Grow(Poly(out), 2);
  FillSolid(im, Grow(d, 4), InkOf(gem));
  Fill(im, d, Lit(gem, 14, 0.8f));
  // Facets: lighter table, darker pavilion sides.
  Fill(im, Poly({{30, 26}, {98, 26}, {84, 50}, {44, 50}}), Solid(WithA(Lighten(gem, 0.55f), 0.9f)));
  Fill(im, Poly({{8, 50}, {44, 50}, {64, 116}}), Solid(WithA(Scale(gem, 0.82f), 0.8f)));
  Fill(im, Poly({{84, 50}, {120, 50}, {64, 116}}), Solid(WithA(Scale(gem, 0.68f), 0.85f)));
  Fill(im, Poly({{44, 50}, {84, 50}, {64, 116}}), Solid(WithA(Lighten(gem, 0.15f), 0.6f)));
  for (auto [a, b] : std::vector<std::pair<V2, V2>>{{{8, 50}, {120, 50}}, {{44, 50}, {64, 116}}, {{84, 50}, {64, 116}},
                                                    {{30, 26}, {44, 50}}, {{98, 26}, {84, 50}}, {{64, 26}, {44, 50}}, {{64, 26}, {84, 50}}})
    FillSolid(im, Capsule(a, b, 1.1f), WithA(InkOf(gem), 0.45f), {0, &d});
  Sparkle(im, {36, 36}, 12);
}

void IconTicket(Img& im) {
  Col t = Hsv(18, 0.78f, 1.0f);
  const float ang = -14;
  V2 c{64, 66};
  Shape body = RBox(c, {56, 34}, 7, ang);
  // The half-round notches are placed with the same angle as the ticket, so they stay in the
  // middle of its short sides.
  body = Minus(body, Union({Circle(c + Rot({-56, 0}, ang), 10), Circle(c + Rot({56, 0}, ang), 10)}));
  FillSolid(im, Grow(body, 4), InkOf(t));
  Fill(im, body, Lit(t, 14));
  Shape inner = RBox(c, {38, 24}, 5, ang);
  FillSolid(im, Ring(inner, 2.4f), WithA(Lighten(t, 0.7f), 0.9f), {0, &body});
  for (int i = -3; i <= 3; ++i)
    FillSolid(im, Circle(c + Rot({i * 8.0f, 30}, ang), 1.6f), WithA(Lighten(t, 0.7f), 0.8f), {0, &body});
  Part(im, Grow(Star(c, 5, 17, 7, -90 + ang), 1), Hsv(50, 0.8f, 1.0f), 6, 2.5f);
  Gloss(im, body, c + V2{-26, -20}, {20, 6}, ang, 0.45f);
}

void IconSkipper(Img& im) {
  Col v = Hsv(265, 0.65f, 0.9f);
  Shape badge = Circle({64, 64}, 52);
  FillSolid(im, Grow(badge, 4), InkOf(v));
  Fill(im, badge, Lit(v, 30));
  FillSolid(im, Ring(Circle({64, 64}, 44), 3), WithA(Lighten(v, 0.5f), 0.7f));
  for (int i = 0; i < 2; ++i) {
    float x = 40.0f + i * 26;
    Shape tri = Grow(Poly({{x, 40}, {x + 28, 64}, {x, 88}}), 3);
    FillSolid(im, Grow(tri, 3), InkOf(v));
    Fill(im, tri, Lit(kWhite, 8, 0.2f));
  }
  Gloss(im, badge, {42, 34}, {20, 10}, -30, 0.4f);
}

void IconShop(Img& im) {
  Col bag = Hsv(335, 0.7f, 0.95f);
  Shape handle = Ring(Ellipse({64, 40}, {24, 26}), 7);
  // Cuts off the lower part of the ring and leaves an arch. The bag is drawn afterwards and covers
  // the cut ends.
  handle = Minus(handle, RBox({64, 70}, {40, 26}, 0));
  Part(im, handle, Hsv(45, 0.8f, 1.0f), 4, 3);
  Shape body = Grow(Poly({{26, 44}, {102, 44}, {112, 114}, {16, 114}}), 4);
  Part(im, body, bag, 18);
  Shape flap = Inter(body, RBox({64, 46}, {60, 8}, 0));
  Fill(im, flap, Lit(Scale(bag, 0.8f), 6));
  Part(im, Grow(Star({64, 82}, 5, 20, 9), 1.5f), Hsv(50, 0.8f, 1.0f), 8, 3);
  Gloss(im, body, {34, 66}, {6, 18}, 10, 0.45f);
}

void IconUpgrades(Img& im) {
  Col g = Hsv(120, 0.72f, 0.82f);
  Shape arrow = Grow(Poly({{64, 10}, {112, 60}, {84, 60}, {84, 112}, {44, 112}, {44, 60}, {16, 60}}), 4);
  Part(im, arrow, g, 20, 4.5f);
  Mark(im, Capsule({52, 70}, {52, 104}, 3), arrow, Lighten(g, 0.5f), 4, 0.7f);
  Gloss(im, arrow, {52, 40}, {10, 14}, 40, 0.5f);
  Sparkle(im, {108, 94}, 12, Hsv(50, 0.6f, 1.0f));
  Sparkle(im, {20, 96}, 8, Hsv(50, 0.6f, 1.0f));
}

void IconAchievements(Img& im) {
  Col gold = Hsv(44, 0.85f, 1.0f);
  for (int s = -1; s <= 1; s += 2) Part(im, Ring(Circle({64 + s * 38.0f, 44}, 15), 7), Scale(gold, 0.9f), 4, 3);
  // The cup is the part of a circle that lies below y = 14. Blending a flat bar into the top gives
  // it a lip.
  Shape cup = Inter(Circle({64, 22}, 48), RBox({64, 50}, {60, 36}, 0));
  cup = Blend(cup, RBox({64, 20}, {40, 8}, 4), 4);
  Part(im, Cone({64, 70}, {64, 92}, 8, 13), Scale(gold, 0.85f), 6, 3.5f);
  Part(im, RBox({64, 104}, {32, 12}, 5), Hsv(20, 0.6f, 0.6f), 8, 3.5f);
  Part(im, RBox({64, 104}, {16, 4}, 2), Lighten(gold, 0.2f), 3, 1.5f);
  Part(im, cup, gold, 24, 4);
  Part(im, Grow(Star({64, 42}, 5, 16, 7), 1), Lighten(gold, 0.5f), 6, 2.5f);
  Gloss(im, cup, {40, 30}, {8, 16}, 15, 0.5f);
}

void IconSettings(Img& im) {
  Col g = Hsv(210, 0.35f, 0.8f);
  std::vector<Shape> teeth{Circle({64, 64}, 40)};
  for (int i = 0; i < 8; ++i) teeth.push_back(RBox(V2{64, 64} + Polar(i * 45.0f, 44), {12, 11}, 4, i * 45.0f));
  // The hole is removed after the teeth have been joined, so it goes through the finished gear and
  // gets its own outline from Part.
  Shape gear = Minus(Union(teeth), Circle({64, 64}, 17));
  Part(im, gear, g, 16, 4.5f);
  Fill(im, Ring(Circle({64, 64}, 26), 4), Solid(WithA(Scale(g, 0.75f), 0.8f)));
  Gloss(im, gear, {44, 38}, {16, 8}, -30, 0.45f);
}

void IconRoulette(Img& im) {
  V2 c{64, 68};
  Shape wheel = Circle(c, 50);
  Part(im, wheel, Hsv(44, 0.85f, 1.0f), 12, 4);
  const float hues[] = {0, 48, 120, 200, 280, 330, 24, 170};
  for (int i = 0; i < 8; ++i) {
    // The sector reaches to 48 and is trimmed to a true circle of 42, so its straight chords do
    // not show along the rim.
    Shape seg = Inter(Sector(c, 48, -90 + i * 45.0f, -90 + (i + 1) * 45.0f), Circle(c, 42));
    Fill(im, seg, Lit(Hsv(hues[i], 0.72f, 0.98f), 30, 0.3f));
  }
  for (int i = 0; i < 8; ++i) FillSolid(im, Capsule(c, c + Polar(-90 + i * 45.0f, 42), 1.4f), WithA(kWhite, 0.9f));
  // Starts half a segment further, at -67.5 degrees, which places a dot over the middle of each
  // field.
  for (int i = 0; i < 8; ++i) FillSolid(im, Circle(c + Polar(-67.5f + i * 45.0f, 46), 2.2f), kWhite);
  Part(im, Circle(c, 10), Hsv(44, 0.85f, 1.0f), 6, 3);
  Part(im, Grow(Poly({{54, 6}, {74, 6}, {64, 28}}), 2), Hsv(356, 0.85f, 0.95f), 6, 3);
  Gloss(im, wheel, c + V2{-22, -24}, {18, 8}, -40, 0.35f);
}

void IconCustomization(Img& im) {
  Col wood = Hsv(34, 0.5f, 0.96f);
  Shape pal = Minus(Ellipse({60, 66}, {52, 44}, -10), Union(Circle({78, 92}, 11), Ellipse({106, 96}, {22, 14})));
  Part(im, pal, wood, 20, 4);
  const V2 dots[] = {{32, 60}, {46, 40}, {70, 36}, {92, 50}, {46, 84}};
  const float hues[] = {0, 48, 120, 205, 290};
  for (int i = 0; i < 5; ++i) Part(im, Circle(dots[i], 9), Hsv(hues[i], 0.8f, 0.98f), 7, 2.5f);
  Part(im, Cone({118, 14}, {82, 70}, 4, 6), Hsv(20, 0.6f, 0.7f), 3, 3);
  Part(im, Cone({86, 64}, {74, 84}, 7, 3), Hsv(320, 0.8f, 0.95f), 4, 3);
}

void IconClose(Img& im) {
  Col red = Hsv(356, 0.8f, 0.92f);
  Shape disc = Circle({64, 64}, 52);
  Part(im, disc, red, 30, 4.5f);
  Shape x = Union(Capsule({44, 44}, {84, 84}, 9), Capsule({84, 44}, {44, 84}, 9));
  FillSolid(im, Grow(x, 3), InkOf(red));
  Fill(im, x, Lit(kWhite, 8, 0.1f));
  Gloss(im, disc, {44, 36}, {18, 9}, -30, 0.45f);
}

void IconArrow(Img& im, bool right) {
  Col y = Hsv(44, 0.85f, 1.0f);
  // The points describe the arrow facing left, and the right one is mirrored about the middle of
  // the 128-pixel icon. That reverses the order of the points, which Poly accepts.
  std::vector<V2> v{{14, 64}, {62, 16}, {62, 44}, {112, 44}, {112, 84}, {62, 84}, {62, 112}};
  if (right)
    for (V2& p : v) p = MirrorX(p, 64);
  Shape a = Grow(Poly(v), 5);
  Part(im, a, y, 18, 4.5f);
  Gloss(im, a, {right ? 60.0f : 68.0f, 52}, {26, 6}, 0, 0.45f);
}

void IconVideoAd(Img& im) {
  Col b = Hsv(205, 0.75f, 0.92f);
  Shape screen = RBox({64, 62}, {54, 42}, 14);
  Part(im, screen, b, 16, 4.5f);
  Part(im, RBox({64, 112}, {26, 5}, 3), Scale(b, 0.7f), 4, 3);
  Shape tri = Grow(Poly({{52, 40}, {86, 62}, {52, 84}}), 4);
  FillSolid(im, Grow(tri, 3), InkOf(b));
  Fill(im, tri, Lit(kWhite, 8, 0.1f));
  Gloss(im, screen, {34, 34}, {16, 7}, -20, 0.4f);
}

void IconLock(Img& im) {
  Col gold = Hsv(44, 0.8f, 1.0f);
  Col metal = Hsv(215, 0.15f, 0.8f);
  Shape shackle = Minus(Ring(Ellipse({64, 48}, {28, 32}), 11), RBox({64, 84}, {50, 20}, 0));
  // The capsules lengthen the legs of the arch to y = 72. The body starts at 52 and is painted
  // later, so it hides their lower ends.
  shackle = Union(shackle, Union(Capsule({36, 50}, {36, 72}, 5.5f), Capsule({92, 50}, {92, 72}, 5.5f)));
  Part(im, shackle, metal, 6, 4);
  Shape body = RBox({64, 86}, {46, 34}, 10);
  Part(im, body, gold, 18, 4.5f);
  Shape hole = Union(Circle({64, 80}, 8), Cone({64, 82}, {64, 102}, 5, 4));
  FillSolid(im, hole, InkOf(gold));
  Gloss(im, body, {36, 66}, {16, 7}, -10, 0.45f);
}

void IconCheck(Img& im) {
  Col g = Hsv(125, 0.75f, 0.82f);
  Shape check = Union(Capsule({20, 66}, {50, 96}, 12), Capsule({50, 96}, {108, 32}, 12));
  Part(im, check, g, 10, 4.5f);
  Gloss(im, check, {78, 56}, {22, 5}, -48, 0.5f);
}

// --- 9-slice backgrounds ---
void Panel(Img& im) {
  Col face = Hsv(38, 0.1f, 1.0f);
  Col rim = Hsv(268, 0.45f, 0.62f);
  // The corners must fit inside the 40-pixel border that the registry states for slicing: the box
  // starts at 6 and its arcs end at 36, and on the far lower side they begin at 88, which is 128 -
  // 40. A larger radius would be distorted when the panel is stretched.
  Shape outer = RBox({64, 62}, {58, 56}, 30);
  SoftShadow(im, {64, 70}, 58, 54, 0.25f);
  FillSolid(im, Grow(outer, 2), InkOf(rim));
  Fill(im, outer, Lit(rim, 10, 0.3f));
  Shape inner = RBox({64, 62}, {48, 46}, 22);
  FillSolid(im, Grow(inner, 1.5f), WithA(InkOf(rim), 0.8f));
  Fill(im, inner, LinearY(Lighten(face, 0.4f), Hsv(36, 0.14f, 0.96f), 16, 108));
}
void PanelInner(Img& im) {
  // The box starts at 4 with a radius of 20, so the rounding ends exactly at the stated border of
  // 24 pixels.
  Shape s = RBox({64, 64}, {60, 60}, 20);
  Fill(im, s, LinearY(Hsv(34, 0.18f, 0.9f), Hsv(34, 0.12f, 0.95f), 4, 124));
  FillOpt o{6, &s, Mode::Over, 1};
  FillSolid(im, Ring(s, 8), WithA(Hsv(30, 0.4f, 0.5f), 0.25f), o);
}
void Button(Img& im, Col c) {
  Shape base = RBox({64, 44}, {60, 34}, 22);
  // The top face is shorter and ends 8 units above the base, so the darker base shows as a thick
  // lower lip. The arcs end at x = 26, inside the 32-pixel slicing border.
  Shape top = RBox({64, 38}, {60, 32}, 22);
  FillSolid(im, Grow(base, 3), InkOf(c));
  Fill(im, base, Solid(Scale(c, 0.7f)));
  Fill(im, top, Lit(c, 14, 0.35f));
  FillOpt o;
  o.clip = &top;
  o.feather = 3;
  FillSolid(im, RBox({64, 22}, {50, 10}, 10), WithA(kWhite, 0.32f), o);
}
void BarBack(Img& im) {
  // Begins at x = 2 with a radius of 16, so the round end takes up exactly the 18-pixel border.
  // BarFill begins at 4 with a radius of 14 and ends at the same place.
  Shape s = RBox({64, 20}, {62, 17}, 16);
  FillSolid(im, Grow(s, 1.5f), Hsv(268, 0.4f, 0.25f));
  Fill(im, s, LinearY(Hsv(268, 0.3f, 0.28f), Hsv(268, 0.25f, 0.45f), 4, 36));
}
void BarFill(Img& im) {
  Col c = Hsv(96, 0.72f, 0.9f);
  Shape s = RBox({64, 20}, {60, 14}, 14);
  Fill(im, s, Lit(c, 10, 0.3f));
  FillOpt o;
  o.clip = &s;
  o.feather = 2;
  FillSolid(im, RBox({64, 12}, {52, 4}, 4), WithA(kWhite, 0.45f), o);
}

// The discovery card: a golden frame around a soft spotlight and a name plate.
void CardFrame(Img& im) {
  Col gold = Hsv(44, 0.85f, 1.0f);
  V2 c{192, 256};
  Shape outer = RBox(c, {180, 244}, 32);
  FillSolid(im, Grow(outer, 3), InkOf(gold));
  Fill(im, outer, Lit(gold, 16, 0.6f));
  Shape inner = RBox(c, {158, 222}, 22);
  FillSolid(im, Grow(inner, 3), InkOf(gold));
  Field inf = inner.f;
  Fill(im, inner, [=](const Px& p) {
    // The spotlight is centred at (192, 210), the place where the registry says the creature
    // stands. The rays below start from the same point.
    float r = Len(p.q - V2{192, 210}) / 220.0f;
    return MixC(Hsv(200, 0.25f, 1.0f), Hsv(262, 0.6f, 0.72f), Smooth(0.0f, 1.0f, r));
  });
  // Faint rays inside the window.
  for (int i = 0; i < 12; ++i) {
    FillOpt o{8, &inner, Mode::Over, 0.16f};
    float a = i * 30.0f;
    FillSolid(im, Poly({V2{192, 210} + Polar(a - 5, 10), V2{192, 210} + Polar(a, 320), V2{192, 210} + Polar(a + 5, 10)}), kWhite, o);
  }
  // Corner gems and the name plate.
  for (int k = 0; k < 4; ++k) {
    V2 g{k % 2 ? 352.0f : 32.0f, k / 2 ? 480.0f : 32.0f};
    Part(im, Grow(Star(g, 4, 18, 8, -90), 2), Lighten(gold, 0.3f), 8, 3);
    Part(im, Circle(g, 7), Hsv(330, 0.8f, 0.95f), 5, 2);
  }
  // Its centre (192, 420) is repeated in the registry text and in the ring below, so all three
  // have to change together.
  Shape plate = RBox({192, 420}, {140, 40}, 18);
  Part(im, plate, Hsv(268, 0.6f, 0.7f), 16, 4);
  FillSolid(im, Ring(RBox({192, 420}, {130, 31}, 12), 2.5f), WithA(Lighten(gold, 0.2f), 0.9f));
  Gloss(im, Minus(outer, inner), {80, 22}, {70, 8}, -3, 0.45f);
}
void CardBack(Img& im) {
  Col back = Hsv(262, 0.62f, 0.72f);
  Col gold = Hsv(44, 0.85f, 1.0f);
  V2 c{192, 256};
  Shape outer = RBox(c, {180, 244}, 32);
  FillSolid(im, Grow(outer, 3), InkOf(gold));
  Fill(im, outer, Lit(gold, 16, 0.6f));
  Shape inner = RBox(c, {158, 222}, 22);
  FillSolid(im, Grow(inner, 3), InkOf(gold));
  Fill(im, inner, Lit(back, 60, 0.2f));
  Rng rng(77);
  for (int i = 0; i < 40; ++i) {
    V2 p{rng.Range(40, 344), rng.Range(40, 472)};
    FillSolid(im, Star(p, 4, rng.Range(3, 8), 1.4f, rng.Range(0, 45)), WithA(kWhite, rng.Range(0.3f, 0.8f)), {0, &inner});
  }
  Shape q = Union(Minus(Minus(Ring(Circle({192, 210}, 52), 30), RBox({150, 250}, {44, 40}, 0)), Circle({-999, 0}, 1)),
                  Capsule({192, 262}, {192, 292}, 15));
  // The dot joins the shape before painting, so the whole sign gets its outline and light in one
  // call.
  q = Union(q, Circle({192, 342}, 18));
  Part(im, q, gold, 12, 5);
  Gloss(im, Minus(outer, inner), {80, 22}, {70, 8}, -3, 0.45f);
}
// ============================================================================================
// [MAIN]
// ============================================================================================
namespace {

// One picture to be written. The width and height go into the README and are compared with the
// image that make returns.
struct Asset {
  std::string file;
  int w, h;
  std::string use;
  // Called after the registry is complete, so the functions stored here hold their own copies of
  // what they need.
  std::function<Img()> make;
};

// Runs from 0.56 for stage 0 to exactly 1 for stage 17, the last one. The divisor has to follow if
// stages are added, or later creatures would outgrow the canvas.
float StageScale(int k) { return 0.56f + 0.44f * static_cast<float>(k) / 17.0f; }

Img CreatureCanvas(void (*draw)(Img&), float scale) {
  Img im(256, 256);
  // The offset keeps the foot point (128, 240) in place at any scale. For 0.56 it is (56.32,
  // 105.6), and 105.6 + 240 * 0.56 = 240 again, so the stages stand on the same line and grow
  // upwards.
  XfScope xf({{128 - 128 * scale, 240 - 240 * scale}, scale});
  g_ink = 3.4f;
  draw(im);
  return im;
}

Img EtherealCanvas(void (*draw)(Img&), float scale) {
  Img im(256, 256);
  // Scales around the centre of the canvas instead of the feet, because these creatures float and
  // their glow needs room on each side.
  XfScope xf({{128 - 128 * scale, 128 - 128 * scale}, scale});
  g_ink = 2.6f;
  draw(im);
  return im;
}

std::vector<Asset> Registry() {
  std::vector<Asset> a;
  using Draw = void (*)(Img&);
  // The position in this list is the stage number. It decides the file name and the size, so
  // reordering the entries renames the pictures.
  const std::vector<std::pair<Draw, std::string>> stages = {
      {Pux00, "mint drop with a sprout"},
      {Pux01, "yellow puff chick"},
      {Pux02, "pink long-eared bunny"},
      {Pux03, "sky-blue kitten"},
      {Pux04, "orange fox"},
      {Pux05, "violet bat pup"},
      {Pux06, "green frog"},
      {Pux07, "red spotted ladybird"},
      {Pux08, "cobalt penguin with a scarf"},
      {Pux09, "magenta baby dragon"},
      {Pux10, "aqua axolotl"},
      {Pux11, "golden lion cub"},
      {Pux12, "indigo owl"},
      {Pux13, "lilac unicorn with a rainbow mane"},
      {Pux14, "emerald winged dragon"},
      {Pux15, "teal crowned whale"},
      {Pux16, "crimson phoenix"},
      {Pux17, "violet king with crown, cape and golden wings"},
  };
  for (size_t k = 0; k < stages.size(); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "pux_%02zu.png", k);
    Draw d = stages[k].first;
    float s = StageScale(static_cast<int>(k));
    // Pointer and scale are captured by value. The list of stages is local and no longer exists
    // when main calls the function.
    a.push_back({name, 256, 256, "Pux stage " + std::to_string(k) + ": " + stages[k].second,
                 [d, s] { return CreatureCanvas(d, s); }});
  }
  const std::vector<std::pair<Draw, std::string>> ethereal = {
      {Ethereal0, "cyan flame wisp"},
      {Ethereal1, "rose celestial cat with a halo"},
      {Ethereal2, "golden seraph with three pairs of wings"},
  };
  for (size_t k = 0; k < ethereal.size(); ++k) {
    Draw d = ethereal[k].first;
    // Gives 0.86, 0.91 and 0.96, which leaves a margin for the halo even on the largest.
    float s = 0.86f + 0.05f * k;
    a.push_back({"ethereal_" + std::to_string(k) + ".png", 256, 256,
                 "Ethereal stage " + std::to_string(k) + ": " + ethereal[k].second + " (glowing, translucent)",
                 [d, s] { return EtherealCanvas(d, s); }});
  }
  auto add = [&a](std::string file, int w, int h, std::string use, std::function<void(Img&)> draw) {
    // Wraps a plain drawing function so that it starts with an empty canvas, the identity
    // transform and the standard outline. Without the last two, a picture would depend on what was
    // drawn before it.
    a.push_back({std::move(file), w, h, std::move(use), [w, h, draw] {
                   Img im(w, h);
                   XfScope xf({{0, 0}, 1});
                   g_ink = 3.4f;
                   draw(im);
                   return im;
                 }});
  };
  // Props.
  add("crate_wood.png", 256, 256, "wooden crate that falls onto an area", CrateWood);
  add("crate_metal.png", 256, 256, "metal crate (lootbox of higher stages)", CrateMetal);
  for (int k = 0; k < 4; ++k)
    add("crate_wood_piece_" + std::to_string(k) + ".png", 64, 64, "broken wooden crate: flying plank piece", [k](Img& im) { WoodPiece(im, k); });
  for (int k = 0; k < 4; ++k)
    add("crate_metal_piece_" + std::to_string(k) + ".png", 64, 64, "broken metal crate: flying shard", [k](Img& im) { MetalPiece(im, k); });
  add("splinter.png", 64, 64, "wood splinter particle of a breaking crate", Splinter);
  add("sparkle.png", 128, 128, "four-point sparkle flash (break, reveal, merge)", SparkleFx);
  add("puff.png", 128, 128, "white smoke puff (break, merge, arrival)", Puff);
  add("coin.png", 128, 128, "gold coin (produced coins, flying coins)", [](Img& im) { Coin(im, {64, 64}, 54); });
  add("dropping.png", 128, 128, "the cute dropping a Pux leaves when it produces coins", Dropping);
  add("cookie.png", 128, 128, "cookie power item", [](Img& im) { Cookie(im, {64, 66}, 56); });
  add("magnet.png", 128, 128, "magnet power item", Magnet);
  add("god_rays.png", 512, 512, "wide radial rays behind the discovery card (rotated)", GodRays);
  add("ground_grass.png", 256, 256, "tileable grass texture of the area ground plane", GroundGrass);
  add("shadow.png", 128, 64, "soft shadow blob under Puxes and crates", ShadowBlob);
  add("particle_dot.png", 32, 32, "soft white particle dot (tinted by the particle system)", ParticleDot);
  add("particle_star.png", 64, 64, "white star particle (tinted)", ParticleStar);
  add("particle_confetti.png", 32, 32, "white confetti strip particle (tinted)", ParticleConfetti);
  // Interface.
  add("icon_coin.png", 128, 128, "currency icon: coins", IconCoin);
  add("icon_diamond.png", 128, 128, "currency icon: diamonds", IconDiamond);
  add("icon_ticket.png", 128, 128, "currency icon: tickets", IconTicket);
  add("icon_cookie.png", 128, 128, "currency icon: cookies", IconCookie);
  add("icon_skipper.png", 128, 128, "currency icon: skippers (skip an ad)", IconSkipper);
  add("icon_shop.png", 128, 128, "button icon: shop", IconShop);
  add("icon_upgrades.png", 128, 128, "button icon: upgrades", IconUpgrades);
  add("icon_achievements.png", 128, 128, "button icon: achievements", IconAchievements);
  add("icon_settings.png", 128, 128, "button icon: settings", IconSettings);
  add("icon_roulette.png", 128, 128, "button icon: daily reward wheel", IconRoulette);
  add("icon_customization.png", 128, 128, "button icon: customization", IconCustomization);
  add("icon_close.png", 128, 128, "button icon: close a window", IconClose);
  add("icon_arrow_left.png", 128, 128, "button icon: previous / left", [](Img& im) { IconArrow(im, false); });
  add("icon_arrow_right.png", 128, 128, "button icon: next / right", [](Img& im) { IconArrow(im, true); });
  add("icon_video_ad.png", 128, 128, "button icon: watch a video ad (play)", IconVideoAd);
  add("icon_lock.png", 128, 128, "locked item / area", IconLock);
  add("icon_check.png", 128, 128, "done / claimed / confirm", IconCheck);
  add("panel.png", 128, 128, "window background; 9-slice border 40 px on every side", Panel);
  add("panel_inner.png", 128, 128, "inset area inside a window (lists, rows); 9-slice border 24 px", PanelInner);
  const std::vector<std::pair<std::string, Col>> buttons = {
      {"green", Hsv(110, 0.72f, 0.85f)}, {"blue", Hsv(205, 0.75f, 0.92f)}, {"orange", Hsv(32, 0.85f, 1.0f)},
      {"red", Hsv(356, 0.78f, 0.92f)}, {"purple", Hsv(272, 0.6f, 0.85f)}, {"grey", Hsv(220, 0.1f, 0.72f)}};
  for (const auto& [name, col] : buttons) {
    // A structured binding cannot be captured by a lambda in C++17, so the colour is copied into
    // an ordinary variable first.
    Col c = col;
    add("button_" + name + ".png", 128, 88,
        "button background (" + name + (name == "grey" ? ", disabled" : "") + "); 9-slice border 32 px on every side",
        [c](Img& im) { Button(im, c); });
  }
  add("progress_bar_bg.png", 128, 40, "progress bar background; 9-slice border 18 px on every side", BarBack);
  add("progress_bar_fill.png", 128, 40, "progress bar fill (same inset as the background); 9-slice border 18 px", BarFill);
  add("card_frame.png", 384, 512, "discovery card: frame, spotlight window (Pux at about 192,210) and name plate (about 192,420)", CardFrame);
  add("card_back.png", 384, 512, "discovery card still hidden (back side)", CardBack);
  return a;
}

// The creatures side by side on a soft backdrop, for reviewing them together.
Img ContactSheet(const std::vector<const Img*>& tiles, int cols) {
  // Rounds up, so a last row that is not full still gets space: 21 tiles in 6 columns give 26 / 6
  // = 4 rows.
  int rows = static_cast<int>((tiles.size() + cols - 1) / cols);
  Img sheet(cols * 256, rows * 256);
  for (int y = 0; y < sheet.h; ++y)
    for (int x = 0; x < sheet.w; ++x) {
      bool odd = ((x / 256) + (y / 256)) % 2;
      Col c = MixC(Rgb(odd ? 0xcfe9c4 : 0xdcefd2), Rgb(odd ? 0x9fd08f : 0xb2dba3), (y % 256) / 255.0f);
      sheet.At(x, y) = c;
    }
  for (size_t i = 0; i < tiles.size(); ++i) {
    int ox = static_cast<int>(i % cols) * 256, oy = static_cast<int>(i / cols) * 256;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const Col& s = tiles[i]->At(x, y);
        Col& d = sheet.At(ox + x, oy + y);
        // The tile is premultiplied and the backdrop opaque, so the result is opaque too. Tiles
        // have to be 256 by 256, since that size is fixed in the loops.
        d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), 1};
      }
  }
  return sheet;
}

// Any pictures, each scaled down to fit a 256 cell, for reviewing the props and icons together.
Img FitSheet(const std::vector<const Img*>& tiles, int cols) {
  std::vector<Img> fitted;
  for (const Img* t : tiles) {
    Img cell(256, 256);
    int m = std::max(t->w, t->h);
    // Uses a whole-number divisor that brings the longer side to 240 or less: 128 stays as it is,
    // 256 is halved to 128, and 512 is divided by 3 to give 170. Small pictures are not enlarged.
    int scale = m > 240 ? (m + 239) / 240 : 1;
    int ow = t->w / scale, oh = t->h / scale;
    int ox = (256 - ow) / 2, oy = (256 - oh) / 2;
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x) {
        Col acc{0, 0, 0, 0};
        for (int j = 0; j < scale; ++j)
          for (int i = 0; i < scale; ++i) {
            const Col& c = t->At(x * scale + i, y * scale + j);
            acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b, acc.a + c.a};
          }
        float k = 1.0f / (scale * scale);
        // Averages a square block of pixels. Because the values are premultiplied, transparent
        // neighbours do not darken the edges.
        cell.At(ox + x, oy + y) = {acc.r * k, acc.g * k, acc.b * k, acc.a * k};
      }
    fitted.push_back(std::move(cell));
  }
  std::vector<const Img*> ptrs;
  // The pointers are collected after the vector is full. Taken earlier, they could be left
  // dangling when push_back moves the images.
  for (const Img& f : fitted) ptrs.push_back(&f);
  return ContactSheet(ptrs, cols);
}

bool WriteReadme(const std::vector<Asset>& assets, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fputs(
      "# Sprites\n\n"
      "Drawn by `tools/gen_sprites.cpp` (run `build/debug/gen_sprites`; it rewrites this folder and this\n"
      "file, byte for byte the same on every run). Any file can be replaced by hand-made art of the same\n"
      "size and name; keep the transparent background.\n\n"
      "Conventions:\n"
      "- Light comes from the top-left; outlines are a dark shade of each part's own colour.\n"
      "- Creatures: 256 x 256 canvases, transparent, feet near the bottom centre (about y = 236); the\n"
      "  drawn creature grows with the stage, so later stages look bigger at the same sprite size.\n"
      "  Ethereal stages are centred and carry their own glow. Bodies use saturated colours and the eye\n"
      "  highlights are white, so the renderer's hue shift (`_PuxColor`) and gold skin (`_GoldSkin`)\n"
      "  recolour them well.\n"
      "- Particles and effects that the particle system tints are white.\n"
      "- 9-slice pictures name their border in the table: the corners of that size stay unscaled.\n"
      "- `docs/_contact_sheet.png` (all creatures) and `docs/_contact_sheet_props.png` (everything\n"
      "  else) are only for reviewing and are not shipped with the game. `gen_sprites --review DIR` also writes\n"
      "  DIR/variants.png: every creature hue-shifted and in a gold look, to check new palettes.\n\n"
      "| File | Size | Use |\n|---|---|---|\n",
      f);
  for (const Asset& a : assets) std::fprintf(f, "| %s | %dx%d | %s |\n", a.file.c_str(), a.w, a.h, a.use.c_str());
  // Writes are buffered, so a full disk may not show up until the file is closed. That is why the
  // result of fclose decides.
  return std::fclose(f) == 0;
}

// For reviewing only: how a picture might look after a hue shift or a gold recolour.
Img Recoloured(const Img& src, float hueShift, bool gold) {
  Img out = src;
  for (Col& c : out.px) {
    if (c.a <= 0) continue;
    // Hue and brightness have to be judged on the straight colour, so alpha is divided out here
    // and multiplied back in at the end. Empty pixels were skipped above, which avoids dividing by
    // zero.
    Col s{c.r / c.a, c.g / c.a, c.b / c.a, 1};
    Col r;
    if (gold) {
      float l = 0.3f * s.r + 0.59f * s.g + 0.11f * s.b;
      // Maps brightness onto a ramp from dark brown through gold at 0.55 to pale yellow, so
      // shading survives while the original hue is dropped.
      r = l < 0.55f ? MixC(Rgb(0x3a2200), Rgb(0xe0a526), l / 0.55f) : MixC(Rgb(0xe0a526), Rgb(0xfff6d0), (l - 0.55f) / 0.45f);
    } else {
      float h, sat, v;
      ToHsv(s, h, sat, v);
      // The shift is counted in full turns: 0.33 adds 118.8 degrees, and Hsv wraps the result.
      r = Hsv(h + hueShift * 360, sat, v);
    }
    c = {r.r * c.a, r.g * c.a, r.b * c.a, c.a};
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // gen_sprites [output-dir] [--review dir]: the review folder gets hue-shifted and gold sheets.
  std::string out = std::string(PUX_SOURCE_DIR) + "/assets/sprites", review, sheets = PUX_SOURCE_DIR "/docs";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--review" && i + 1 < argc) {
      review = argv[++i];
    } else {
      // A plain argument redirects both the sprites and the contact sheets to that folder. If
      // several are given, the last one counts.
      out = sheets = arg;
    }
  }
  // No subsystem is requested, so the tool needs no window or display. SDL is used here for
  // surfaces and for writing PNG files.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "gen_sprites: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  // Errors are counted and the run continues, so one bad file does not keep the others from being
  // written. The count decides the exit code at the end.
  int failures = 0;
  std::vector<Img> creatures, others;
  const std::vector<Asset> assets = Registry();
  for (const Asset& a : assets) {
    Img im = a.make();
    // With a start position of 0, rfind tests whether the name begins with the prefix. The result
    // sorts the picture into one of the two contact sheets.
    bool creature = a.file.rfind("pux_", 0) == 0 || a.file.rfind("ethereal_", 0) == 0;
    (creature ? creatures : others).push_back(im);
    // Compares the drawing with the registry entry, because the README states that size. A picture
    // that differs is reported and not saved.
    if (im.w != a.w || im.h != a.h) {
      std::fprintf(stderr, "gen_sprites: %s drew %dx%d, expected %dx%d\n", a.file.c_str(), im.w, im.h, a.w, a.h);
      ++failures;
      continue;
    }
    // Nothing here creates folders, so the output directory has to exist already.
    std::string path = out + "/" + a.file;
    if (!SavePng(im, path)) {
      std::fprintf(stderr, "gen_sprites: cannot write %s: %s\n", path.c_str(), IMG_GetError());
      ++failures;
    }
  }
  // Pointers into creatures are safe from here on, since the vector no longer grows.
  std::vector<const Img*> tiles;
  for (const Img& c : creatures) tiles.push_back(&c);
  if (!tiles.empty() && !SavePng(ContactSheet(tiles, 6), sheets + "/_contact_sheet.png")) ++failures;
  if (!review.empty()) {
    std::vector<Img> variants;
    // The 21 hue-shifted creatures come first and the gold ones after them. With seven columns
    // each group fills exactly three rows.
    for (const Img& c : creatures) variants.push_back(Recoloured(c, 0.33f, false));
    for (const Img& c : creatures) variants.push_back(Recoloured(c, 0, true));
    std::vector<const Img*> vt;
    for (const Img& v : variants) vt.push_back(&v);
    if (!SavePng(ContactSheet(vt, 7), review + "/variants.png")) ++failures;
  }
  std::vector<const Img*> rest;
  for (const Img& o : others) rest.push_back(&o);
  if (!rest.empty() && !SavePng(FitSheet(rest, 8), sheets + "/_contact_sheet_props.png")) ++failures;
  // Built from the same registry as the pictures, so the list includes entries whose picture
  // failed; the exit code reports that.
  if (!WriteReadme(assets, out + "/README.md")) {
    std::fprintf(stderr, "gen_sprites: cannot write %s/README.md\n", out.c_str());
    ++failures;
  }
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}
