/*
 * Checks how ViewFit adapts a camera rig to the screen, first through the pure FitFov formula,
 * then on a built scene. Build sets the screen, makes the rig, camera and ViewFit and steps once;
 * a test then changes Screen and steps again before reading the fields of view or projecting
 * ground points. 540 by 960 serves as the reference shape.
 */
#include "ui/view_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/world_camera_position.h"
#include "host/camera.h"
#include "host/screen.h"
#include "test_world.h"

namespace {

class ViewFitTest : public testing::Test {
 protected:
  // Screen is static, so the size is put back for whatever test runs next.
  ~ViewFitTest() override { host::Screen::SetSize(540, 960); }

  // A rig looking down at 58° at an area round the origin, as the game's views do.
  void Build(int width, int height) {
    host::Screen::SetSize(width, height);
    host::GameObject* rigObject = w.Create("CameraRig");
    rigObject->transform()->localPosition = {0.0f, 16.5f, -9.8f};
    rigObject->transform()->localRotation = host::Euler({58.0f, 0.0f, 0.0f});
    host::GameObject* cameraObject = w.Create("Main Camera", rigObject->transform());
    camera = cameraObject->AddComponentWith<host::Camera>([](host::Camera& c) { c.fieldOfView = 32.0f; });
    rig = rigObject->AddComponentWith<WorldCameraPosition>([&](WorldCameraPosition& r) {
      r.mainCamera = camera;
      // The second view is not the one being watched; its different field of view, 40, shows
      // whether the stored views are refitted too.
      r.worldPositions.push_back({{{0.0f, 16.5f, -9.8f}, {30.0f, 16.5f, -9.8f}},
                                  {host::Euler({58.0f, 0.0f, 0.0f}), host::Euler({58.0f, 0.0f, 0.0f})},
                                  {32.0f, 40.0f}});
    });
    cameraObject->AddComponentWith<ViewFit>([&](ViewFit& f) {
      f.rig = rig;
      f.camera = camera;
    });
    w.Step();
  }

  TestWorld w;
  WorldCameraPosition* rig = nullptr;
  host::Camera* camera = nullptr;
};

TEST(ViewFitFov, KeepsTheWidthOnNarrowerScreensOnly) {
  struct Case {
    float aspect;
    float fov;
  };
  for (Case c :
       {Case{9.0f / 16.0f, 32.0f}, Case{0.75f, 32.0f}, Case{480.0f / 1040.0f, 32.0f}, Case{0.4f, 60.0f}}) {
    const float fit = ViewFit::FitFov(c.fov, c.aspect);
    // Half the width seen at unit distance is tan(fov / 2) times the aspect. For 32° at 480 / 1040
    // the tangent grows from 0.287 to 0.349, a fit of about 38.5°. Capping the aspect leaves out
    // the extra width of wider screens, which keep their field of view.
    const float shown = std::tan(glm::radians(fit) / 2) * std::min(c.aspect, ViewFit::kReferenceAspect);
    EXPECT_NEAR(shown, std::tan(glm::radians(c.fov) / 2) * ViewFit::kReferenceAspect, 1e-5f) << c.aspect;
    if (c.aspect >= ViewFit::kReferenceAspect) {
      EXPECT_FLOAT_EQ(fit, c.fov);
    }
  }
}

TEST_F(ViewFitTest, TheReferenceScreenKeepsTheViewsAsSet) {
  Build(540, 960);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 32.0f);
  EXPECT_EQ(rig->worldPositions[0].fovValues, (std::vector<float>{32.0f, 40.0f}));
  EXPECT_EQ(camera->transform()->localPosition, host::Vector3(0.0f));
}

TEST_F(ViewFitTest, ANarrowScreenShowsTheSameWidthOfGround) {
  Build(540, 960);
  // Positions are compared as fractions of the screen width, because the widths differ in pixels.
  const float wide = camera->WorldToScreenPoint({2.2f, 0.0f, -3.8f}).x / 540.0f;
  host::Screen::SetSize(480, 1040);
  w.Step();
  EXPECT_NEAR(camera->WorldToScreenPoint({2.2f, 0.0f, -3.8f}).x / 480.0f, wide, 1e-3f);
  EXPECT_FLOAT_EQ(rig->worldPositions[0].fovValues[1], ViewFit::FitFov(40.0f, 480.0f / 1040.0f));
  // Back to the reference shape: the views as set again.
  host::Screen::SetSize(540, 960);
  w.Step();
  // Each fit has to start from the views as set; fitting an already widened value would not return
  // to 32 and 40.
  EXPECT_NEAR(camera->fieldOfView, 32.0f, 1e-4f);
  EXPECT_FLOAT_EQ(rig->worldPositions[0].fovValues[1], 40.0f);
}

TEST_F(ViewFitTest, TheViewCentresOnTheSafeArea) {
  Build(540, 960);
  // The ground point at the middle of the screen.
  const host::Ray ray = camera->ScreenPointToRay({270.0f, 480.0f});
  // Follows the ray down to the ground plane y = 0. The camera looks downwards, so direction.y is
  // negative and the distance comes out positive.
  const host::Vector3 centre = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  host::Screen::safeArea = {20.0f, 60.0f, 500.0f, 860.0f};  // a notch at the top, a bar at the bottom
  w.Step();
  const host::Vector3 shown = camera->WorldToScreenPoint(centre);
  // The safe area's middle is 20 + 500 / 2 = 270 and 60 + 860 / 2 = 490, so only y moves, by 10
  // pixels from 480.
  EXPECT_NEAR(shown.x, 270.0f, 0.5f);
  EXPECT_NEAR(shown.y, 490.0f, 0.5f);  // the safe area's middle
  // The rig itself stays where the views put it.
  EXPECT_EQ(rig->transform()->localPosition, host::Vector3(0.0f, 16.5f, -9.8f));
}

}  // namespace
