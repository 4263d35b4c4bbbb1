// The software renderer draws upright rectangles of triangles as copies, and blended, scaled or
// tinted copies through pictures baked once and kept while they look the same: what shows must be
// what the triangles say, on the first frame and on the frames after, whatever changed between.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "host/render.h"
#include "render_test_util.h"

using host::Color;
using host::Rect;
using host::Renderer;
using host::Vector2;
using host::Vertex;
using render_test::At;
using render_test::ExpectRgb;
using render_test::Rgb;
using render_test::Solid;

namespace {

std::vector<uint8_t> Frame(Renderer& r, Color clear, const std::function<void()>& draw) {
  r.BeginFrame(clear);
  draw();
  r.EndFrame();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(r.ReadPixels(px, w, h));
  return px;
}

// Left half red, right half blue, fully opaque unless told.
std::vector<uint8_t> Halves(int w, int h, uint8_t alpha = 255) {
  std::vector<uint8_t> px = Solid(w, h, 255, 0, 0, alpha);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) {
      uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = 0;
      p[2] = 255;
    }
  return px;
}

void Quad(Renderer& r, const host::Texture* t, Rect d, Color tint = Color::White(), Rect uv = {0, 0, 1, 1}) {
  const Vector2 corners[4] = {
      {d.x, d.y}, {d.x + d.width, d.y}, {d.x + d.width, d.y + d.height}, {d.x, d.y + d.height}};
  r.DrawQuad(t, corners, uv, tint);
}

// What a colour c drawn with alpha a over white comes to, per channel.
int OverWhite(int c, float a) {
  return static_cast<int>(c * a + 255 * (1 - a) + 0.5f);
}

struct Spot {
  int x, y;
  Rgb want;
};

// Draws the same frame over white a few times and looks at the spots on each: the first bakes its
// copies, the later ones copy what was kept.
void ExpectOnEveryFrame(Renderer& r, const std::function<void()>& draw, std::initializer_list<Spot> spots) {
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const auto px = Frame(r, Color::White(), draw);
    for (const Spot& s : spots) ExpectRgb(px, r.width(), s.x, s.y, s.want);
  }
}

TEST(RenderCopies, ScaledTintedAndMirroredCopiesShowTheSameOnEveryFrame) {
  auto r = host::CreateSoftwareRenderer(100, 100);
  const host::Texture* halves = r->CreateTexture("halves", 4, 2, Halves(4, 2));
  ExpectOnEveryFrame(
      *r,
      [&] {
        Quad(*r, halves, {10, 10, 40, 20}, Color{0.5f, 1, 1, 0.5f});
        Quad(*r, halves, {10.4f, 40.6f, 40, 20}, Color::White(), {1, 0, -1, 1});  // mirrored, between pixels
      },
      {{15, 15, {OverWhite(128, 0.5f), OverWhite(0, 0.5f), OverWhite(0, 0.5f)}},
       {45, 25, {OverWhite(0, 0.5f), OverWhite(0, 0.5f), 255}},
       {55, 15, {255, 255, 255}},  // past its right edge
       {15, 50, {0, 0, 255}},
       {45, 50, {255, 0, 0}},
       // The edges fall on the pixels whose centres lie inside.
       {10, 50, {0, 0, 255}},
       {50, 50, {255, 255, 255}},
       {15, 40, {255, 255, 255}},
       {15, 41, {0, 0, 255}}});
}

