#include <cmath>
#include <vector>

#include "host/ui/image.h"
#include "ui_fixture.h"

using host::Rect;
using host::Vector2;
using host::ui::FillMethod;
using host::ui::FillVertex;
using host::ui::Image;

namespace {

float Area(const std::vector<FillVertex>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

Vector2 Centroid(const std::vector<FillVertex>& v) {
  Vector2 sum(0.0f);
  float total = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    float a = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    sum += (p + q + r) / 3.0f * a;
    total += a;
  }
  return total > 0 ? sum / total : sum;
}

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  int origin;
  bool clockwise;
  float areaShare;   // of the whole rectangle
  Vector2 centroid;  // rectangle from (-50, -50) to (50, 50)
};

class FillCases : public ::testing::TestWithParam<FillCase> {};

}  // namespace

TEST_P(FillCases, CoversTheFilledShare) {
  const FillCase& c = GetParam();
  std::vector<FillVertex> v;
  Image::BuildFill({-50, -50, 100, 100}, c.method, c.amount, c.origin, c.clockwise, v);
  EXPECT_NEAR(Area(v) / 10000.0f, c.areaShare, 1e-4f);
  if (c.areaShare > 0) {
    Vector2 got = Centroid(v);
    EXPECT_NEAR(got.x, c.centroid.x, 0.05f);
    EXPECT_NEAR(got.y, c.centroid.y, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fill, FillCases,
    ::testing::Values(FillCase{"none_ignores_amount", FillMethod::None, 0.2f, 0, true, 1.0f, {0, 0}},
                      FillCase{"horizontal_left", FillMethod::Horizontal, 0.3f, 0, true, 0.3f, {-35, 0}},
                      FillCase{"horizontal_right", FillMethod::Horizontal, 0.3f, 1, true, 0.3f, {35, 0}},
                      FillCase{"vertical_bottom", FillMethod::Vertical, 0.5f, 0, true, 0.5f, {0, -25}},
                      FillCase{"empty", FillMethod::Horizontal, 0.0f, 0, true, 0.0f, {0, 0}},
                      FillCase{"over_full_is_clamped", FillMethod::Horizontal, 3.0f, 0, true, 1.0f, {0, 0}},
                      // From the top, clockwise, a quarter is the top-right quadrant.
                      FillCase{"radial_quarter_top_cw", FillMethod::Radial360, 0.25f, 2, true, 0.25f, {25, 25}},
                      FillCase{"radial_quarter_top_ccw", FillMethod::Radial360, 0.25f, 2, false, 0.25f, {-25, 25}},
                      FillCase{"radial_half_bottom_cw", FillMethod::Radial360, 0.5f, 0, true, 0.5f, {-25, 0}},
                      FillCase{"radial_eighth_right_ccw", FillMethod::Radial360, 0.125f, 1, false, 0.125f,
                               {100.0f / 3.0f, 50.0f / 3.0f}},
                      FillCase{"radial_three_quarters", FillMethod::Radial360, 0.75f, 2, true, 0.75f,
                               {25.0f / 3.0f, -25.0f / 3.0f}},  // all but the top-left quadrant
                      FillCase{"radial_full", FillMethod::Radial360, 1.0f, 0, true, 1.0f, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFill, TextureCoordinatesFollowThePictureTopDown) {
  std::vector<FillVertex> v;
  Image::BuildFill({0, 0, 10, 20}, FillMethod::Horizontal, 0.5f, 0, true, v);
  for (const FillVertex& p : v) {
    EXPECT_NEAR(p.uv.x, p.position.x / 10.0f, 1e-6f);
    EXPECT_NEAR(p.uv.y, 1.0f - p.position.y / 20.0f, 1e-6f);  // local +Y up, texture rows down
    EXPECT_LE(p.uv.x, 0.5f + 1e-6f);
  }
}

TEST(ImageSliced, CornersKeepTheirSizeAndTheMiddleStretches) {
  std::vector<FillVertex> v;
  Image::BuildSliced({0, 0, 300, 100}, {20, 10, 20, 10}, {64, 32}, v);
  ASSERT_EQ(v.size(), 9u * 6u);
  EXPECT_NEAR(Area(v), 300.0f * 100.0f, 1e-2f);
  // The bottom-left corner piece: 20 × 10 units showing the picture's bottom-left 20 × 10 pixels.
  EXPECT_EQ(v[0].position, Vector2(0, 0));
  EXPECT_EQ(v[2].position, Vector2(20, 10));
  EXPECT_NEAR(v[2].uv.x, 20.0f / 64.0f, 1e-6f);
  EXPECT_NEAR(v[2].uv.y, 1.0f - 10.0f / 32.0f, 1e-6f);
}

TEST(ImageSliced, BordersLargerThanTheRectangleShrinkTogether) {
  std::vector<FillVertex> v;
  Image::BuildSliced({0, 0, 20, 100}, {20, 0, 20, 0}, {64, 32}, v);
  EXPECT_NEAR(Area(v), 20.0f * 100.0f, 1e-2f);
  float maxLeftX = 0;
  for (size_t i = 0; i < 6; ++i) maxLeftX = std::max(maxLeftX, v[i].position.x);
  EXPECT_FLOAT_EQ(maxLeftX, 10.0f);  // each side gets half
}
