/*
 * Places a UI element over a point in the 3D world and compares its pivot on screen with the
 * camera's own projection of that point. The point is either a fixed position or a target
 * transform, and the element moved is either the component's own or a separate label. Each check
 * needs a world step first, since the follower updates as frames run.
 */
#include "ui/follow_world_point.h"

#include <gtest/gtest.h>

#include "../host/ui_fixture.h"
#include "host/camera.h"

using host::Vector2;
using host::Vector3;

namespace {

class FollowWorld : public UiTest {
 protected:
  FollowWorld() {
    host::GameObject* cam = world.Create("Main Camera");
    // The follower is never handed this camera by the tests.
    cam->tag = "MainCamera";
    cam->transform()->localPosition = {0, 5, -8};
    cam->transform()->SetLocalEulerAngles({30, 0, 0});
    camera = cam->AddComponent<host::Camera>();
    canvas = MakeCanvas();
  }
  host::Camera* camera;
  host::ui::Canvas* canvas;
};

}  // namespace

TEST_F(FollowWorld, StaysOverItsPointAsTheCameraMoves) {
  host::ui::RectTransform* hint = MakeRect(canvas->transform(), {0, 0}, {100, 100}, "Hint");
  // Anchored at the top-right corner, as a designer might leave it: the screen position still wins.
  hint->anchorMin = hint->anchorMax = {1, 1};
  auto* follow = hint->gameObject()->AddComponentWith<FollowWorldPoint>([](FollowWorldPoint& f) {
    f.worldPoint = {-1.5f, 0, -0.8f};
    f.screenOffset = {0, -110};
  });
  // The second camera position shows that the projection is redone after the first placement
  // rather than kept.
  for (Vector3 cameraAt : {Vector3(0, 5, -8), Vector3(2, 4, -6)}) {
    camera->transform()->localPosition = cameraAt;
    world.Step();
    Vector3 p = camera->WorldToScreenPoint(follow->worldPoint);
    Vector2 pivot = hint->ScreenPivot();
    EXPECT_NEAR(pivot.x, p.x, 0.5f);
    EXPECT_NEAR(pivot.y, p.y - 110, 0.5f);
  }
}

TEST_F(FollowWorld, FollowsATargetTransformWhenGivenOne) {
  host::GameObject* coin = world.Create("Coin");
  host::ui::RectTransform* label = MakeRect(canvas->transform(), {0, 0}, {80, 40}, "Amount");
  // The component sits on the canvas here, so it must move the label it was given and not its own
  // object.
  canvas->gameObject()->AddComponentWith<FollowWorldPoint>([&](FollowWorldPoint& f) {
    f.target = coin->transform();
    f.label = label;
  });
  coin->transform()->localPosition = {1, 1, 0};
  world.Step();
  Vector3 p = camera->WorldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(label->ScreenPivot().x, p.x, 0.5f);
  EXPECT_NEAR(label->ScreenPivot().y, p.y, 0.5f);
}
