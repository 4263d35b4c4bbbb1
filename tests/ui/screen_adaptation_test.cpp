/*
 * Drives the components that fit the interface to the screen: a test sets the simulated Screen's
 * size or safe area, steps the world or calls a component directly, then reads back anchors,
 * scaler values, canvas modes or touch state. The fixture supplies a 1080 by 1920 screen and one
 * canvas for panels, images and nested canvases to hang under. Screen, the touch state and the
 * canvas adapter's mode, list and instance are static, so they outlive a single object. Settings a
 * component reads on activation have to be in place before it is activated.
 */
#include <cmath>

#include "../host/ui_fixture.h"
#include "host/camera.h"
#include "host/log.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "ui/anchor_to_ui_transform.h"
#include "ui/camera_safe_area_corrector.h"
#include "ui/canvas_helper.h"
#include "ui/canvas_scale_adjuster.h"
#include "ui/canvas_screen_space_adapter.h"
#include "ui/change_canvas_render_mode.h"
#include "ui/nested_canvas_adapter.h"
#include "ui/ui_touch_element.h"

using host::Rect;
using host::Screen;
using host::Vector2;
using host::ui::Canvas;
using host::ui::RectTransform;
using host::ui::RenderMode;

namespace {

class ScreenAdaptation : public UiTest {
 protected:
  ScreenAdaptation() {
    // Pixel figures below rest on this size unless a test sets its own; the middle of the screen
    // is (540, 960).
    Screen::SetSize(1080, 1920);
    canvas = MakeCanvas("MainCanvas");
  }
  // The helper rewrites the panel's anchors as soon as it is added, without a step, so the flags
  // go in through the callback: set afterwards, they would miss that first pass and its log line.
  CanvasHelper* MakePanel(bool conformX = true, bool conformY = true, bool logging = false) {
    RectTransform* rt = MakeRect(canvas->transform(), {0, 0}, {0, 0}, "SafePanel");
    rt->SetStretch();
    return rt->gameObject()->AddComponentWith<CanvasHelper>([&](CanvasHelper& h) {
      h.ConformX = conformX;
      h.ConformY = conformY;
      h.Logging = logging;
    });
  }
  Canvas* canvas;
};

}  // namespace

TEST_F(ScreenAdaptation, PanelIsAnchoredToTheSafeArea) {
  Screen::safeArea = {40, 100, 1000, 1720};  // from the top-left: a notch on top, a bar below
  host::LogCapture log;
  CanvasHelper* h = MakePanel(true, true, true);
  EXPECT_EQ(h->LastSafeArea, (Rect{40, 100, 1000, 1720}));  // bottom-left origin: 1920 − 100 − 1720
  // Anchors are the safe area's corners as fractions of the screen: 40 and 40 + 1000 = 1040 of
  // 1080 across, 100 and 100 + 1720 = 1820 of 1920 upwards.
  EXPECT_NEAR(h->Panel->anchorMin.x, 40.0f / 1080, 1e-6f);
  EXPECT_NEAR(h->Panel->anchorMin.y, 100.0f / 1920, 1e-6f);
  EXPECT_NEAR(h->Panel->anchorMax.x, 1040.0f / 1080, 1e-6f);
  EXPECT_NEAR(h->Panel->anchorMax.y, 1820.0f / 1920, 1e-6f);
  EXPECT_FLOAT_EQ(h->GetSafeAreaHeight(), 1720.0f);
  EXPECT_FLOAT_EQ(h->GetSafeAreaWidth(), 1000.0f);
  EXPECT_TRUE(log.Has(
      "New safe area applied to SafePanel: x=40, y=100, w=1000, h=1720 on full extents w=1080, h=1920"));
  // Once the area is applied, an unchanged screen asks for no second pass.
  EXPECT_FALSE(h->NeedsToRefresh());
}

TEST_F(ScreenAdaptation, APanelThatDoesNotConformVerticallySpansTheFullHeight) {
  Screen::safeArea = {40, 100, 1000, 1720};
  CanvasHelper* h = MakePanel(true, false);
  EXPECT_FLOAT_EQ(h->Panel->anchorMin.y, 0.0f);
  EXPECT_FLOAT_EQ(h->Panel->anchorMax.y, 1.0f);
  EXPECT_NEAR(h->Panel->anchorMin.x, 40.0f / 1080, 1e-6f);
  // Followed vertically, this area would put the anchors at 620 / 1920 and 1620 / 1920; the
  // refresh has to leave them at 0 and 1.
  Screen::safeArea = {0, 300, 1080, 1000};
  world.Step();
  EXPECT_FLOAT_EQ(h->Panel->anchorMin.y, 0.0f);
  EXPECT_FLOAT_EQ(h->Panel->anchorMax.y, 1.0f);
}

