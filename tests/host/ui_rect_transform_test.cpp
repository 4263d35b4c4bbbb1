#include <cmath>

#include "host/ui/rect_transform.h"
#include "ui_fixture.h"

using host::Rect;
using host::Vector2;
using host::ui::RectTransform;

namespace {

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // screen pixels, top-left origin, on a 540×960 screen
};

class RectCases : public UiTest, public ::testing::WithParamInterface<RectCase> {};

}  // namespace

TEST_P(RectCases, PlacesTheRectangleOnTheScreen) {
  const RectCase& c = GetParam();
  auto* canvas = MakeCanvas();
  RectTransform* rt = MakeRect(canvas->transform(), c.anchoredPosition, c.sizeDelta);
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  ExpectRect(rt->ScreenRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectCases,
    ::testing::Values(
        RectCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {230, 435, 100, 50}},
        RectCase{"bottom_left_pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}, {5, 925, 40, 30}},
        RectCase{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {60, 80}, {480, 0, 60, 80}},
        RectCase{"stretched_inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 520, 920}},
        RectCase{"top_bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}, {0, 10, 540, 100}},
        RectCase{"half_width_column", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {270, 0, 270, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, NestedRectanglesFollowTheirParent) {
  auto* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas->transform(), {0, 0}, {200, 100});
  panel->anchorMin = panel->anchorMax = panel->pivot = {1, 1};  // top-right corner
  RectTransform* child = MakeRect(panel->transform(), {10, 10}, {20, 20});
  child->anchorMin = child->anchorMax = child->pivot = {0, 0};  // bottom-left of the panel
  ExpectRect(panel->ScreenRect(), {340, 0, 200, 100});
  ExpectRect(child->ScreenRect(), {350, 70, 20, 20});
  // Stretching inside the panel takes the panel's size.
  child->SetStretch();
  ExpectRect(child->ScreenRect(), {340, 0, 200, 100});
}

TEST_F(UiTest, ScaleFactorMapsCanvasUnitsToPixels) {
  auto* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<host::ui::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  RectTransform* rt = MakeRect(canvas->transform(), {0, 0}, {200, 100});
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  ExpectRect(rt->ScreenRect(), {0, 910, 100, 50});
  // The canvas is the screen in canvas units.
  auto* root = canvas->gameObject()->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(root->size().x, 1080.0f);
  EXPECT_FLOAT_EQ(root->size().y, 1920.0f);
}

TEST_F(UiTest, TransformScaleAndRotationActAroundThePivot) {
  auto* canvas = MakeCanvas();
  RectTransform* rt = MakeRect(canvas->transform(), {0, 0}, {100, 50});
  rt->transform()->localScale = {2, 2, 1};
  ExpectRect(rt->ScreenRect(), {170, 430, 200, 100});
  rt->transform()->localScale = {1, 1, 1};
  rt->transform()->localRotation = host::AngleAxis(90.0f, {0, 0, 1});
  ExpectRect(rt->ScreenRect(), {245, 430, 50, 100});
  // Counter-clockwise: the bottom-left corner swings to the bottom-right.
  auto corners = rt->ScreenCorners();
  EXPECT_NEAR(corners[0].x, 295.0f, 1e-3f);
  EXPECT_NEAR(corners[0].y, 530.0f, 1e-3f);
}

TEST_F(UiTest, ScreenPointsMapIntoLocalSpaceAndHitTests) {
  auto* canvas = MakeCanvas();
  RectTransform* rt = MakeRect(canvas->transform(), {0, 0}, {100, 50});
  rt->transform()->localRotation = host::AngleAxis(90.0f, {0, 0, 1});
  Vector2 local;
  ASSERT_TRUE(rt->ScreenPointToLocal({270, 480 - 40}, local));  // 40 px above the centre
  EXPECT_NEAR(local.x, 40.0f, 1e-3f);                           // the rotated x axis points up
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  EXPECT_TRUE(rt->ContainsScreenPoint({270, 440}));
  EXPECT_FALSE(rt->ContainsScreenPoint({310, 480}));  // inside the unrotated box only
}

TEST_F(UiTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
  auto* canvas = MakeCanvas();
  RectTransform* rt = MakeRect(canvas->transform(), {0, 0}, {0, 0});
  rt->anchorMin = {0.25f, 0};
  rt->anchorMax = {0.75f, 1};
  rt->SetSizeWithCurrentAnchors(0, 300);
  EXPECT_FLOAT_EQ(rt->size().x, 300.0f);
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 30.0f);
  EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.25f);
}

TEST_F(UiTest, SetScreenPositionPutsThePivotThere) {
  auto* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas->transform(), {30, -40}, {200, 100});
  panel->anchorMin = panel->anchorMax = {0, 1};
  RectTransform* child = MakeRect(panel->transform(), {0, 0}, {10, 10});
  child->anchorMin = {0.2f, 0.1f};
  child->anchorMax = {0.6f, 0.9f};
  child->transform()->localScale = {3, 3, 1};  // scale acts around the pivot: no effect on it
  child->SetScreenPosition({100, 200});
  host::Vector2 p = child->ScreenPivot();
  EXPECT_NEAR(p.x, 100.0f, 1e-3f);
  EXPECT_NEAR(p.y, 200.0f, 1e-3f);
  // On an overlay canvas the world position is the pixel with a bottom-left origin.
  host::Vector3 w = child->WorldPosition();
  EXPECT_NEAR(w.x, 100.0f, 1e-3f);
  EXPECT_NEAR(w.y, 760.0f, 1e-3f);
}

// What a rectangle knows of its parent and canvas is kept between frames: a move to another parent,
// a canvas scaler added or an object destroyed must show in the very next layout.
TEST_F(UiTest, ALayoutKeptFromTheHierarchyFollowsEveryChangeOfIt) {
  auto* canvas = MakeCanvas();
  RectTransform* left = MakeRect(canvas->transform(), {0, 0}, {100, 100});
  left->anchorMin = left->anchorMax = left->pivot = {0, 0};
  RectTransform* right = MakeRect(canvas->transform(), {0, 0}, {200, 100});
  right->anchorMin = right->anchorMax = right->pivot = {1, 0};
  RectTransform* child = MakeRect(left->transform(), {0, 0}, {0, 0});
  child->SetStretch();
  ExpectRect(child->ScreenRect(), {0, 860, 100, 100});
  EXPECT_EQ(child->parentRect(), left);

  child->transform()->SetParent(right->transform(), false);
  EXPECT_EQ(child->parentRect(), right);
  ExpectRect(child->ScreenRect(), {340, 860, 200, 100});

  auto* scaler = canvas->gameObject()->AddComponent<host::ui::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0;
  ExpectRect(child->ScreenRect(), {440, 910, 100, 50});

  // Out from under any canvas: a rectangle without a parent rectangle fills the screen.
  child->transform()->SetParent(nullptr, false);
  EXPECT_EQ(child->parentRect(), nullptr);
  EXPECT_EQ(child->canvas(), nullptr);
  ExpectRect(child->ScreenRect(), {0, 0, 540, 960});
}
