// [PROPS] crates and their break pieces, coin, dropping, cookie, magnet, rays, ground, particles.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sprites.h"

namespace sprites {
namespace {

// Wood: warm planks with grain lines running along x.
Paint Wood(Col base, float depth, uint32_t seed, float angle = 0) {
  Paint lit = Lit(base, depth, 0.25f);
  return [=](const Px& p) {
    // Turns the sample point back by the board's angle, so the grain runs along the board while
    // the light in lit(p) stays fixed.
    V2 q = Rot(p.q, -angle);
    // The low x and higher y frequency stretch the noise along the board, with cells about 50
    // units long and 11 wide. It then shifts the phase of the sine below, which bends the
    // otherwise straight grain lines.
    float n = Fbm(q.x * 0.02f, q.y * 0.09f, 64, seed, 3);
    float grain = 0.5f + 0.5f * std::sin(q.y * 0.55f + n * 9.0f);
    // Only the peaks of a second noise pass this threshold, so knots come out as scattered dark
    // spots. The different seed keeps them independent of the grain.
    float knots = Smooth(0.72f, 0.8f, Fbm(q.x * 0.05f, q.y * 0.05f, 64, seed + 7, 2));
    Col c = lit(p);
    c = Scale(c, 0.86f + 0.2f * grain - 0.18f * knots);
    return c;
  };
}

// Painted back to front: dark backing, planks, brace, frame, nails. Each layer lays its ink first
// and hides the cut ends of the one before, so the order can't be changed freely.
void CrateWood(const Canvas& cv) {
  Col wood = Hsv(30, 0.72f, 0.86f);
  Col dark = Hsv(24, 0.75f, 0.55f);
  Shape outer = RBox({128, 128}, {112, 112}, 14);
  FillSolid(cv, Grow(outer, 5), InkOf(wood));
  Fill(cv, outer, Wood(dark, 10, 3));
  // Three planks inside the frame.
  for (int i = 0; i < 3; ++i) {
    // Plank centres lie at 72, 128 and 184 with a half height of 25, which leaves gaps of 6 where
    // the ink and the dark backing show.
    Shape plank = RBox({128, 72.0f + i * 56}, {86, 25}, 4);
    FillSolid(cv, Grow(plank, 2.5f), WithA(InkOf(wood), 0.9f));
    Fill(cv, plank, Wood(wood, 8, 10 + i));
  }
  // The diagonal brace.
  Shape brace = Inter(Capsule({44, 212}, {212, 44}, 20), RBox({128, 128}, {88, 88}, 4));
  FillSolid(cv, Grow(brace, 2.5f), InkOf(wood));
  // The brace climbs to the right, and with y pointing down that is -45 degrees; the grain angle
  // has to match the capsule's ends.
  Fill(cv, brace, Wood(Lighten(wood, 0.08f), 8, 20, -45));
  // Frame boards over the plank ends.
  for (int k = 0; k < 4; ++k) {
    // k 0 and 1 are the top and bottom boards, 2 and 3 the left and right ones. The upright boards
    // come later and so lie over the corners.
    bool horizontal = k < 2;
    V2 c = horizontal ? V2{128, k == 0 ? 28.0f : 228.0f} : V2{k == 2 ? 28.0f : 228.0f, 128};
    Shape board = RBox(c, horizontal ? V2{108, 17} : V2{17, 108}, 6);
    FillSolid(cv, Grow(board, 2.5f), InkOf(wood));
    Fill(cv, board, Wood(Lighten(wood, 0.12f), 10, 30 + k, horizontal ? 0 : 90));
  }
  // Nails at the corners.
  for (int k = 0; k < 4; ++k) {
    // The two bits of k choose the corner: k % 2 picks left or right, k / 2 top or bottom.
    V2 c{k % 2 ? 228.0f : 28.0f, k / 2 ? 228.0f : 28.0f};
    Part(cv, Circle(c, 6), Hsv(220, 0.08f, 0.75f), 5, 2);
  }
  Gloss(cv, outer, {60, 50}, {60, 18}, -20, 0.18f);
}

// Brushed steel: fine horizontal streaks over the lit surface.
Paint Steel(Col base, float depth, uint32_t seed) {
  Paint lit = Lit(base, depth, 0.7f);
  return [=](const Px& p) {
    // Noise cells are 25 units long but less than one unit high, which reads as fine horizontal
    // brushing. It changes the brightness only between 0.92 and 1.04.
    float n = Noise(p.q.x * 0.04f, p.q.y * 1.3f, 256, seed);
    return Scale(lit(p), 0.92f + 0.12f * n);
  };
}

void CrateMetal(const Canvas& cv) {
  Col steel = Hsv(214, 0.28f, 0.78f);
  Col gold = Hsv(44, 0.85f, 1.0f);
  Shape outer = RBox({128, 128}, {112, 112}, 18);
  FillSolid(cv, Grow(outer, 5), InkOf(steel));
  Fill(cv, outer, Steel(steel, 18, 1));
  Shape inner = RBox({128, 128}, {80, 80}, 10);
  FillSolid(cv, Grow(inner, 3), InkOf(steel));
  Fill(cv, inner, Steel(Scale(steel, 0.8f), 6, 2));
  // Cross bars.
  for (int s = -1; s <= 1; s += 2) {
    // s = -1 runs from lower left to upper right and s = 1 the other way. Clipping to the inner
    // panel keeps the round capsule ends from showing over its edge.
    Shape bar = Inter(Capsule({60, 128 - s * 68.0f}, {196, 128 + s * 68.0f}, 12), inner);
    FillSolid(cv, Grow(bar, 2.5f), InkOf(steel));
    Fill(cv, bar, Steel(Lighten(steel, 0.1f), 8, 3));
  }
  // Gold corners.
  for (int k = 0; k < 4; ++k) {
    float sx = k % 2 ? 1.0f : -1.0f, sy = k / 2 ? 1.0f : -1.0f;
    V2 c{128 + sx * 97, 128 + sy * 97};
    // Two bars form an L whose arms point inward from the corner. Cutting it with the crate's
    // outline, shrunk by 1, makes the gold follow the rounded corner instead of sticking out
    // square.
    Shape corner =
        Inter(Union(RBox(c + V2{-sx * 22, 0}, {38, 13}, 5), RBox(c + V2{0, -sy * 22}, {13, 38}, 5)),
              Grow(outer, -1));
    Part(cv, corner, gold, 10, 3);
    Part(cv, Circle(c, 5), Lighten(gold, 0.3f), 4, 2);
  }
  // Rivets along the edges.
  for (int i = 0; i < 3; ++i) {
    float t = 104.0f + i * 24;
    for (V2 c : {V2{t, 30}, V2{t, 226}, V2{30, t}, V2{226, t}})
      Part(cv, Circle(c, 5), Lighten(steel, 0.2f), 4, 2);
  }
  // The star badge: higher stages inside.
  Shape plate = Circle({128, 128}, 34);
  // The plate comes after the cross bars because it covers the point where they meet.
  Part(cv, plate, gold, 26, 4);
  Part(cv, Grow(Star({128, 130}, 5, 24, 11), 1.5f), Hsv(200, 0.85f, 1.0f), 10, 3);
  Gloss(cv, outer, {64, 48}, {64, 16}, -20, 0.25f);
}

// Jagged plank fragments and metal shards flying out of a broken crate.
void WoodPiece(const Canvas& cv, int k) {
  Col wood = Hsv(30, 0.72f, 0.86f);
  // A fixed seed for each k gives the same fragment on every run. The numbers are used in
  // sequence, so an added or moved Range call reshapes the points that follow.
  Rng rng(40 + k);
  float len = 40 + k * 3, hw = 9 + (k % 2) * 3;
  // The outline is built around the origin in one direction: top edge, jagged right end, bottom
  // edge, jagged left end. Keep that order, or the polygon crosses itself.
  std::vector<V2> v{{-len * 0.5f, -hw}, {len * 0.5f, -hw}};
  // Four steps of a fifth of the height go between the corners: with hw = 9 they sit at -5.4,
  // -1.8, 1.8 and 5.4, each pushed in or out by up to 6.
  for (int i = 0; i < 4; ++i) v.push_back({len * 0.5f + rng.Range(-6, 6), -hw + (2 * hw) * (i + 1) / 5});
  v.push_back({len * 0.5f - rng.Range(0, 8), hw});
  v.push_back({-len * 0.5f + rng.Range(0, 8), hw});
  for (int i = 0; i < 4; ++i) v.push_back({-len * 0.5f + rng.Range(-6, 6), hw - (2 * hw) * (i + 1) / 5});
  float ang = -30.0f + k * 25;
  // Turned about the origin first and moved to the canvas centre after; the same ang goes to Wood
  // so the grain turns with the plank.
  for (V2& p : v) p = V2{32, 32} + Rot(p, ang);
  Shape piece = Grow(Poly(v), 1);
  FillSolid(cv, Grow(piece, 2.5f), InkOf(wood));
  Fill(cv, piece, Wood(k % 2 ? wood : Lighten(wood, 0.1f), 6, 50 + k, ang));
}
void MetalPiece(const Canvas& cv, int k) {
  Col steel = Hsv(214, 0.28f, 0.78f);
  Rng rng(60 + k);
  std::vector<V2> v;
  int n = 5 + k % 2;
  // With 5 or 6 corners the spacing is 72 or 60 degrees, so a jitter of 15 either way can't swap
  // two neighbours and the shard's outline never crosses itself.
  for (int i = 0; i < n; ++i)
    v.push_back(V2{32, 32} + Polar(i * 360.0f / n + rng.Range(-15, 15), rng.Range(14, 24)));
  Shape piece = Grow(Poly(v), 1.5f);
  FillSolid(cv, Grow(piece, 2.5f), InkOf(steel));
  // The last of the four shards is gold, like the crate's corners, but keeps the steel ink.
  Fill(cv, piece, Steel(k == 3 ? Hsv(44, 0.85f, 1.0f) : steel, 6, 70 + k));
  Part(cv, Circle({32 + rng.Range(-4, 4), 32 + rng.Range(-4, 4)}, 3.5f), Lighten(steel, 0.25f), 3, 1.5f);
}
void Splinter(const Canvas& cv) {
  Col wood = Hsv(32, 0.6f, 0.95f);
  Shape sp = Poly({{6, 34}, {30, 26}, {58, 28}, {34, 36}});
  FillSolid(cv, Grow(sp, 2), InkOf(wood));
  Fill(cv, sp, Wood(wood, 3, 80));
}
void SparkleFx(const Canvas& cv) {
  FillOpt glow;
  // The feather is wider than the disc's radius, so the disc turns into a loose halo behind the
  // star.
  glow.feather = 40;
  FillSolid(cv, Circle({64, 64}, 18), WithA(Hsv(50, 0.3f, 1.0f), 0.6f), glow);
  Shape st = Star({64, 64}, 4, 60, 9, -90);
  FillOpt soft;
  soft.feather = 3;
  FillSolid(cv, st, kWhite, soft);
  // A half-size star turned by 45 degrees puts short rays between the four long ones.
  FillSolid(cv, Star({64, 64}, 4, 30, 6, -45), WithA(kWhite, 0.8f), soft);
}
void Puff(const Canvas& cv) {
  const V2 lobes[] = {{64, 74}, {40, 70}, {88, 70}, {52, 50}, {78, 48}, {64, 40}};
  const float rs[] = {30, 22, 22, 22, 22, 18};
  std::vector<Shape> v;
  for (int i = 0; i < 6; ++i) v.push_back(Circle(lobes[i], rs[i]));
  // The lobes are merged before shading, so Lit sees a single distance field. Filled one by one,
  // each lobe would show its own edge, and the 0.92 opacity would build up where they overlap.
  Shape cloud = Union(v);
  FillOpt o;
  o.feather = 6;
  Paint lit = Lit(Rgb(0xf4f1f8), 24, 0.2f);
  Fill(
      cv, cloud, [=](const Px& p) { return WithA(lit(p), 0.92f); }, o);
}

void Dropping(const Canvas& cv) {
  Col brown = Hsv(24, 0.65f, 0.62f);
  SoftShadow(cv, {64, 112}, 44, 7);
  Shape a = Ellipse({64, 96}, {48, 18});
  Shape b = Ellipse({64, 72}, {36, 16});
  Shape c = Ellipse({64, 52}, {24, 13});
  Shape tip = Cone({64, 46}, {74, 22}, 12, 3);
  // The layers go from the bottom up, each lying over the back of the wider one below. The tip is
  // blended into the top layer so no ink line separates them.
  Part(cv, a, brown, 16, 3.5f);
  Part(cv, b, brown, 14, 3.5f);
  Part(cv, Blend(c, tip, 6), brown, 12, 3.5f);
  Gloss(cv, a, {44, 90}, {12, 5}, -10, 0.45f);
  Gloss(cv, b, {50, 66}, {10, 4}, -10, 0.45f);
  Eyes(cv, {52, 92}, 6, {EyeKind::Happy});
  Blush(cv, {40, 100}, {7, 4});
  Blush(cv, {88, 100}, {7, 4});
}

void Magnet(const Canvas& flat) {
  Col red = Hsv(356, 0.85f, 0.92f);
  Col metal = Hsv(210, 0.1f, 0.92f);
  // Drawn a little smaller than its design, around the canvas centre, to leave room for the ink.
  const Canvas cv = flat.Through({{64 - 64 * 0.95f, 64 - 64 * 0.95f}, 0.95f});
  V2 c{64, 58};
  Shape u = Minus(Circle(c, 44), Circle(c, 20));
  u = Union(Minus(u, RBox(c + V2{0, 30}, {50, 30}, 0)),
            Union(RBox(c + V2{-32, 34}, {12, 20}, 0), RBox(c + V2{32, 34}, {12, 20}, 0)));
  Shape ur = Grow(u, 1);
  // Tips and body are cut from the same grown shape with the same box, so they meet exactly along
  // y = c.y + 36.
  Shape tips = Inter(ur, RBox(c + V2{0, 46}, {50, 10}, 0));
  Shape body = Minus(ur, RBox(c + V2{0, 46}, {50, 10}, 0));
  // The ink follows the joined shape, so it leaves no line between red and metal; the thin capsule
  // below draws that seam on purpose, clipped to the magnet.
  FillSolid(cv, Grow(ur, 3.5f), InkOf(red));
  Fill(cv, body, Lit(red, 14));
  Fill(cv, tips, Lit(metal, 8, 0.7f));
  FillSolid(cv, Capsule(c + V2{-44, 36}, c + V2{44, 36}, 1.4f), WithA(InkOf(red), 0.8f), {0, &ur});
  Gloss(cv, body, c + V2{-26, -26}, {8, 16}, 40, 0.5f);
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i)
      FillSolid(cv, Capsule(c + V2{s * 32.0f + i * 9, 66}, c + V2{s * 32.0f + i * 12, 74}, 2),
                Hsv(50, 0.7f, 1.0f));
}

// Wide soft rays around the centre (turned behind the discovery card). Soft across every ray and
// no larger than the card shows it: the software renderer samples a turned picture at the nearest
// texel, and thin, sharp rays at a higher resolution shimmer there as hard streaks.
void GodRays(const Canvas& cv) {
  // Works on the pixels directly, in canvas pixels, so cv.xf has no effect here. The radius comes
  // from the width alone, which suits a square picture.
  const float half = cv.img.w * 0.5f;
  const V2 c{half, half};
  for (int y = 0; y < cv.img.h; ++y)
    for (int x = 0; x < cv.img.w; ++x) {
      V2 d = V2{x + 0.5f, y + 0.5f} - c;
      float r = Len(d) / half;
      float a = std::atan2(d.y, d.x);
      // Twelve whole waves round the circle give twelve rays. The factor must stay a whole number,
      // or a break would show where atan2 jumps from pi to -pi.
      float rays = 0.5f + 0.5f * std::cos(a * 12);
      float beam = 0.15f + 0.85f * Smooth(0.1f, 1.0f, rays);
      // The first factor reaches 0 at r = 1, so the picture's edge is transparent and no square
      // shows while it turns. The second dims the very middle, where the rays crowd together and
      // core takes over.
      float fade = (1 - Smooth(0.1f, 1.0f, r)) * Smooth(0.0f, 0.12f, r + 0.04f);
      float core = std::exp(-r * r * 40) * 0.6f;
      float alpha = Clamp01(beam * fade * 0.7f + core);
      Col col = MixC(Rgb(0xfffbe8), Rgb(0xffe9a8), Smooth(0, 1, r));
      // Pixels hold colour already multiplied by alpha, so a direct write has to do the
      // multiplication itself.
      cv.img.At(x, y) = {col.r * alpha, col.g * alpha, col.b * alpha, alpha};
    }
}

// Draws fn at p and at its copies one tile away, so what crosses an edge of the tile wraps round.
template <typename F>
void Wrapped(int n, V2 p, float reach, F fn) {
  for (int ox = -1; ox <= 1; ++ox)
    for (int oy = -1; oy <= 1; ++oy) {
      V2 q = p + V2{ox * static_cast<float>(n), oy * static_cast<float>(n)};
      // Drops copies too far out to touch the tile. With n = 256, reach = 8 and p.x = 2, the
      // copies at x = 2 and 258 stay and the one at -254 goes. reach must cover the mark's full
      // radius, or pieces go missing at the seam.
      if (q.x < -reach || q.x > n + reach || q.y < -reach || q.y > n + reach) continue;
      fn(q);
    }
}

// Tileable warm sand for the second area: dune ripples across periodic noise, pebbles and shells.
void GroundSand(const Canvas& cv) {
  const int n = cv.img.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      // Coordinates span 4 cells and the period is 4, so the left and right edges read the same
      // lattice values. Changing one number without the other opens a seam.
      float big = Fbm(u * 4, v * 4, 4, 21, 4);
      float fine = Noise(u * 64, v * 64, 64, 22);
      // Ripples: whole waves across the tile, bent by the noise, so they wrap.
      float ripple = 0.5f + 0.5f * std::sin((v * 6 + 0.35f * big) * 2 * kPi);
      Col c = MixC(Hsv(36, 0.42f, 0.80f), Hsv(42, 0.34f, 0.95f), Smooth(0.3f, 0.75f, big));
      c = Scale(c, 0.90f + 0.08f * ripple + 0.08f * fine);
      cv.img.At(x, y) = c;
    }
  Rng rng(23);
  for (int i = 0; i < 60; ++i) {
    V2 p{rng.Range(0, static_cast<float>(n)), rng.Range(0, static_cast<float>(n))};
    // Random values are drawn before Wrapped, not inside its callback: the callback may run
    // several times, and the copies must match to join across an edge. The largest pebble reaches
    // 5.2, inside the reach of 8.
    float r = rng.Range(1.5f, 4.0f), deg = rng.Range(0, 180);
    Col c = Hsv(rng.Range(20, 40), rng.Range(0.1f, 0.3f), rng.Range(0.55f, 0.8f));
    Wrapped(n, p, 8, [&](V2 q) { FillSolid(cv, Ellipse(q, {r * 1.3f, r}, deg), c); });
  }
  // With a generator of their own, the shells stay where they are when the number of pebbles
  // changes.
  Rng shells(24);
  for (int i = 0; i < 8; ++i) {
    V2 p{shells.Range(0, static_cast<float>(n)), shells.Range(0, static_cast<float>(n))};
    Col c = i % 2 ? Hsv(12, 0.35f, 1.0f) : Hsv(40, 0.12f, 1.0f);
    Wrapped(n, p, 10, [&](V2 q) {
      // Four small overlapping ellipses, 47 degrees apart, fan out around q. They reach about 5
      // units from it, well within the 10 given to Wrapped.
      for (int k = 0; k < 4; ++k)
        FillSolid(cv, Ellipse(q + Polar(200.0f + k * 47.0f, 2.0f), {3.0f, 1.6f}, k * 47.0f), c);
    });
  }
}