TEST_F(ScreenAdaptation, RotatingReanchorsInTheSameFrame) {
  CanvasHelper* h = MakePanel();
  world.Step();
  Screen::SetSize(1920, 1080, false);
  Screen::safeArea = {80, 0, 1760, 1080};  // notch on the left side now
  // The change is noticed before the step and applied within it: the right anchor becomes (80 +
  // 1760) / 1920.
  EXPECT_TRUE(h->NeedsToRefresh());
  world.Step();
  EXPECT_EQ(h->LastOrientation, ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(h->LastScreenSize[0], 1920);
  EXPECT_NEAR(h->Panel->anchorMin.x, 80.0f / 1920, 1e-6f);
  EXPECT_NEAR(h->Panel->anchorMax.x, 1840.0f / 1920, 1e-6f);
}

TEST_F(ScreenAdaptation, WithoutARectangleTheHelperReportsAndRemovesItsObject) {
  host::LogCapture log;
  host::GameObject* o = world.Create("Plain");
  o->AddComponent<CanvasHelper>();
  // The error is already logged when AddComponent returns, while the object's removal is looked
  // for only after a step.
  EXPECT_TRUE(log.HasError("Cannot apply safe area - no RectTransform found on Plain"));
  world.Step();
  EXPECT_EQ(world.scene().Find("Plain"), nullptr);
}

TEST_F(ScreenAdaptation, CameraCorrectorRecentresTheWorldAtTheEndOfTheFrame) {
  Screen::SetSize(1000, 2000);
  CanvasHelper* h = MakePanel();
  // One marker is centred in the safe panel and the other in the whole canvas, so the gap between
  // them is the offset to correct. It is zero while the safe area fills the screen.
  RectTransform* safeCenter = MakeRect(h->transform(), {0, 0}, {10, 10}, "SafeCenter");
  RectTransform* realCenter = MakeRect(canvas->transform(), {0, 0}, {10, 10}, "RealCenter");
  host::GameObject* pivot = world.Create("CameraPivot");
  pivot->transform()->localPosition = {0, 0, -10};
  host::GameObject* camObject = world.Create("Camera", pivot->transform());
  camObject->tag = "MainCamera";
  camObject->AddComponent<host::Camera>()->fieldOfView = 60.0f;
  host::GameObject* worldRoot = world.Create("WorldRoot");
  worldRoot->transform()->localPosition = {0, 0, 3};
  auto* corrector =
      world.Create("Corrector")->AddComponentWith<CameraSafeAreaCorrector>([&](CameraSafeAreaCorrector& c) {
        c.safeCenter = safeCenter;
        c.realCenter = realCenter;
        c.canvasHelper = h;
        c.cameraPivot = pivot->transform();
        c.safeAreaPivot = worldRoot->transform();
      });
  world.Step();
  // The callback never sets cam, so the corrector has to find the main camera itself.
  EXPECT_EQ(corrector->cam, host::Camera::main);
  EXPECT_NEAR(worldRoot->transform()->localPosition.y, 0.0f, 1e-5f);
  // A 200 px notch on top: the safe centre is 100 px below the screen's; at 10 units a pixel is
  // 2·tan(30°)·10 / 2000 units.
  Screen::safeArea = {0, 200, 1000, 1800};
  world.Step();
  // With tan(30°) about 0.577, a pixel is about 0.00577 units and 100 pixels about 0.577. The
  // distance is the pivot's 10 units, not the 13 from the camera to worldRoot at z = 3.
  float unitsPerPixel = 2.0f * std::tan(glm::radians(30.0f)) * 10.0f / 2000.0f;
  EXPECT_NEAR(worldRoot->transform()->localPosition.y, 100.0f * unitsPerPixel, 1e-4f);
  EXPECT_NEAR(worldRoot->transform()->localPosition.x, 0.0f, 1e-5f);
  // The correction leaves depth alone: z keeps the 3 it was given above.
  EXPECT_FLOAT_EQ(worldRoot->transform()->localPosition.z, 3.0f);
}

// One screen shape, the invert flag, and the matchWidthOrHeight expected from them: 0 follows the
// width, 1 the height.
struct ScaleCase {
  int width, height;
  bool invert;
  float match;
};

class ScaleAdjusterCases : public ScreenAdaptation, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleAdjusterCases, FollowsWidthOnTallScreensAndHeightOnWideOnes) {
  const ScaleCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  // Starts halfway, a value no case expects, so an adjuster that did nothing would fail every
  // case.
  canvas->gameObject()->AddComponent<host::ui::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  auto* adjuster = canvas->gameObject()->AddComponentWith<CanvasScaleAdjuster>(
      [&](CanvasScaleAdjuster& a) { a.invert = c.invert; });
  world.Step();
  EXPECT_FLOAT_EQ(adjuster->scaler->matchWidthOrHeight, c.match);
  EXPECT_EQ(adjuster->lastRes, Vector2(c.width, c.height));
}

