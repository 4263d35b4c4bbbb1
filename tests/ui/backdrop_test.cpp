/*
 * Checks the backdrop in two ways: by calling its horizon and colour calculations directly, and by
 * rendering a 64 by 64 frame in software and reading single pixels back. For the rendered tests a
 * camera and a backdrop are put in the test world, the world is stepped once, and Draw turns the
 * result into bytes. Pixels are judged by their strongest channel rather than by exact colours, so
 * the palette can be tuned without breaking them.
 */
#include "ui/backdrop.h"

#include <gtest/gtest.h>

#include "../host/render_test_util.h"
#include "host/camera.h"
#include "host/screen.h"
#include "test_world.h"

namespace {

class BackdropTest : public testing::Test {
 protected:
  // The screen size is shared static state. It has to match the 64 by 64 renderers and the middle
  // row of 32 used below, and the destructor sets 540 by 960 for the tests that follow.
  BackdropTest() { host::Screen::SetSize(64, 64); }
  ~BackdropTest() override { host::Screen::SetSize(540, 960); }

  // Positive pitch looks down, and the camera stands 5 units above the ground.
  host::Camera* MakeCamera(float pitch, float fov = 60.0f) {
    host::GameObject* go = w.Create("camera");
    go->transform()->localPosition = {0.0f, 5.0f, 0.0f};
    go->transform()->localRotation = host::Euler({pitch, 0.0f, 0.0f});
    return go->AddComponentWith<host::Camera>([&](host::Camera& c) { c.fieldOfView = fov; });
  }

  // One frame of the backdrop alone, as pixels.
  std::vector<uint8_t> Draw(host::Renderer& r) {
    // The black clear colour matters: a pixel nobody painted has three equal channels and fails
    // both strict comparisons, Greenish and Bluish.
    r.BeginFrame(host::Color::Black());
    host::RenderWorld(r);
    r.EndFrame();
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    EXPECT_TRUE(r.ReadPixels(px, width, height));
    return px;
  }

  static bool Greenish(render_test::Rgb c) { return c.g > c.r && c.g > c.b; }
  static bool Bluish(render_test::Rgb c) { return c.b > c.r && c.b > c.g; }

  TestWorld w;
};

TEST_F(BackdropTest, TheHorizonIsWhereLevelGroundVanishes) {
  struct Case {
    float pitch, fov, horizon;
  };
  // Level: the middle. Looking 15° down with a 60° view: tan 15° / tan 30° of the half height above it.
  for (Case c : {Case{0, 60, 32}, Case{15, 60, 32 - 32 * 0.26795f / 0.57735f},
                 Case{-10, 40, 32 + 32 * 0.17633f / 0.36397f}}) {
    // Traced for the upward case: 10° up with a 40° view gives 32 + 32 * 0.484, about 47.5, so the
    // horizon drops below the middle as rows count downwards.
    host::Camera* camera = MakeCamera(c.pitch, c.fov);
    EXPECT_NEAR(Backdrop::HorizonY(*camera), c.horizon, 0.01f) << c.pitch;
    host::Destroy(camera->gameObject());
    w.Step();
  }
  // Straight down, or steeply enough: above the screen.
  host::Camera* down = MakeCamera(90);
  EXPECT_LT(Backdrop::HorizonY(*down), 0.0f);
}

TEST_F(BackdropTest, SkyAboveTheHorizonAndGroundBelowIt) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  MakeCamera(0);
  w.Create("backdrop")->AddComponent<Backdrop>();
  w.Step();
  std::vector<uint8_t> px = Draw(*r);
  EXPECT_TRUE(Bluish(render_test::At(px, 64, 32, 2)));
  EXPECT_TRUE(Greenish(render_test::At(px, 64, 32, 62)));
  // Just above the line stand the hills: green, not sky.
  EXPECT_TRUE(Greenish(render_test::At(px, 64, 32, 31)));
}

TEST_F(BackdropTest, LookingDownFillsTheScreenWithFarGround) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  MakeCamera(58, 32);
  w.Create("backdrop")->AddComponent<Backdrop>();
  w.Step();
  std::vector<uint8_t> px = Draw(*r);
  // Even the top edge looks 58 - 16 = 42° below level, so no row may show sky.
  for (int y : {0, 32, 63}) EXPECT_TRUE(Greenish(render_test::At(px, 64, 32, y))) << y;
}

// Two areas' looks 30 units apart: each area's own at its place, a blend on the way, the ends held.
TEST(BackdropLookAt, EachAreaHasItsOwnLookAndTheWayBetweenBlends) {
  Backdrop b;
  BackdropLook grass{
      0.0f, {0, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {0, 0.5f, 0, 1}, {0, 0.8f, 0, 1}, {0, 0.4f, 0, 1}};
  BackdropLook sand{30.0f,        {1, 0, 0, 1}, {1, 1, 0, 1},         {1, 0.5f, 0, 1},
                    {1, 0, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
  b.looks = {grass, sand};
  struct Case {
    float x;
    float t;  // 0: grass, 1: sand
  };
  // Between the two places t is x / 30, so 7.5 gives 0.25; -10 and 90 lie outside and hold the
  // nearest end.
  for (Case c :
       {Case{-10.0f, 0.0f}, {0.0f, 0.0f}, {7.5f, 0.25f}, {15.0f, 0.5f}, {30.0f, 1.0f}, {90.0f, 1.0f}}) {
    const BackdropLook l = b.LookAt(c.x);
    const auto mix = [&](host::Color a, host::Color z) { return host::Lerp(a, z, c.t); };
    for (auto [got, want] : {std::pair{l.skyTop, mix(grass.skyTop, sand.skyTop)},
                             {l.skyHorizon, mix(grass.skyHorizon, sand.skyHorizon)},
                             {l.farHills, mix(grass.farHills, sand.farHills)},
                             {l.nearHills, mix(grass.nearHills, sand.nearHills)},
                             {l.farGround, mix(grass.farGround, sand.farGround)},
                             {l.nearGround, mix(grass.nearGround, sand.nearGround)}}) {
      EXPECT_NEAR(got.r, want.r, 1e-5f) << c.x;
      EXPECT_NEAR(got.g, want.g, 1e-5f) << c.x;
      EXPECT_NEAR(got.b, want.b, 1e-5f) << c.x;
    }
  }
}

// The camera over the second area sees that area's sky, not the first one's.
TEST_F(BackdropTest, TheCameraOverAnAreaSeesItsSky) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  host::Camera* camera = MakeCamera(0);
  camera->transform()->localPosition = {30.0f, 5.0f, 0.0f};
  w.Create("backdrop")->AddComponentWith<Backdrop>([](Backdrop& b) {
    BackdropLook blue, red;
    red.x = 30.0f;
    // Both sky colours are the same red, so the sampled row does not depend on the gradient
    // between them.
    red.skyTop = red.skyHorizon = {0.9f, 0.1f, 0.1f, 1.0f};
    b.looks = {blue, red};
  });
  w.Step();
  std::vector<uint8_t> px = Draw(*r);
  const render_test::Rgb sky = render_test::At(px, 64, 32, 2);
  EXPECT_GT(sky.r, sky.b);
  EXPECT_GT(sky.r, sky.g);
}

}  // namespace