// Tileable snow for the third area: soft blue shadows in periodic noise, a crust of sparkles.
void GroundSnow(const Canvas& cv) {
  const int n = cv.img.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      // Four cells with a period of 4, and 64 with 64 below, so both noise layers repeat exactly
      // at the tile's edge.
      float big = Fbm(u * 4, v * 4, 4, 31, 4);
      float fine = Noise(u * 64, v * 64, 64, 32);
      Col c = MixC(Hsv(208, 0.20f, 0.84f), Hsv(200, 0.05f, 0.99f), Smooth(0.25f, 0.7f, big));
      c = Scale(c, 0.95f + 0.06f * fine);
      cv.img.At(x, y) = c;
    }
  Rng rng(33);
  for (int i = 0; i < 90; ++i) {
    V2 p{rng.Range(0, static_cast<float>(n)), rng.Range(0, static_cast<float>(n))};
    float r = rng.Range(0.8f, 1.8f);
    // The largest sparkle has a radius of 1.8, so a reach of 4 leaves room for its softened edge.
    Wrapped(n, p, 4, [&](V2 q) { FillSolid(cv, Circle(q, r), kWhite); });
  }
}

// Tileable grass: periodic noise for the colour plus short blades, each drawn at its wrapped copies.
void GroundGrass(const Canvas& cv) {
  const int n = cv.img.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      float big = Fbm(u * 4, v * 4, 4, 11, 4);
      float fine = Noise(u * 64, v * 64, 64, 12);
      Col c = MixC(Hsv(96, 0.62f, 0.62f), Hsv(88, 0.66f, 0.82f), Smooth(0.3f, 0.75f, big));
      c = Scale(c, 0.92f + 0.14f * fine);
      cv.img.At(x, y) = c;
    }
  Rng rng(13);
  for (int i = 0; i < 420; ++i) {
    V2 root{rng.Range(0, static_cast<float>(n)), rng.Range(0, static_cast<float>(n))};
    float len = rng.Range(8, 18), lean = rng.Range(-6, 6);
    float hue = rng.Range(84, 110), val = rng.Range(0.62f, 0.95f);
    // Every random value of a blade is fixed before the loops over its copies, so the parts on
    // both sides of a seam belong to the same blade.
    Col c = Hsv(hue, 0.68f, val);
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        V2 r = root + V2{ox * static_cast<float>(n), oy * static_cast<float>(n)};
        // The margin of 30 is ample for the longest blade, 18 high with a lean of 6; raise it if
        // the blades grow.
        if (r.x < -30 || r.x > n + 30 || r.y < -30 || r.y > n + 30) continue;
        // The sideways lean lags behind the height, 0.2 against 0.4 and then 0.7 against 0.8, so a
        // blade starts nearly upright and bends toward its tip while it thins from 1.8 to 0.3.
        Shape blade = Tube(r, r + V2{lean * 0.2f, -len * 0.4f}, r + V2{lean * 0.7f, -len * 0.8f},
                           r + V2{lean, -len}, 1.8f, 0.3f, 4);
        FillSolid(cv, blade, c);
      }
  }
  // Flowers come after the blades so that no grass covers them.
  Rng flowers(14);
  for (int i = 0; i < 14; ++i) {
    V2 p{flowers.Range(0, static_cast<float>(n)), flowers.Range(0, static_cast<float>(n))};
    Col pc = i % 3 == 0 ? Hsv(52, 0.7f, 1.0f) : (i % 3 == 1 ? kWhite : Hsv(330, 0.45f, 1.0f));
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        V2 q = p + V2{ox * static_cast<float>(n), oy * static_cast<float>(n)};
        if (q.x < -10 || q.x > n + 10 || q.y < -10 || q.y > n + 10) continue;
        for (int k = 0; k < 5; ++k) FillSolid(cv, Circle(q + Polar(k * 72.0f, 2.6f), 2.0f), pc);
        FillSolid(cv, Circle(q, 1.4f), Hsv(40, 0.9f, 0.95f));
      }
  }
}

