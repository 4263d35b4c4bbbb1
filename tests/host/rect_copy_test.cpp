#include "host/backends/sdl/rect_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using host::Color;
using host::Vector2;
using host::Vertex;
using host::backend::FindRectCopy;
using host::backend::RectCopy;

namespace {

// Corners of a rectangle with their texture coordinates: top-left, top-right, bottom-right,
// bottom-left, the order Renderer::DrawQuad takes.
struct Corners {
  Vector2 at[4];
  Vector2 uv[4];
};

Corners Upright(float x0, float y0, float x1, float y1, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
  return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
          {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}}};
}

// The two triangles, by corner numbers.
std::array<Vertex, 6> Pair(const Corners& c, std::array<int, 6> order, Color colour = Color::White()) {
  std::array<Vertex, 6> v;
  for (size_t i = 0; i < 6; ++i) v[i] = {c.at[order[i]], colour, c.uv[order[i]]};
  return v;
}

constexpr std::array<int, 6> kQuadOrder = {0, 1, 2, 0, 2, 3};  // DrawQuad's
constexpr std::array<int, 6> kUiOrder = {3, 0, 1, 3, 1, 2};    // an image's: bl, tl, tr, bl, tr, br

struct CopyCase {
  std::string name;
  std::array<Vertex, 6> vertices;
  bool isCopy;
  RectCopy want;  // when it is one
};

std::vector<CopyCase> Cases() {
  std::vector<CopyCase> cases;
  const Corners whole = Upright(10, 20, 74, 52);  // a 64x32 texture drawn 1:1
  cases.push_back({"DrawQuadOrder", Pair(whole, kQuadOrder), true, {0, 0, 64, 32, 10, 20, 64, 32}});
  cases.push_back({"ImageOrder", Pair(whole, kUiOrder), true, {0, 0, 64, 32, 10, 20, 64, 32}});
  // The other diagonal: top-left, top-right, bottom-left and top-right, bottom-right, bottom-left.
  cases.push_back({"OtherDiagonal", Pair(whole, {0, 1, 3, 1, 2, 3}), true, {0, 0, 64, 32, 10, 20, 64, 32}});
  {
    RectCopy mirrored{0, 0, 64, 32, 10, 20, 64, 32};
    mirrored.flipX = true;
    cases.push_back(
        {"MirroredAcross", Pair(Upright(10, 20, 74, 52, {1, 0}, {0, 1}), kQuadOrder), true, mirrored});
    RectCopy upsideDown{0, 0, 64, 32, 10, 20, 64, 32};
    upsideDown.flipY = true;
    cases.push_back(
        {"UpsideDown", Pair(Upright(10, 20, 74, 52, {0, 1}, {1, 0}), kQuadOrder), true, upsideDown});
  }
  // Scaled, at fractional pixels: the pixels whose centres lie inside.
  cases.push_back({"ScaledAtFractions",
                   Pair(Upright(10.6f, 20.4f, 41.5f, 36.49f), kQuadOrder),
                   true,
                   {0, 0, 64, 32, 11, 20, 31, 16}});
  // A part of the texture: its texel rectangle.
  cases.push_back({"APart",
                   Pair(Upright(0, 0, 16, 8, {0.25f, 0.5f}, {0.5f, 0.75f}), kQuadOrder),
                   true,
                   {16, 16, 16, 8, 0, 0, 16, 8}});
  // A fill that ends between texels: rounding moves its end a quarter of a pixel on screen.
  cases.push_back({"FillEndingBetweenTexels",
                   Pair(Upright(0, 0, 20, 32, {0, 0}, {0.37f, 1}), kQuadOrder),
                   true,
                   {0, 0, 24, 32, 0, 0, 20, 32}});
  // Magnified, the same part of a texel would be several pixels on screen.
  cases.push_back(
      {"MagnifiedBetweenTexels", Pair(Upright(0, 0, 400, 32, {0, 0}, {0.37f, 1}), kQuadOrder), false});
  {
    Corners turned = whole;
    turned.at[1].y += 5;  // the top edge slopes
    cases.push_back({"Sloped", Pair(turned, kQuadOrder), false});
    Corners sheared = whole;
    sheared.uv[2].x = 0.9f;  // the bottom row shows less of the texture than the top
    cases.push_back({"ShearedTexture", Pair(sheared, kQuadOrder), false});
    // A quarter turn: the texture's rows run down the screen.
    Corners quarter = Upright(10, 20, 42, 84);
    quarter.uv[0] = {0, 1}, quarter.uv[1] = {0, 0}, quarter.uv[2] = {1, 0}, quarter.uv[3] = {1, 1};
    cases.push_back({"QuarterTurn", Pair(quarter, kQuadOrder), false});
  }
  // Two triangles on one side of the rectangle overlap and leave a corner bare.
  cases.push_back({"SharingASideNotADiagonal", Pair(whole, {1, 2, 3, 0, 2, 3}), false});
  cases.push_back({"OneTriangleTwice", Pair(whole, {0, 1, 2, 0, 1, 2}), false});
  {
    auto v = Pair(whole, kQuadOrder);
    v[4].color = Color{1, 0, 0, 1};
    cases.push_back({"TwoColours", v, false});
  }
  cases.push_back({"BeyondTheTexture", Pair(Upright(0, 0, 64, 32, {0, 0}, {2, 1}), kQuadOrder), false});
  {
    RectCopy nothing;
    nothing.dstW = nothing.dstH = 0;
    cases.push_back({"NoArea", Pair(Upright(5, 5, 5, 30), kQuadOrder), true, nothing});
  }
  return cases;
}