// The switch is at 16:9, about 1.7778, and that exact ratio counts as wide: 1920 / 1080 gives 1,
// while 1000 / 563, about 1.7762, gives 0. Inverting swaps the two results.
INSTANTIATE_TEST_SUITE_P(Shapes, ScaleAdjusterCases,
                         ::testing::Values(ScaleCase{1080, 1920, false, 0.0f},
                                           ScaleCase{1920, 1080, false, 1.0f},
                                           ScaleCase{1000, 563, false, 0.0f},  // a hair taller than 16:9
                                           ScaleCase{1080, 1920, true, 1.0f},
                                           ScaleCase{1920, 1080, true, 0.0f}));

TEST_F(ScreenAdaptation, ScaleAdjusterFollowsAResize) {
  auto* scaler = canvas->gameObject()->AddComponent<host::ui::CanvasScaler>();
  canvas->gameObject()->AddComponent<CanvasScaleAdjuster>();
  world.Step();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.0f);
  // The adjuster is not told of the new size; the next step has to pick it up.
  Screen::SetSize(1920, 1080);
  world.Step();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
}

TEST_F(ScreenAdaptation, CameraModeMovesTheMainCanvasAndItsNestedCanvases) {
  host::GameObject* camObject = world.Create("Camera");
  auto* cam = camObject->AddComponent<host::Camera>();
  auto* adapter = canvas->gameObject()->AddComponent<CanvasScreenSpaceAdapter>();
  EXPECT_EQ(CanvasScreenSpaceAdapter::Instance, adapter);
  EXPECT_FALSE(CanvasScreenSpaceAdapter::isCurrentCameraSpace);
  host::GameObject* child = world.Create("Popups", canvas->transform());
  auto* childCanvas = child->AddComponent<Canvas>();
  auto* nested =
      child->AddComponentWith<NestedCanvasAdapter>([](NestedCanvasAdapter& n) { n.desiredOrder = 12; });
  // The nested adapter has registered itself on being added. The list is static, so a count of one
  // also needs it to have been empty before this test.
  ASSERT_EQ(CanvasScreenSpaceAdapter::nested.size(), 1u);
  // The switch takes effect within the call, on the main canvas and on each registered nested one;
  // no step is needed. The nested canvas takes its own desiredOrder of 12, while the main canvas
  // goes to -1.
  adapter->CameraSpace(true);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera, cam);
  EXPECT_FLOAT_EQ(canvas->planeDistance, 0.4f);
  EXPECT_EQ(canvas->sortingLayerName, "UI");
  EXPECT_EQ(canvas->sortingOrder, -1);
  EXPECT_TRUE(childCanvas->overrideSorting);
  EXPECT_EQ(childCanvas->sortingLayerName, "UI");
  EXPECT_EQ(childCanvas->sortingOrder, 12);
  // Going back must undo every property the switch touched, or a canvas would keep camera-mode
  // sorting while in overlay mode.
  adapter->CameraSpace(false);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->worldCamera, nullptr);
  EXPECT_FLOAT_EQ(canvas->planeDistance, 100.0f);
  EXPECT_EQ(canvas->sortingLayerName, "Default");
  EXPECT_EQ(canvas->sortingOrder, 0);
  EXPECT_FALSE(childCanvas->overrideSorting);
  EXPECT_EQ(childCanvas->sortingLayerName, "Default");
  EXPECT_EQ(childCanvas->sortingOrder, 0);
  // A destroyed nested canvas has to leave the static list, or the next switch would reach a dead
  // object.
  host::Destroy(nested->gameObject());
  world.Step();
  EXPECT_TRUE(CanvasScreenSpaceAdapter::nested.empty());
}