// The ethereal Pux's round clearing, seen from above: a pale cloud floor lit from its middle, a pearl
// rim set with gems, a faint circle of light under the Pux, glowing flowers, and a soft glow past the
// rim that fades into the meadow round it.
void GroundEthereal(const Canvas& cv) {
  // Most sizes here are fractions of half: at 512 pixels half is 256 and the rim lies at 204.8.
  // Ring widths, gem sizes and flower sizes are plain pixels, so they don't follow a change of
  // canvas size.
  const int n = cv.img.w;
  const float half = n * 0.5f;
  const V2 c{half, half};
  const float rim = 0.80f * half;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      V2 q{x + 0.5f, y + 0.5f};
      float r = Len(q - c) / half;
      float cloud = Fbm(q.x / n * 5, q.y / n * 5, 5, 41, 4);
      Col floor = MixC(Hsv(262, 0.30f, 0.94f), Hsv(188, 0.30f, 1.0f), Smooth(0.3f, 0.7f, cloud));
      floor = Lighten(floor, 0.65f * std::exp(-r * r * 7));
      // Inside the rim the floor is solid; past it a light haze thins out to nothing.
      Col glow = Hsv(200, 0.22f, 1.0f);
      // Drops from 1 to 0 between 0.80 and 0.82, a soft edge about 5 pixels wide at 512 that the
      // pearl rim later covers.
      float inside = 1 - Smooth(0.80f, 0.82f, r);
      float haze = (1 - Smooth(0.80f, 1.0f, r)) * 0.55f;
      Col col = MixC(glow, floor, inside);
      // Taking the larger of the two lets the haze carry on where the floor ends. It reaches 0 at
      // r = 1, so nothing is cut off at the picture's border.
      float a = std::max(inside, haze);
      cv.img.At(x, y) = {col.r * a, col.g * a, col.b * a, a};
    }
  const Shape disc = Circle(c, rim);
  // The circle of light under the Pux: two rings and an eight-pointed star between them.
  FillOpt soft{1.5f, &disc, Mode::Over, 0.55f};
  const Col light = Hsv(48, 0.35f, 1.0f);
  FillSolid(cv, Ring(Circle(c, 0.58f * half), 5), light, soft);
  FillSolid(cv, Ring(Circle(c, 0.47f * half), 3), light, soft);
  // The star's points reach 0.47 * half, the radius of the thinner ring, so they touch it.
  FillSolid(cv, Ring(Star(c, 8, 0.47f * half, 0.30f * half, -90), 3), light, soft);
  // Glowing flowers in a loose ring inside the rim.
  Rng rng(43);
  const Col petals[] = {kWhite, Hsv(320, 0.35f, 1.0f), Hsv(185, 0.45f, 1.0f)};
  for (int i = 0; i < 16; ++i) {
    // Flowers are 22.5 degrees apart with a jitter of 6 either way, so neighbours keep at least
    // 10.5 degrees between them.
    V2 p = c + Polar(i * 22.5f + rng.Range(-6, 6), half * rng.Range(0.64f, 0.74f));
    // Five petals repeat every 72 degrees, so a turn from 0 to 72 already covers every
    // orientation.
    float size = rng.Range(7, 11), turn = rng.Range(0, 72);
    FillOpt halo{10, nullptr, Mode::Add, 0.35f};
    // The halo is added to the floor's light and drawn before the petals, so it glows around the
    // flower without washing it out.
    FillSolid(cv, Circle(p, size * 2.2f), petals[i % 3], halo);
    for (int k = 0; k < 5; ++k)
      FillSolid(cv, Circle(p + Polar(turn + k * 72.0f, size * 0.8f), size * 0.62f), petals[i % 3]);
    FillSolid(cv, Circle(p, size * 0.45f), Hsv(46, 0.8f, 1.0f));
  }
  // The pearl rim with its gems.
  const Col pearl = Hsv(40, 0.16f, 1.0f);
  Shape band = Ring(Circle(c, rim), 0.07f * half);
  FillSolid(cv, Grow(band, 2), WithA(InkOf(Hsv(262, 0.4f, 0.8f)), 0.6f));
  Fill(cv, band, Lit(pearl, 6, 0.6f));
  for (int k = 0; k < 8; ++k) {
    // The half step of 22.5 degrees sets the gems between the directions of the eight star points.
    V2 g = c + Polar(k * 45.0f + 22.5f, rim);
    Part(cv, Grow(Star(g, 4, 15, 7, k * 45.0f), 2), Hsv(k % 2 ? 190.0f : 290.0f, 0.55f, 1.0f), 6, 2);
  }
  Rng sparks(44);
  for (int i = 0; i < 26; ++i) {
    // The square root spreads the sparkles evenly by area; a plain random radius would crowd them
    // in the middle. Values above 0.64 land past the rim, in the haze.
    V2 p = c + Polar(sparks.Range(0, 360), half * std::sqrt(sparks.Range(0.02f, 0.9f)));
    Sparkle(cv, p, sparks.Range(4, 9), WithA(kWhite, sparks.Range(0.6f, 0.95f)), sparks.Range(0, 45));
  }
}