TEST(RenderCopies, CopiesReachingPastTheFrameShowThePartInside) {
  auto r = host::CreateSoftwareRenderer(100, 100);
  const host::Texture* wide = r->CreateTexture("wide", 8, 2, Halves(8, 2));
  const host::Texture* few = r->CreateTexture("few", 2, 2, Halves(2, 2));
  const host::Texture* dot = r->CreateTexture("dot", 1, 1, Solid(1, 1, 255, 255, 255));
  ExpectOnEveryFrame(*r,
                     [&] {
                       Quad(*r, wide, {-8, 30, 16, 4});   // twice as large: its red half off the left edge
                       Quad(*r, wide, {92, 40, 16, 4});   // and its blue half off the right
                       Quad(*r, few, {-30, 60, 80, 20});  // forty times as large
                       // A dimmer far larger than the screen.
                       Quad(*r, dot, {-1400, -1900, 3348, 4783}, Color{0, 0, 0, 0.5f});
                     },
                     {{1, 31, {0, 0, 128}},
                      {7, 33, {0, 0, 128}},
                      {8, 31, {128, 128, 128}},
                      {99, 41, {128, 0, 0}},
                      {91, 41, {128, 128, 128}},
                      {5, 70, {128, 0, 0}},
                      {15, 70, {0, 0, 128}},
                      {55, 70, {128, 128, 128}}});
}

TEST(RenderCopies, AKeptCopyFollowsItsTextureAndItsSize) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  r->CreateTexture("blob", 2, 2, Solid(2, 2, 255, 0, 0, 200));
  host::Texture* t = r->FindMutableTexture("blob");
  const float a = 200.0f / 255.0f;
  for (int frame = 0; frame < 3; ++frame) {
    const auto px = Frame(*r, Color::White(), [&] { Quad(*r, t, {0, 0, 40, 20}); });
    ExpectRgb(px, 64, 30, 10, {255, OverWhite(0, a), OverWhite(0, a)});
  }
  t->SetPixels(2, 2, Solid(2, 2, 0, 255, 0, 200));
  auto px = Frame(*r, Color::White(), [&] { Quad(*r, t, {0, 0, 40, 20}); });
  ExpectRgb(px, 64, 30, 10, {OverWhite(0, a), 255, OverWhite(0, a)});
  // Smaller: nothing of the larger copy is left where the smaller one does not reach.
  px = Frame(*r, Color::White(), [&] { Quad(*r, t, {0, 0, 20, 10}); });
  ExpectRgb(px, 64, 10, 5, {OverWhite(0, a), 255, OverWhite(0, a)});
  ExpectRgb(px, 64, 30, 15, {255, 255, 255});
  // A new tint is a new look.
  px = Frame(*r, Color::White(), [&] { Quad(*r, t, {0, 0, 20, 10}, Color{1, 0.5f, 1, 1}); });
  ExpectRgb(px, 64, 10, 5, {OverWhite(0, a), OverWhite(128, a), OverWhite(0, a)});
}

TEST(RenderCopies, BakingACopyKeepsTheClipAndTheTargetDrawnOn) {
  auto r = host::CreateSoftwareRenderer(100, 100);
  const host::Texture* halves = r->CreateTexture("halves", 4, 2, Halves(4, 2, 254));
  const host::Texture* red = r->CreateTexture("red", 2, 2, Solid(2, 2, 255, 0, 0));
  int tint = 0;
  // Every frame a new tint (of a channel the picture has none of), so a copy is baked inside the
  // clip and inside the cached layer.
  const auto draw = [&] {
    const Color t{1, 1 - 0.01f * static_cast<float>(++tint), 1, 1};
    if (r->BeginCachedLayer(1)) {
      Quad(*r, red, {0, 80, 100, 20});
      r->PushClip({0, 60, 20, 20});
      Quad(*r, halves, {0, 60, 40, 20}, t);
      Quad(*r, halves, {0, 60, 40, 20}, t);
      r->PopClip();
      r->EndCachedLayer();
    }
    r->PushClip({0, 0, 50, 100});
    Quad(*r, halves, {0, 0, 100, 20}, t);
    r->FillRect({0, 30, 100, 20}, Color{0, 1, 0, 1});
    r->PopClip();
    r->FillRect({60, 60, 20, 10}, Color{0, 0, 0, 1});
  };
  for (int frame = 0; frame < 4; ++frame) {  // drawn, recorded, copied, copied
    SCOPED_TRACE(frame);
    const auto px = Frame(*r, Color::White(), draw);
    ExpectRgb(px, 100, 10, 10, {255, 0, 0});
    ExpectRgb(px, 100, 75, 10, {255, 255, 255});  // clipped away
    ExpectRgb(px, 100, 25, 40, {0, 255, 0});
    ExpectRgb(px, 100, 75, 40, {255, 255, 255});  // clipped away
    ExpectRgb(px, 100, 10, 70, {255, 0, 0});      // the layer
    ExpectRgb(px, 100, 30, 70, {255, 255, 255});  // clipped away in it
    ExpectRgb(px, 100, 50, 90, {255, 0, 0});
    ExpectRgb(px, 100, 70, 65, {0, 0, 0});  // drawn after, onto the frame
  }
}

