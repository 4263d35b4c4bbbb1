/*
 * Checks how a camera maps between screen points, rays and world points, and which camera becomes
 * Camera::main. Screen points are in pixels with y growing downwards from the top, and their z is
 * the distance in front of the camera. The mapping depends on the Screen size, which is shared by
 * the process, so the fixture sets 540 by 960 before each test and again after it, as one test
 * changes it.
 */
#include "host/camera.h"

#include <gtest/gtest.h>

#include "host/expect_vector.h"
#include "host/screen.h"

using host::Camera;
using host::Scene;
using host::Screen;
using host::Vector2;
using host::Vector3;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(540, 960); }
  void TearDown() override { Screen::SetSize(540, 960); }

  Camera* MakeCamera(Vector3 position, Vector3 euler, float fov = 60.0f) {
    auto* go = scene.CreateObject("cam");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponentWith<Camera>([fov](Camera& c) { c.fieldOfView = fov; });
  }

  Scene scene;
};

TEST_F(CameraTest, CentreOfScreenLooksForward) {
  struct Case {
    Vector3 position, euler;
  };
  for (Case c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{3, 10, -4}, {45, 30, 0}}, Case{{-2, 1, 5}, {0, 180, 0}}}) {
    Camera* cam = MakeCamera(c.position, c.euler);
    // Half of 540 by 960, so the ray must run along the camera's forward direction whatever its
    // rotation.
    host::Ray ray = cam->ScreenPointToRay(Vector2(270, 480));
    ExpectNear(ray.direction, cam->transform()->forward());
    // The ray starts on the near plane.
    ExpectNear(ray.origin, c.position + cam->transform()->forward() * cam->nearClipPlane);
  }
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheirRays) {
  Camera* cam = MakeCamera({1, 8, -6}, {50, 20, 0}, 45.0f);
  // Two opposite corners and two points inside, so an error that grows away from the centre shows.
  for (Vector2 p : {Vector2(0, 0), Vector2(540, 960), Vector2(100, 800), Vector2(400, 30)}) {
    host::Ray ray = cam->ScreenPointToRay(p);
    for (float d : {1.0f, 7.5f, 100.0f}) {
      Vector3 s = cam->WorldToScreenPoint(ray.GetPoint(d));
      EXPECT_NEAR(s.x, p.x, 0.05f);
      EXPECT_NEAR(s.y, p.y, 0.05f);
      EXPECT_GT(s.z, 0.0f);
      // s carries the depth in z as well as the pixel, and that is what makes the way back to a
      // single world point possible.
      Vector3 back = cam->ScreenToWorldPoint(s);
      ExpectNear(back, ray.GetPoint(d), 0.01f);
    }
  }
}

TEST_F(CameraTest, ScreenAxesPointRightAndDown) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Above and right of the view axis: right half, upper half (small y from the top).
  Vector3 s = cam->WorldToScreenPoint({1, 1, 10});
  EXPECT_GT(s.x, 270.0f);
  EXPECT_LT(s.y, 480.0f);
  EXPECT_FLOAT_EQ(s.z, 10.0f);
  // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
  float top = 10.0f * std::tan(glm::radians(30.0f));
  // 30 degrees is half the default field of view, which is therefore the vertical one. At depth 10
  // the edge lies about 5.77 above the axis and lands on pixel row 0.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 0.0f, 0.01f);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind
}

TEST_F(CameraTest, ViewProjectionAgreesWithWorldToScreenPoint) {
  Screen::SetSize(800, 600);
  Camera* cam = MakeCamera({2, 5, -10}, {20, -15, 0}, 70.0f);
  host::Matrix4 vp = cam->ViewProjection();
  for (Vector3 w : {Vector3(0, 0, 0), Vector3(3, 1, 4), Vector3(-5, 2, 20)}) {
    host::Vector4 clip = vp * host::Vector4(w, 1.0f);
    Vector3 ndc = Vector3(clip) / clip.w;
    Vector3 s = cam->WorldToScreenPoint(w);
    // Maps -1..1 to pixels: 0 becomes 400 of 800. The y line is flipped, so 1 at the top becomes
    // row 0.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 800, s.x, 0.05f);
    EXPECT_NEAR((1 - ndc.y) * 0.5f * 600, s.y, 0.05f);
    // Depth is expected in 0..1, not in OpenGL's default -1..1.
    EXPECT_GE(ndc.z, 0.0f);
    EXPECT_LE(ndc.z, 1.0f);
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndClearsWithTheScene) {
  {
    // A scene of its own, destroyed at the closing brace, so the checks after it show that main
    // does not keep pointing at a dead camera.
    Scene local;
    auto* a = local.CreateObject("a")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main, a);
    auto* go = local.CreateObject("b");
    go->tag = "MainCamera";
    auto* b = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main, b);
    // With the tagged camera inactive, main falls back to the untagged one; once that is disabled
    // too, it is null.
    go->SetActive(false);
    EXPECT_EQ(Camera::main, a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main, nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main, a);
  }
  EXPECT_EQ(Camera::main, nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->cullingMask = (1 << 0) | (1 << 5);
  EXPECT_TRUE(cam->DrawsLayer(0));
  EXPECT_TRUE(cam->DrawsLayer(5));
  EXPECT_FALSE(cam->DrawsLayer(4));
  // A layer past the bits of an int must be refused before any shift, since shifting 1 by 40 is
  // undefined.
  EXPECT_FALSE(cam->DrawsLayer(40));
}

}  // namespace