class RectCopyCases : public ::testing::TestWithParam<CopyCase> {};

TEST_P(RectCopyCases, FindsTheCopyTheTrianglesMake) {
  const CopyCase& c = GetParam();
  RectCopy got;
  ASSERT_EQ(FindRectCopy(c.vertices, 64, 32, got), c.isCopy);
  if (!c.isCopy) return;
  EXPECT_EQ(got.dstW, c.want.dstW);
  EXPECT_EQ(got.dstH, c.want.dstH);
  if (c.want.dstW == 0) return;
  EXPECT_EQ((std::array{got.srcX, got.srcY, got.srcW, got.srcH}),
            (std::array{c.want.srcX, c.want.srcY, c.want.srcW, c.want.srcH}));
  EXPECT_EQ((std::array{got.dstX, got.dstY}), (std::array{c.want.dstX, c.want.dstY}));
  EXPECT_EQ(got.flipX, c.want.flipX);
  EXPECT_EQ(got.flipY, c.want.flipY);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RectCopyCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Without a texture the pair is a filled rectangle: whatever texture coordinates it carries.
TEST(RectCopy, WithoutATextureOnlyTheRectangleAndItsColourCount) {
  Corners turned = Upright(10.6f, 20, 30, 40.5f);
  turned.uv[0] = {0, 1}, turned.uv[1] = {0.3f, 0}, turned.uv[2] = {1, 0.7f}, turned.uv[3] = {1, 1};
  RectCopy got;
  ASSERT_TRUE(FindRectCopy(Pair(turned, kUiOrder, Color{1, 0, 0, 0.5f}), 0, 0, got));
  EXPECT_EQ((std::array{got.dstX, got.dstY, got.dstW, got.dstH}), (std::array{11, 20, 19, 21}));
  EXPECT_EQ(got.color, (Color{1, 0, 0, 0.5f}));
  auto v = Pair(turned, kUiOrder);
  v[2].color = Color{0, 0, 0, 1};
  EXPECT_FALSE(FindRectCopy(v, 0, 0, got));
}

// The pieces of a sliced image meet at fractional pixels: together they cover every pixel of the
// whole once, as the triangles did, with no column left bare or drawn twice.
TEST(RectCopy, PiecesMeetingBetweenPixelsCoverEachPixelOnce) {
  const float edges[] = {3.3f, 9.5f, 10.49f, 27.7f, 40.2f};
  int covered[48] = {};
  for (int i = 0; i + 1 < 5; ++i) {
    RectCopy got;
    ASSERT_TRUE(FindRectCopy(Pair(Upright(edges[i], 0, edges[i + 1], 10), kQuadOrder), 64, 32, got));
    for (int x = got.dstX; x < got.dstX + got.dstW; ++x) ++covered[x];
  }
  for (int x = 0; x < 48; ++x) {
    const float centre = static_cast<float>(x) + 0.5f;
    EXPECT_EQ(covered[x], centre > edges[0] && centre < edges[4] ? 1 : 0) << "pixel " << x;
  }
}

struct CropCase {
  std::string name;
  RectCopy copy;
  bool inside;
  RectCopy want;  // when some of it is
};

RectCopy Copy(std::array<int, 4> src, std::array<int, 4> dst, bool flipX = false, bool flipY = false) {
  RectCopy c{src[0], src[1], src[2], src[3], dst[0], dst[1], dst[2], dst[3]};
  c.flipX = flipX;
  c.flipY = flipY;
  return c;
}

// A target of 100 x 50 pixels.
std::vector<CropCase> CropTable() {
  return {
      {"WhollyInside", Copy({0, 0, 64, 32}, {10, 10, 80, 40}), true, Copy({0, 0, 64, 32}, {10, 10, 80, 40})},
      {"OneTexelOverEverything", Copy({0, 0, 1, 1}, {-1400, -1900, 3348, 4783}), true,
       Copy({0, 0, 1, 1}, {0, 0, 100, 50})},
      // 64 texels over 128 pixels from x = -32: the first 16 texels are off screen.
      {"TwiceAsLargePastTheLeft", Copy({0, 0, 64, 32}, {-32, 0, 128, 32}), true,
       Copy({16, 0, 48, 32}, {0, 0, 96, 32})},
      // Mirrored, the texels past the left edge are the last ones.
      {"MirroredPastTheLeft", Copy({0, 0, 64, 32}, {-32, 0, 128, 32}, true), true,
       Copy({0, 0, 48, 32}, {0, 0, 96, 32}, true)},
      // Reduced past the bottom: 32 texel rows over 16 pixels from y = 40, 10 pixels inside.
      {"HalvedPastTheBottom", Copy({0, 0, 64, 32}, {0, 40, 32, 16}), true,
       Copy({0, 0, 64, 20}, {0, 40, 32, 10})},
      // Magnified ten times, a cut texel would show visibly narrower: left for SDL.
      {"MagnifiedPastTheEdge", Copy({0, 0, 8, 8}, {-35, 0, 80, 80}), true,
       Copy({0, 0, 8, 8}, {-35, 0, 80, 80})},
      {"WhollyOutside", Copy({0, 0, 64, 32}, {100, 0, 20, 20}), false},
      {"NothingToDraw", Copy({0, 0, 64, 32}, {10, 10, 0, 20}), false},
  };
}

class CropCases : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropCases, KeepsThePartInsideTheTarget) {
  const CropCase& c = GetParam();
  RectCopy got = c.copy;
  ASSERT_EQ(host::backend::CropToTarget(got, 100, 50), c.inside);
  if (!c.inside) return;
  EXPECT_EQ((std::array{got.srcX, got.srcY, got.srcW, got.srcH}),
            (std::array{c.want.srcX, c.want.srcY, c.want.srcW, c.want.srcH}));
  EXPECT_EQ((std::array{got.dstX, got.dstY, got.dstW, got.dstH}),
            (std::array{c.want.dstX, c.want.dstY, c.want.dstW, c.want.dstH}));
}