TEST(RenderCopies, CopiesBeyondWhatIsKeptAreDrawnAllTheSame) {
  // Each copy as wide as the frame and a new look: only a few find room to be kept.
  auto r = host::CreateSoftwareRenderer(40, 40);
  const host::Texture* white = r->CreateTexture("white", 2, 2, Solid(2, 2, 255, 255, 255));
  for (int frame = 0; frame < 3; ++frame) {
    const auto px = Frame(*r, Color::Black(), [&] {
      for (int i = 0; i < 12; ++i) {
        const float v = static_cast<float>(i + frame * 12) / 40.0f;
        Quad(*r, white, {0, static_cast<float>(i % 2) * 20, 40, 20}, Color{v, 1 - v, 0.5f, 1});
      }
    });
    // The last two drawn show, top and bottom.
    for (int i : {10, 11}) {
      const float v = static_cast<float>(i + frame * 12) / 40.0f;
      ExpectRgb(px, 40, 20, (i % 2) * 20 + 10,
                {static_cast<int>(v * 255 + 0.5f), static_cast<int>((1 - v) * 255 + 0.5f), 128});
    }
  }
}

// Pieces of a sliced picture whose edges fall between pixels, and a turned piece among them.
TEST(RenderCopies, TrianglesAndCopiesOfOneDrawShowInTheirOrderWithNoSeams) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  // Half transparent: each piece blends over those before it.
  const host::Texture* halves = r->CreateTexture("halves", 4, 2, Halves(4, 2, 128));
  std::vector<Vertex> v;
  const auto piece = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d, Rect uv) {
    // bl, tl, tr, bl, tr, br, as an image gives them
    const Vertex bl{d, Color::White(), {uv.x, uv.y + uv.height}}, tl{a, Color::White(), {uv.x, uv.y}};
    const Vertex tr{b, Color::White(), {uv.x + uv.width, uv.y}},
        br{c, Color::White(), {uv.x + uv.width, uv.y + uv.height}};
    v.insert(v.end(), {bl, tl, tr, bl, tr, br});
  };
  const float xs[] = {2.3f, 7.5f, 30.49f, 41.7f}, ys[] = {3.6f, 9.2f, 20.5f, 30.1f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      piece({xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]},
            {0.25f * static_cast<float>(i % 2), 0, 0.25f, 1});
  // A red piece turned a little, over the middle, then a blue copy over half of it.
  piece({12, 12}, {28, 10}, {30, 26}, {14, 28}, {0, 0, 0.5f, 1});
  piece({22, 15}, {36, 15}, {36, 24}, {22, 24}, {0.5f, 0, 0.5f, 1});
  for (int frame = 0; frame < 2; ++frame) {
    const auto px = Frame(*r, Color::Black(), [&] { r->DrawTriangles(halves, v, {}); });
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        const bool inside = cx > xs[0] && cx < xs[3] && cy > ys[0] && cy < ys[3];
        const Rgb got = At(px, 64, x, y);
        EXPECT_EQ(got.r + got.g + got.b > 0, inside) << x << "," << y;
      }
    ExpectRgb(px, 64, 5, 5, {128, 0, 0});     // a piece alone
    ExpectRgb(px, 64, 18, 18, {192, 0, 0});   // the turned piece over one
    ExpectRgb(px, 64, 27, 18, {96, 0, 128});  // the copy over both
    ExpectRgb(px, 64, 33, 18, {64, 0, 128});
  }
}

