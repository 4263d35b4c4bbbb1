#include "ui/fit_in_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "../host/ui_fixture.h"
#include "host/camera.h"
#include "host/ui/rect_transform.h"

namespace {

// The discovery card's rectangle: 2.6 × 3.4 units, 0.5 above the view's axis, 6 in front.
constexpr host::Vector2 kCentre{0.0f, 0.5f}, kSize{2.6f, 3.4f};
constexpr float kDepth = 6.0f;
// The space left for it, in pixels from the screen's edges.
constexpr float kSide = 30.0f, kTop = 100.0f, kBottom = 40.0f;

class FitInViewTest : public UiTest {
 protected:
  FitInViewTest() {
    // Looking down at the board as the game's views do.
    host::GameObject* eye = world.Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->localPosition = {0.0f, 16.5f, -9.8f};
    eye->transform()->localRotation = host::Euler({58.0f, 0.0f, 0.0f});
    camera = eye->AddComponent<host::Camera>();
    space = MakeRect(MakeCanvas()->transform(), {0.0f, (kBottom - kTop) * 0.5f},
                     {-2.0f * kSide, -kTop - kBottom}, "CardSpace");
    space->anchorMin = {0.0f, 0.0f};
    space->anchorMax = {1.0f, 1.0f};
    splash = world.Create("Splash", eye->transform());
    fit = splash->AddComponentWith<FitInView>([&](FitInView& f) {
      f.camera = camera;
      f.centre = kCentre;
      f.size = kSize;
      f.depth = kDepth;
      f.space = space;
    });
  }

  // The card's corners on screen as the splash is scaled now.
  std::array<host::Vector2, 4> Corners() const {
    std::array<host::Vector2, 4> out;
    int i = 0;
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        const host::Vector3 world =
            splash->transform()->TransformPoint({kCentre.x + sx * kSize.x, kCentre.y + sy * kSize.y, kDepth});
        const host::Vector3 p = camera->WorldToScreenPoint(world);
        out[static_cast<size_t>(i++)] = {p.x, p.y};
      }
    return out;
  }

  host::Camera* camera = nullptr;
  host::ui::RectTransform* space = nullptr;
  host::GameObject* splash = nullptr;
  FitInView* fit = nullptr;
};

// Every screen shape and view the game meets, one after the other in one run: the card lies inside
// the space, touching it on the side that limits it, whatever the fov and the aspect.
TEST_F(FitInViewTest, TheCardFillsItsSpaceAtEveryViewAndScreen) {
  struct Case {
    const char* name;
    int width, height;
    float fov;
  };
  const Case cases[] = {
      {"9:16 board", 540, 960, 32.0f},           {"tall phone, board widened to its width", 720, 1600, 38.9f},
      {"largest phone", 1080, 2400, 38.9f},      {"ethereal view", 1080, 1920, 48.0f},
      {"landscape window", 1600, 900, 32.0f},    {"very wide field of view", 480, 1040, 70.0f},
      {"narrow field of view", 540, 960, 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Screen::SetSize(c.width, c.height);
    camera->fieldOfView = c.fov;
    world.Step();
    const host::Rect area = space->ScreenRect();
    ASSERT_NEAR(area.x, kSide, 0.01f);
    ASSERT_NEAR(area.y, kTop, 0.01f);
    float slack = 1e9f;  // the least room left between the card and the space's edges
    for (host::Vector2 p : Corners()) {
      EXPECT_GE(p.x, area.x - 0.01f);
      EXPECT_LE(p.x, area.x + area.width + 0.01f);
      EXPECT_GE(p.y, area.y - 0.01f);
      EXPECT_LE(p.y, area.y + area.height + 0.01f);
      slack = std::min(
          {slack, p.x - area.x, area.x + area.width - p.x, p.y - area.y, area.y + area.height - p.y});
    }
    EXPECT_LT(slack, 0.5f) << "the card could be larger";
    const host::Vector3 scale = splash->transform()->localScale;
    EXPECT_FLOAT_EQ(scale.x, scale.y);
    EXPECT_FLOAT_EQ(scale.z, 1.0f) << "its distance from the camera stays";
  }
}

// A space the view's axis does not cross cannot hold the card at any scale round that axis: the
// scale stays as it was rather than collapse.
TEST_F(FitInViewTest, ASpaceAwayFromTheViewsAxisLeavesTheScale) {
  world.Step();
  const float fitted = splash->transform()->localScale.x;
  ASSERT_GT(fitted, 0.0f);
  space->anchorMin = {0.0f, 0.8f};
  space->anchorMax = {0.3f, 1.0f};
  space->anchoredPosition = {0.0f, 0.0f};
  space->sizeDelta = {0.0f, 0.0f};
  world.Step();
  EXPECT_EQ(fit->FitScale(), 0.0f);
  EXPECT_FLOAT_EQ(splash->transform()->localScale.x, fitted);
}

}  // namespace