INSTANTIATE_TEST_SUITE_P(Copies, CropCases, ::testing::ValuesIn(CropTable()),
                         [](const auto& info) { return info.param.name; });

// A magnified copy past the edge is cut at texel edges: every piece shows whole texels, and each
// pixel kept shows the texel whose part holds its centre.
TEST(CutToTarget, AMagnifiedCopyPastTheEdgesIsCutAtTexelEdges) {
  struct Case {
    const char* name;
    RectCopy copy;
  };
  const Case cases[] = {
      {"TenTimesPastTheLeft", Copy({0, 0, 8, 8}, {-35, 0, 80, 80})},
      {"MirroredPastBothSides", Copy({2, 0, 5, 4}, {-333, -7, 1000, 70}, true)},
      {"FarPastEverySide", Copy({0, 0, 2, 2}, {-4970, -4940, 10000, 10000})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<RectCopy, 9> pieces;
    const int n = host::backend::CutToTarget(c.copy, 100, 50, pieces);
    ASSERT_GT(n, 0);
    std::vector<int> shown(100 * 50, -1);
    for (int i = 0; i < n; ++i) {
      const RectCopy& p = pieces[static_cast<size_t>(i)];
      ASSERT_GE(p.dstX, 0);
      ASSERT_GE(p.dstY, 0);
      ASSERT_LE(p.dstX + p.dstW, 100);
      ASSERT_LE(p.dstY + p.dstH, 50);
      for (int y = p.dstY; y < p.dstY + p.dstH; ++y)
        for (int x = p.dstX; x < p.dstX + p.dstW; ++x) {
          ASSERT_EQ(shown[static_cast<size_t>(y * 100 + x)], -1) << "pixel drawn twice";
          // The texel this piece shows there, under SDL's even scaling of the piece.
          const int tx = p.srcX + (p.flipX ? p.srcW - 1 - (x - p.dstX) * p.srcW / p.dstW
                                           : (x - p.dstX) * p.srcW / p.dstW);
          const int ty = p.srcY + (y - p.dstY) * p.srcH / p.dstH;
          shown[static_cast<size_t>(y * 100 + x)] = ty * 1000 + tx;
        }
    }
    const RectCopy& w = c.copy;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) {
        const int along = static_cast<int>(std::floor((x + 0.5 - w.dstX) * w.srcW / w.dstW));
        const int down = static_cast<int>(std::floor((y + 0.5 - w.dstY) * w.srcH / w.dstH));
        const bool inside = along >= 0 && along < w.srcW && down >= 0 && down < w.srcH;
        const int want =
            inside ? (w.srcY + down) * 1000 + (w.flipX ? w.srcX + w.srcW - 1 - along : w.srcX + along) : -1;
        ASSERT_EQ(shown[static_cast<size_t>(y * 100 + x)], want) << "pixel " << x << "," << y;
      }
  }
}

}  // namespace
