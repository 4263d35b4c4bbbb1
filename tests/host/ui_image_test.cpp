/*
 * Checks the triangles Image generates for partial and nine-slice fills. The fill cases measure
 * total area and centre of area, which say how much is covered and where without depending on how
 * the shape is cut into triangles. The sliced tests also look at single vertices, and so rely on
 * the order in which pieces are written. The last test takes a sliced, partly filled image through
 * a whole frame and reads back what reaches the painter.
 */
#include <cmath>
#include <vector>

#include "host/ui/image.h"
#include "host/ui/ui_render.h"
#include "ui_fixture.h"

using host::Rect;
using host::Vector2;
using host::ui::FillMethod;
using host::ui::FillVertex;
using host::ui::Image;

namespace {

// Each three vertices make one triangle, worth half the cross product of two of its edges. The
// absolute value makes winding irrelevant, and overlapping triangles would count twice, so a
// correct area also means no overlap where the shape is right.
float Area(const std::vector<FillVertex>& v) {
  float a = 0;
  // Adding to i rather than subtracting from size() keeps an empty list from wrapping around,
  // since size_t has no negative values.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// Averages the triangles' centres weighted by their area, so small slivers pull little. With no
// area it returns the zero sum and avoids dividing by zero.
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
  // Its meaning depends on the method: 0 is left and 1 right for horizontal, 0 is bottom for
  // vertical, and for radial 0 is bottom, 1 right and 2 top.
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
  // The rectangle is 100 × 100, so dividing by 10000 turns the area into a share.
  EXPECT_NEAR(Area(v) / 10000.0f, c.areaShare, 1e-4f);
  if (c.areaShare > 0) {
    Vector2 got = Centroid(v);
    EXPECT_NEAR(got.x, c.centroid.x, 0.05f);
    EXPECT_NEAR(got.y, c.centroid.y, 0.05f);
  }
}

// The centres follow from the shapes. Three tenths from the left covers x -50..-20, with its
// middle at -35. An eighth counter-clockwise from the right is the triangle (0, 0), (50, 0), (50,
// 50), whose centre is (100/3, 50/3). Three quarters balance the missing quadrant at (-25, 25),
// which gives a third of its opposite, (25/3, -25/3).
INSTANTIATE_TEST_SUITE_P(
    Fill, FillCases,
    ::testing::Values(
        FillCase{"none_ignores_amount", FillMethod::None, 0.2f, 0, true, 1.0f, {0, 0}},
        FillCase{"horizontal_left", FillMethod::Horizontal, 0.3f, 0, true, 0.3f, {-35, 0}},
        FillCase{"horizontal_right", FillMethod::Horizontal, 0.3f, 1, true, 0.3f, {35, 0}},
        FillCase{"vertical_bottom", FillMethod::Vertical, 0.5f, 0, true, 0.5f, {0, -25}},
        FillCase{"empty", FillMethod::Horizontal, 0.0f, 0, true, 0.0f, {0, 0}},
        FillCase{"over_full_is_clamped", FillMethod::Horizontal, 3.0f, 0, true, 1.0f, {0, 0}},
        // From the top, clockwise, a quarter is the top-right quadrant.
        FillCase{"radial_quarter_top_cw", FillMethod::Radial360, 0.25f, 2, true, 0.25f, {25, 25}},
        FillCase{"radial_quarter_top_ccw", FillMethod::Radial360, 0.25f, 2, false, 0.25f, {-25, 25}},
        FillCase{"radial_half_bottom_cw", FillMethod::Radial360, 0.5f, 0, true, 0.5f, {-25, 0}},
        FillCase{"radial_eighth_right_ccw",
                 FillMethod::Radial360,
                 0.125f,
                 1,
                 false,
                 0.125f,
                 {100.0f / 3.0f, 50.0f / 3.0f}},
        FillCase{"radial_three_quarters",
                 FillMethod::Radial360,
                 0.75f,
                 2,
                 true,
                 0.75f,
                 {25.0f / 3.0f, -25.0f / 3.0f}},  // all but the top-left quadrant
        FillCase{"radial_full", FillMethod::Radial360, 1.0f, 0, true, 1.0f, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A half fill must cut the picture and not squeeze it: x ends at 5 of 10, so u ends at 0.5.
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
  // Nine pieces of two triangles each make 54 vertices. It is an assertion that stops the test
  // because the lines below index into the list.
  ASSERT_EQ(v.size(), 9u * 6u);
  EXPECT_NEAR(Area(v), 300.0f * 100.0f, 1e-2f);
  // The bottom-left corner piece: 20 × 10 units showing the picture's bottom-left 20 × 10 pixels.
  EXPECT_EQ(v[0].position, Vector2(0, 0));
  // Vertices 0 and 2 are opposite corners of the first piece, so together they give its size.
  EXPECT_EQ(v[2].position, Vector2(20, 10));
  EXPECT_NEAR(v[2].uv.x, 20.0f / 64.0f, 1e-6f);
  EXPECT_NEAR(v[2].uv.y, 1.0f - 10.0f / 32.0f, 1e-6f);
}

// Borders of 20 + 20 do not fit in a width of 20, so both are scaled by 20/40 and come out as 10.
TEST(ImageSliced, BordersLargerThanTheRectangleShrinkTogether) {
  std::vector<FillVertex> v;
  Image::BuildSliced({0, 0, 20, 100}, {20, 0, 20, 0}, {64, 32}, v);
  EXPECT_NEAR(Area(v), 20.0f * 100.0f, 1e-2f);
  float maxLeftX = 0;
  // The first six vertices are the first piece, on the left side.
  for (size_t i = 0; i < 6; ++i) maxLeftX = std::max(maxLeftX, v[i].position.x);
  EXPECT_FLOAT_EQ(maxLeftX, 10.0f);  // each side gets half
}

// The filled part is cut from the rectangle first, so the borders can then go around what is left.
// A quarter of 200 is 50, and from the right it starts at 10 + 200 - 50 = 160. Amounts above 1 are
// clamped, while radial and no fill keep the whole rectangle.
TEST(ImageSliced, LinearFillSlicesOverTheFilledPart) {
  using host::ui::OriginRight;
  using host::ui::OriginTop;
  struct Case {
    FillMethod method;
    float amount;
    int origin;
    Rect want;
  };
  const Rect r{10, 20, 200, 40};
  for (Case c : {Case{FillMethod::Horizontal, 0.25f, 0, {10, 20, 50, 40}},
                 Case{FillMethod::Horizontal, 0.25f, OriginRight, {160, 20, 50, 40}},
                 Case{FillMethod::Vertical, 0.5f, 0, {10, 20, 200, 20}},
                 Case{FillMethod::Vertical, 0.5f, OriginTop, {10, 40, 200, 20}},
                 Case{FillMethod::Horizontal, 2.0f, 0, r}, Case{FillMethod::Radial360, 0.5f, 0, r},
                 Case{FillMethod::None, 0.5f, 0, r}}) {
    Rect got = Image::FilledPart(r, c.method, c.amount, c.origin);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
    EXPECT_FLOAT_EQ(got.width, c.want.width);
    EXPECT_FLOAT_EQ(got.height, c.want.height);
  }
}

namespace {

// Keeps the vertices of the last call.
class VertexPainter : public host::ui::UiPainter {
 public:
  float Width(std::string_view s, const host::ui::TextStyle& st) override { return em.Width(s, st); }
  float LineHeight(const host::ui::TextStyle& st) override { return em.LineHeight(st); }
  void DrawTriangles(const host::Texture*, std::span<const host::ui::UiVertex> v) override {
    // A span owns nothing, so the vertices are copied to outlast the call.
    vertices.assign(v.begin(), v.end());
  }
  void DrawText(std::string_view, const host::ui::TextStyle&, host::Vector2, host::Color) override {}
  void PushClip(const host::Rect&) override {}
  void PopClip() override {}
  std::vector<host::ui::UiVertex> vertices;
  host::ui::EmMeasurer em;
};

}  // namespace

TEST_F(UiTest, ASlicedBarFilledAQuarterEndsInItsBorderAtTheFill) {
  host::ui::Canvas* c = MakeCanvas();
  Image* bar = MakeImage(c->transform(), {0, 0}, {200, 40});  // x 170..370 on the 540-wide screen
  host::Texture pill("pill", 40, 40, std::vector<uint8_t>(40 * 40 * 4, 255));
  // The image holds a plain pointer, so the texture must stay alive until the frame is drawn.
  bar->sprite = &pill;
  bar->type = host::ui::ImageType::Sliced;
  bar->border = {18, 18, 18, 18};
  bar->fillMethod = FillMethod::Horizontal;
  // A quarter of 200 is 50 units, which still has room for both borders of 18 without shrinking
  // them.
  bar->fillAmount = 0.25f;
  host::ui::UiFrame frame;
  host::ui::BuildUiFrame(frame);
  VertexPainter p;
  host::ui::DrawUiFrame(frame, p);
  ASSERT_EQ(p.vertices.size(), 9u * 6u);
  float right = 0, rightU = 0;
  for (const host::ui::UiVertex& v : p.vertices) {
    // Both assignments belong to the condition: the comma keeps the coordinate paired with the
    // vertex it came from.
    if (v.position.x >= right) right = v.position.x, rightU = v.uv.x;
  }
  // The bar starts at 170 and its filled part is 50 wide.
  EXPECT_NEAR(right, 220.0f, 0.01f);
  EXPECT_FLOAT_EQ(rightU, 1.0f);  // the picture's right border closes the filled part
}