void ShadowBlob(const Canvas& cv) {
  FillOpt o;
  o.feather = 40;
  FillSolid(cv, Ellipse({64, 32}, {52, 20}), WithA(Rgb(0x140c24), 0.6f), o);
}
void ParticleDot(const Canvas& cv) {
  FillOpt o;
  o.feather = 14;
  FillSolid(cv, Circle({16, 16}, 9), kWhite, o);
}
void ParticleStar(const Canvas& cv) {
  FillOpt o;
  o.feather = 2;
  // The centre sits one unit low because a five-pointed star reaches further up than down.
  FillSolid(cv, Grow(Star({32, 33}, 5, 26, 11), 2), kWhite, o);
}
void ParticleConfetti(const Canvas& cv) {
  FillSolid(cv, RBox({16, 16}, {12, 6}, 2, 20), kWhite);
}

}  // namespace

// All sizes are multiples of r, so the coin keeps its look at any scale. The ink adds 0.07 * r:
// with r = 54 the whole is about 58 in radius.
void Coin(const Canvas& cv, V2 c, float r) {
  Col gold = Hsv(44, 0.85f, 1.0f);
  Shape disc = Circle(c, r);
  FillSolid(cv, Grow(disc, r * 0.07f), InkOf(gold));
  Fill(cv, disc, Lit(Scale(gold, 0.92f), r * 0.5f));
  // The face is lit on its own over the disc, which leaves a band of 0.24 * r that reads as a
  // raised rim.
  Shape face = Circle(c, r * 0.76f);
  Fill(cv, face, Lit(Hsv(48, 0.8f, 0.85f), r * 0.25f));
  FillSolid(cv, Ring(face, r * 0.05f), WithA(InkOf(gold), 0.5f));
  Shape st = Grow(Star(c + V2{0, r * 0.04f}, 5, r * 0.5f, r * 0.22f), r * 0.04f);
  FillSolid(cv, Grow(st, r * 0.03f), WithA(InkOf(gold), 0.7f));
  Fill(cv, st, Lit(Hsv(50, 0.6f, 1.0f), r * 0.15f));
  Gloss(cv, disc, c + V2{-r * 0.35f, -r * 0.45f}, {r * 0.32f, r * 0.16f}, -35, 0.6f);
}