// Rectangles of one colour without a texture are filled, blended as triangles would be, and a
// gradient stays triangles.
TEST(RenderCopies, PlainRectanglesAreFilledAndGradientsDrawnAsTriangles) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  const auto rect = [](Rect d, Color top, Color bottom) {
    const Vertex tl{{d.x, d.y}, top}, tr{{d.x + d.width, d.y}, top};
    const Vertex br{{d.x + d.width, d.y + d.height}, bottom}, bl{{d.x, d.y + d.height}, bottom};
    return std::vector<Vertex>{bl, tl, tr, bl, tr, br};
  };
  std::vector<Vertex> v = rect({0, 0, 32.4f, 20}, Color{1, 0, 0, 0.5f}, Color{1, 0, 0, 0.5f});
  const auto more = rect({0, 30, 40, 20}, Color{0, 0, 1, 1}, Color{0, 0, 1, 1});
  const auto gradient = rect({44, 0, 20, 64}, Color{0, 0, 0, 1}, Color{1, 1, 1, 1});
  v.insert(v.end(), more.begin(), more.end());
  v.insert(v.end(), gradient.begin(), gradient.end());
  ExpectOnEveryFrame(*r, [&] { r->DrawTriangles(nullptr, v, {}); },
                     {{10, 10, {255, 128, 128}},
                      {31, 10, {255, 128, 128}},
                      {32, 10, {255, 255, 255}},
                      {20, 40, {0, 0, 255}},
                      {54, 2, {10, 10, 10}},
                      {54, 60, {241, 241, 241}}});
}

// Turned and far larger than the screen, as the discovery card's rays: SDL misdraws (or crashes
// on) triangles that long, so they reach it in pieces.
TEST(RenderCopies, ATurnedPictureFarLargerThanTheScreenShowsWhole) {
  auto r = host::CreateSoftwareRenderer(200, 200);
  // Red, green / blue, white quarters.
  std::vector<uint8_t> px = Solid(2, 2, 255, 0, 0);
  const uint8_t quarters[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) px[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] = quarters[i][c];
  const host::Texture* t = r->CreateTexture("quarters", 2, 2, std::move(px));
  const float half = 1300, turn = 0.3f;
  const Vector2 centre{100, 100};
  const auto turned = [&](Vector2 local) {
    return centre + Vector2{local.x * std::cos(turn) - local.y * std::sin(turn),
                            local.x * std::sin(turn) + local.y * std::cos(turn)};
  };
  const Vector2 corners[4] = {turned({-half, -half}), turned({half, -half}), turned({half, half}),
                              turned({-half, half})};
  const auto spot = [&](Vector2 local, Rgb want) {
    const Vector2 p = turned(local);
    return Spot{static_cast<int>(p.x), static_cast<int>(p.y), want};
  };
  ExpectOnEveryFrame(*r, [&] { r->DrawQuad(t, corners); },
                     {spot({-40, -40}, {255, 0, 0}), spot({40, -40}, {0, 255, 0}),
                      spot({-40, 40}, {0, 0, 255}), spot({40, 40}, {255, 255, 255})});
}

TEST(RenderCopies, AFrameShowsItsClearColourWhereNothingIsDrawn) {
  auto r = host::CreateSoftwareRenderer(16, 16);
  auto px = Frame(*r, Color::Black(), [&] { r->FillRect({0, 0, 16, 16}, Color::White()); });
  ExpectRgb(px, 16, 8, 8, {255, 255, 255});
  px = Frame(*r, Color{1, 0, 0, 1}, [] {});
  ExpectRgb(px, 16, 8, 8, {255, 0, 0});
  px = Frame(*r, Color{0, 0, 1, 1}, [&] {
    r->PushClip({0, 0, 4, 4});
    r->FillRect({0, 0, 16, 16}, Color::White());
    r->PopClip();
  });
  ExpectRgb(px, 16, 2, 2, {255, 255, 255});
  ExpectRgb(px, 16, 8, 8, {0, 0, 255});
}

}  // namespace
