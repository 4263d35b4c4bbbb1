// The sprite generator's shared drawing kit. Every file of tools/sprites/ draws through these; each
// file keeps its own helpers in an anonymous namespace and shares only what is declared here.
//
//   math.cpp       [MATH]      vectors, colours, noise
//   raster.cpp     [RASTER]    float RGBA images, signed-distance shapes, anti-aliased fills, blur, layers
//   kit.cpp        [KIT]       creature parts: lit bodies, outlines, eyes, mouths, gloss, glow
//   creatures.cpp  [CREATURES] the 18 ordinary stages and the 3 ethereal stages
//   props.cpp      [PROPS]     crates, break pieces, coin, dropping, cookie, magnet, rays, ground, particles
//   ui.cpp         [UI]        currency and button icons, panels, buttons, bars, discovery card
//   cosmetics.cpp  [COSMETICS] hats and hand items the stages wear, the daily wheel's pointer
//   main.cpp       [MAIN]      registry, README, contact sheets
//
// A picture is drawn onto a Canvas: its pixels, the transform from design units to those pixels and
// the outline width. The canvas travels with every call, so a drawing never depends on hidden state:
//
//   Img pixels(128, 128);
//   Canvas cv{pixels, {{0, 0}, 1}, 3.4f};
//   Part(cv, Circle({64, 64}, 40), Hsv(200, 0.7f, 0.9f), 20);  // an outlined, lit ball
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sprites {

// ---------------------------------------------------------------------------------------------
// [MATH]
// ---------------------------------------------------------------------------------------------

constexpr float kPi = 3.14159265358979f;

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float k) {
  return {a.x * k, a.y * k};
}
inline V2 operator/(V2 a, float k) {
  return {a.x / k, a.y / k};
}
inline V2 Mul(V2 a, V2 b) {
  return {a.x * b.x, a.y * b.y};
}
inline V2 Div(V2 a, V2 b) {
  return {a.x / b.x, a.y / b.y};
}
inline float Dot(V2 a, V2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Len(V2 a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}
inline V2 Norm(V2 a) {
  float l = Len(a);
  return l > 1e-9f ? a / l : V2{0, -1};
}
inline V2 Rot(V2 p, float deg) {
  float r = deg * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
inline V2 Polar(float deg, float r) {
  return Rot({r, 0}, deg);
}
inline V2 Lerp(V2 a, V2 b, float t) {
  return a + (b - a) * t;
}
inline V2 MirrorX(V2 p, float cx = 128) {
  return {2 * cx - p.x, p.y};
}

inline float Clamp01(float x) {
  return x < 0 ? 0 : (x > 1 ? 1 : x);
}
inline float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
constexpr Col Rgb(uint32_t hex, float a = 1) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
Col Hsv(float h, float s, float v, float a = 1);
void ToHsv(Col c, float& h, float& s, float& v);
inline Col MixC(Col a, Col b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
inline Col Scale(Col c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Col Lighten(Col c, float t) {
  return MixC(c, {1, 1, 1, c.a}, t);
}
inline Col WithA(Col c, float a) {
  return {c.r, c.g, c.b, a};
}
// The ink of a part: same hue, darker and a little more saturated.
Col InkOf(Col c);

inline constexpr Col kWhite{1, 1, 1, 1};
inline constexpr Col kInk = Rgb(0x2b1b33);

// Integer hash noise: the same numbers on every machine.
uint32_t Hash(uint32_t x);
// Value noise with a period (cells), so textures built from it tile.
float Noise(float x, float y, int period, uint32_t seed);
float Fbm(float x, float y, int period, uint32_t seed, int octaves = 4);

// A small deterministic generator for scattering details.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1) {}
  float Next() {
    state = state * 1664525u + 1013904223u;
    return (Hash(state) & 0xffffff) / 16777215.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// ---------------------------------------------------------------------------------------------
// [RASTER]
// ---------------------------------------------------------------------------------------------

// Premultiplied float RGBA.
struct Img {
  int w = 0, h = 0;
  std::vector<Col> px;
  Img(int width, int height)
      : w(width), h(height), px(static_cast<size_t>(width * height), Col{0, 0, 0, 0}) {}
  Col& At(int x, int y) { return px[static_cast<size_t>(y * w + x)]; }
  const Col& At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

using Field = std::function<float(V2)>;
// A signed distance field (negative inside, in design units) with a bounding box.
struct Shape {
  Field f;
  Box b;
};

// Design units map to pixels through this transform, so a creature drawn once can be placed at
// any size on its canvas.
struct Xf {
  V2 o{0, 0};
  float s = 1;
};

// Where a drawing goes. Holds the pixels by reference: copies of a canvas draw onto the same image.
struct Canvas {
  Img& img;
  Xf xf;
  float ink;  // outline width of the creature being drawn (design units)

  // The same transform and outline onto other pixels: a layer composed onto this one later.
  Canvas On(Img& layer) const { return {layer, xf, ink}; }
  // These pixels through another transform.
  Canvas Through(Xf other) const { return {img, other, ink}; }
};

// --- primitives ---
Shape Circle(V2 c, float r);
Shape Ellipse(V2 c, V2 r, float deg = 0);
Shape RBox(V2 c, V2 half, float rad, float deg = 0);
Shape Capsule(V2 a, V2 b, float r);
// Segment whose radius goes from ra at a to rb at b.
Shape Cone(V2 a, V2 b, float ra, float rb);
Shape Poly(std::vector<V2> v);
Shape Star(V2 c, int n, float ro, float ri, float deg = -90);

// --- operators ---
Shape Grow(const Shape& a, float r);
Shape Union(const Shape& a, const Shape& b);
Shape Union(std::vector<Shape> v);
Shape Blend(const Shape& a, const Shape& b, float k);
Shape Minus(const Shape& a, const Shape& b);
Shape Inter(const Shape& a, const Shape& b);
// Outline ring of a shape (the band |d| < w/2).
Shape Ring(const Shape& a, float w);
Shape Mirror(const Shape& a, float cx = 128);
inline Shape Both(const Shape& a, float cx = 128) {
  return Union(a, Mirror(a, cx));
}

// A tapered tube along a cubic curve (horns, tails, whiskers, hair).
Shape Tube(V2 a, V2 b, V2 c, V2 d, float r0, float r1, int segs = 10);
// Quadratic convenience: a stroke through three points.
Shape Arc3(V2 a, V2 m, V2 b, float r0, float r1, int segs = 10);

// --- painting ---
struct Px {
  V2 q;     // design position
  float d;  // signed distance (design units)
  V2 n;     // outward direction of the field
};
using Paint = std::function<Col(const Px&)>;
Paint Solid(Col c);
Paint LinearY(Col top, Col bottom, float y0, float y1);

enum class Mode { Over, Add };

struct FillOpt {
  float feather = 0;            // soft edge width in pixels (0: 1-pixel anti-aliasing)
  const Shape* clip = nullptr;  // only inside this shape
  Mode mode = Mode::Over;
  float opacity = 1;
};

void Fill(const Canvas& cv, const Shape& sh, const Paint& paint, FillOpt o = {});
void FillSolid(const Canvas& cv, const Shape& sh, Col c, FillOpt o = {});

// Source-over of a whole layer.
void Over(Img& dst, const Img& src, float opacity = 1);
// A layer's coverage turned into a coloured halo.
Img Halo(const Img& src, Col c, int radius, float strength);
bool SavePng(const Img& im, const std::string& path);

// ---------------------------------------------------------------------------------------------
// [KIT]
// ---------------------------------------------------------------------------------------------

// A rounded, lit surface: the field's depth bends the normal like a dome of that depth.
Paint Lit(Col base, float depth, float spec = 0.45f);
// A body part: an ink outline (the canvas's width unless ink >= 0), then the lit surface.
void Part(const Canvas& cv, const Shape& sh, Col base, float depth, float ink = -1);
// Flat-ish marking painted on a body (belly, spots, stripes), lit along the body's own dome.
void Mark(const Canvas& cv, const Shape& mark, const Shape& body, Col c, float depth, float opacity = 1);
// The soft white gloss on the lit side.
void Gloss(const Canvas& cv, const Shape& body, V2 c, V2 r, float deg = -30, float a = 0.55f);
void Blush(const Canvas& cv, V2 c, V2 r, Col col = Rgb(0xff4f86));
void SoftShadow(const Canvas& cv, V2 c, float rx, float ry, float a = 0.32f);
void Sparkle(const Canvas& cv, V2 c, float r, Col col = kWhite, float deg = 0);

enum class EyeKind { Dot, Big, Cat, Happy, Star, Sleepy };
struct EyeStyle {
  EyeKind kind = EyeKind::Dot;
  Col iris = Rgb(0x3a2a66);
  V2 look{0, 0};  // pupil offset in units of the eye radius
};
void Eye(const Canvas& cv, V2 c, float r, EyeStyle st);
// A pair: the given left eye and its mirror image.
void Eyes(const Canvas& cv, V2 left, float r, EyeStyle st);

void Smile(const Canvas& cv, V2 c, float w, float depth, float th = 2.6f, Col ink = kInk);
void CatMouth(const Canvas& cv, V2 c, float w, float th = 2.4f);
// An open smile: a dark half-moon with a tongue; fangs optional.
void OpenMouth(const Canvas& cv, V2 c, float w, float h, int fangs = 0, float tilt = 0);
void Beak(const Canvas& cv, V2 c, float w, float h, Col col = Rgb(0xffa41c));
void Nose(const Canvas& cv, V2 c, float r, Col col = Rgb(0x4a2238));
// A gold crown with gems.
void Crown(const Canvas& cv, V2 c, float w, float h, int points, Col gold, Col gem, float deg = 0);

// ---------------------------------------------------------------------------------------------
// The pictures: each section adds its own to the list, in the order of the README's table.
// ---------------------------------------------------------------------------------------------

struct Asset {
  std::string file;
  int w, h;
  std::string use;
  std::function<Img()> make;
};
using Assets = std::vector<Asset>;

// A picture drawn at design size (one unit a pixel) with the usual outline width.
void AddFlat(Assets& out, std::string file, int w, int h, std::string use,
             std::function<void(const Canvas&)> draw);

void AddCreatures(Assets& out);  // creatures.cpp
void AddProps(Assets& out);      // props.cpp
void AddInterface(Assets& out);  // ui.cpp
void AddCosmetics(Assets& out);  // cosmetics.cpp

// Shared by the props and the interface icons (props.cpp).
void Coin(const Canvas& cv, V2 c, float r);
void Cookie(const Canvas& cv, V2 c, float r);

}  // namespace sprites