void Cookie(const Canvas& cv, V2 c, float r) {
  Col dough = Hsv(34, 0.62f, 0.9f);
  Col choc = Hsv(18, 0.7f, 0.32f);
  Shape bite = Union(
      {Circle(c + V2{r * 0.95f, -r * 0.7f}, r * 0.3f), Circle(c + V2{r * 0.62f, -r * 0.98f}, r * 0.26f)});
  std::vector<Shape> lumps;
  for (int i = 0; i < 14; ++i) lumps.push_back(Circle(c + Polar(i * 360.0f / 14, r * 0.9f), r * 0.16f));
  // The bite is cut after the lumps are blended in, so its edge stays crisp, and the ink grown
  // from the result follows it.
  Shape cookie = Minus(Blend(Circle(c, r * 0.92f), Union(lumps), r * 0.1f), bite);
  FillSolid(cv, Grow(cookie, r * 0.06f), InkOf(dough));
  Paint lit = Lit(dough, r * 0.4f, 0.2f);
  Fill(cv, cookie, [=](const Px& p) {
    float n = Fbm(p.q.x * 0.15f, p.q.y * 0.15f, 64, 9, 3);
    return Scale(lit(p), 0.88f + 0.22f * n);
  });
  // A darker baked rim.
  FillOpt rim{r * 0.25f, &cookie, Mode::Over, 0.35f};
  // Clipped to the cookie and feathered, so the darker tone fades inward and also runs along the
  // bite.
  FillSolid(cv, Ring(cookie, r * 0.12f), Hsv(26, 0.7f, 0.6f), rim);
  Rng rng(33);
  for (int i = 0; i < 9; ++i) {
    float a = i * 40.0f + rng.Range(-12, 12),
          d = (i % 3 == 0 ? 0.2f : 0.56f) * r + rng.Range(-0.06f, 0.06f) * r;
    // Moves the last chip to the centre only after its random numbers are drawn, so the chips'
    // random sequence is unchanged.
    if (i == 8) d = 0;
    V2 q = c + Polar(a, d);
    Shape chip = Ellipse(q, {r * rng.Range(0.1f, 0.14f), r * rng.Range(0.08f, 0.1f)}, rng.Range(0, 180));
    // A slightly larger, see-through brown under each chip makes it look sunk into the dough. Both
    // fills are clipped to the cookie, so a chip can't hang over the bite.
    Fill(cv, Grow(chip, r * 0.02f), Solid(WithA(Hsv(26, 0.7f, 0.5f), 0.7f)), {0, &cookie});
    Fill(cv, chip, Lit(choc, r * 0.08f, 0.6f), {0, &cookie});
  }
  Gloss(cv, cookie, c + V2{-r * 0.4f, -r * 0.45f}, {r * 0.3f, r * 0.14f}, -35, 0.3f);
}