TEST_F(ScreenAdaptation, ANestedCanvasTakesTheCurrentModeWhenActivated) {
  auto* adapter = canvas->gameObject()->AddComponent<CanvasScreenSpaceAdapter>();
  host::GameObject* child = world.Create("Popups", canvas->transform());
  // Switched off before its components are added, the child joins only at SetActive(true), after
  // the mode has already changed.
  child->SetActive(false);
  auto* childCanvas = child->AddComponent<Canvas>();
  child->AddComponent<NestedCanvasAdapter>();
  adapter->CameraSpace(true);
  // Cleared by hand so that the true read below can only come from the activation.
  childCanvas->overrideSorting = false;  // as if left over
  child->SetActive(true);
  EXPECT_TRUE(childCanvas->overrideSorting);
  // No desiredOrder is set here, so 10 is the default.
  EXPECT_EQ(childCanvas->sortingOrder, 10);
  // The child goes with its parent canvas, so this one call has to clear the mode, the list and
  // the instance.
  host::Destroy(canvas->gameObject());
  world.Step();
  EXPECT_FALSE(CanvasScreenSpaceAdapter::isCurrentCameraSpace);
  EXPECT_TRUE(CanvasScreenSpaceAdapter::nested.empty());
  EXPECT_EQ(CanvasScreenSpaceAdapter::Instance, nullptr);
}

TEST_F(ScreenAdaptation, ChangeRenderModeHoldsCameraModeWhileActive) {
  canvas->gameObject()->AddComponent<CanvasScreenSpaceAdapter>();
  host::GameObject* effect = world.Create("Effect");
  // The effect is inactive while the component is added, so the mode change is tied to SetActive.
  // It sits outside the canvas and is given no reference to it.
  effect->SetActive(false);
  effect->AddComponent<ChangeCanvasRenderMode>();
  effect->SetActive(true);
  EXPECT_TRUE(CanvasScreenSpaceAdapter::isCurrentCameraSpace);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  effect->SetActive(false);
  EXPECT_FALSE(CanvasScreenSpaceAdapter::isCurrentCameraSpace);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
}

TEST_F(ScreenAdaptation, AnchorFollowsItsInterfaceElementOnlyInCameraMode) {
  world.Create("Camera")->AddComponent<host::Camera>();
  auto* adapter = canvas->gameObject()->AddComponent<CanvasScreenSpaceAdapter>();
  RectTransform* target = MakeRect(canvas->transform(), {200, 300}, {10, 10}, "Target");
  host::GameObject* follower = world.Create("Follower");
  follower->AddComponentWith<AnchorToUiTransform>([&](AnchorToUiTransform& a) { a.uiTarget = target; });
  world.Step();
  // In overlay mode the follower is left at the origin where it was created.
  EXPECT_EQ(follower->transform()->position(), host::Vector3(0.0f));
  adapter->CameraSpace(true);
  world.Step();
  // Projecting the follower back to the screen must land on the target's pivot, at a depth equal
  // to the canvas's plane distance of 0.4 in camera mode.
  host::Vector3 onScreen = host::Camera::main->WorldToScreenPoint(follower->transform()->position());
  Vector2 pivot = target->ScreenPivot();
  EXPECT_NEAR(onScreen.x, pivot.x, 1e-2f);
  EXPECT_NEAR(onScreen.y, pivot.y, 1e-2f);
  EXPECT_NEAR(onScreen.z, 0.4f, 1e-4f);
}

TEST_F(ScreenAdaptation, TouchElementsTellWhetherAFingerIsOverThem) {
  host::ui::Image* a = MakeImage(canvas->transform(), {-200, 0}, {200, 200}, "A");
  host::ui::Image* b = MakeImage(canvas->transform(), {200, 0}, {200, 200}, "B");
  a->gameObject()->AddComponent<UITouchElement>();
  b->gameObject()->AddComponent<UITouchElement>();
  // The images are centred 200 pixels either side of x = 540 and are 200 wide, so A covers x from
  // 240 to 440 and B from 640 to 840.
  Vector2 overA{340, 960}, overB{740, 960};
  Events()->Process({overA, true, true, false, true});
  EXPECT_TRUE(UITouchElement::IsTouching());
  Events()->Process({overB, false, true, false, true});  // slides from A onto B
  EXPECT_TRUE(UITouchElement::IsTouching());
  a->gameObject()->SetActive(false);  // A going away does not end the touch on B
  EXPECT_TRUE(UITouchElement::IsTouching());
  Events()->Process({overB, false, false, true, true});
  EXPECT_FALSE(UITouchElement::IsTouching());
  Events()->Process({overB, true, true, false, true});
  // Switching off the touched element must end the touch by itself, since no release event
  // follows.
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(UITouchElement::IsTouching());
}