// The order of the calls is the order of the table in README.md. AddFlat stores the drawing
// function and runs it later, which is why the loops capture k by value.
void AddProps(Assets& a) {
  AddFlat(a, "crate_wood.png", 256, 256, "wooden crate that falls onto an area", CrateWood);
  AddFlat(a, "crate_metal.png", 256, 256, "metal crate (lootbox of higher stages)", CrateMetal);
  for (int k = 0; k < 4; ++k)
    AddFlat(a, "crate_wood_piece_" + std::to_string(k) + ".png", 64, 64,
            "broken wooden crate: flying plank piece", [k](const Canvas& cv) { WoodPiece(cv, k); });
  for (int k = 0; k < 4; ++k)
    AddFlat(a, "crate_metal_piece_" + std::to_string(k) + ".png", 64, 64, "broken metal crate: flying shard",
            [k](const Canvas& cv) { MetalPiece(cv, k); });
  AddFlat(a, "splinter.png", 64, 64, "wood splinter particle of a breaking crate", Splinter);
  AddFlat(a, "sparkle.png", 128, 128, "four-point sparkle flash (break, reveal, merge)", SparkleFx);
  AddFlat(a, "puff.png", 128, 128, "white smoke puff (break, merge, arrival)", Puff);
  AddFlat(a, "coin.png", 128, 128, "gold coin (produced coins, flying coins)", [](const Canvas& cv) {
    Coin(cv, {64, 64}, 54);
  });
  AddFlat(a, "dropping.png", 128, 128, "the cute dropping a Pux leaves when it produces coins", Dropping);
  AddFlat(a, "cookie.png", 128, 128, "cookie power item", [](const Canvas& cv) { Cookie(cv, {64, 66}, 56); });
  AddFlat(a, "magnet.png", 128, 128, "magnet power item", Magnet);
  AddFlat(a, "god_rays.png", 256, 256, "wide radial rays behind the discovery card (rotated)", GodRays);
  AddFlat(a, "ground_grass.png", 256, 256, "tileable grass texture of the area ground plane", GroundGrass);
  AddFlat(a, "ground_sand.png", 256, 256, "tileable warm sand of the second area's ground", GroundSand);
  AddFlat(a, "ground_snow.png", 256, 256, "tileable snow of the third area's ground", GroundSnow);
  // Twice the side of the other grounds. GroundEthereal reads the width from the canvas, and its
  // transparent outer part needs no tiling.
  AddFlat(a, "ground_ethereal.png", 512, 512,
          "round clearing the ethereal Pux floats over, seen from above (transparent round it)",
          GroundEthereal);
  AddFlat(a, "shadow.png", 128, 64, "soft shadow blob under Puxes and crates", ShadowBlob);
  AddFlat(a, "particle_dot.png", 32, 32, "soft white particle dot (tinted by the particle system)",
          ParticleDot);
  AddFlat(a, "particle_star.png", 64, 64, "white star particle (tinted)", ParticleStar);
  AddFlat(a, "particle_confetti.png", 32, 32, "white confetti strip particle (tinted)", ParticleConfetti);
}

}  // namespace sprites
