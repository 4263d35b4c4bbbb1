/*
 * Drives a camera rig through four viewpoints of world 0 and checks what it reports and where it
 * stops. A test builds a TestWorld, then a CameraRig inside it, which fills the view tables and
 * records the start and end events as (world, area) pairs. A view change raises its start event
 * inside the call, and stepping the world carries the move on to its end event. The rig must be
 * declared after the world, so that it is destroyed first.
 */
#include "core/world_camera_position.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/camera.h"
#include "test_world.h"

namespace {

struct CameraRig {
  WorldCameraPosition* rig = nullptr;
  host::Camera* camera = nullptr;
  std::vector<std::pair<int, int>> started, ended;
  host::EventToken startToken = 0, endToken = 0;

  explicit CameraRig(TestWorld& w) {
    host::GameObject* rigObject = w.Create("CameraRig");
    host::GameObject* camObject = w.Create("Main Camera", rigObject->transform());
    camObject->tag = "MainCamera";
    camera = camObject->AddComponent<host::Camera>();
    rig = rigObject->AddComponentWith<WorldCameraPosition>([&](WorldCameraPosition& c) {
      WorldPosition world;
      // Area a stands at x = 10a with field of view 50 + a, so area 2 is (20, 5, -10) with 52.
      // Distinct values show which entry was applied.
      for (int a = 0; a < 4; ++a) {
        world.cameraAreaPositions.push_back({a * 10.0f, 5.0f, -10.0f});
        world.cameraAreaRotations.push_back(host::Euler({20.0f, 0.0f, 0.0f}));
        world.fovValues.push_back(50.0f + a);
      }
      c.worldPositions.push_back(world);
      c.moveSpeed = 5.0f;
    });
    startToken = WorldCameraPosition::OnWorldStartedMoving.Add([this](int w2, int a) {
      started.push_back({w2, a});
    });
    endToken = WorldCameraPosition::OnWorldEndedMoving.Add([this](int w2, int a) {
      ended.push_back({w2, a});
    });
  }
  // The events are static and outlive a test, while the handlers capture this. Left subscribed,
  // they would write into a destroyed rig when a later test moves its camera.
  ~CameraRig() {
    WorldCameraPosition::OnWorldStartedMoving.Remove(startToken);
    WorldCameraPosition::OnWorldEndedMoving.Remove(endToken);
  }
};

TEST(WorldCameraPosition, PublishesItselfAndFindsTheMainCamera) {
  TestWorld w;
  CameraRig r(w);
  EXPECT_EQ(WorldCameraPosition::instance, r.rig);
  EXPECT_EQ(r.rig->mainCamera, r.camera);
}

TEST(WorldCameraPosition, MovesSmoothlyAndArrivesExactly) {
  TestWorld w;
  CameraRig r(w);
  r.rig->ChangeWorld0View(2);
  ASSERT_EQ(r.started.size(), 1u);  // raised inside the call
  EXPECT_EQ(r.started[0], std::make_pair(0, 2));
  EXPECT_EQ(r.rig->GetAreaBeingWatched(), 2);
  EXPECT_TRUE(r.ended.empty());
  w.Step(5);
  float x = r.rig->transform()->position().x;
  EXPECT_GT(x, 0.0f);
  EXPECT_LT(x, 20.0f);
  w.Step(300);
  ASSERT_EQ(r.ended.size(), 1u);
  EXPECT_EQ(r.ended[0], std::make_pair(0, 2));
  EXPECT_EQ(r.rig->transform()->position(), host::Vector3(20.0f, 5.0f, -10.0f));
  EXPECT_FLOAT_EQ(r.camera->fieldOfView, 52.0f);
  EXPECT_FALSE(r.rig->isMoving());
}

TEST(WorldCameraPosition, ANewViewReplacesTheRunningMove) {
  TestWorld w;
  CameraRig r(w);
  r.rig->ChangeWorldView(0, 2);
  w.Step(3);
  r.rig->ChangeWorldView(0, 1);
  ASSERT_EQ(r.started.size(), 2u);
  EXPECT_EQ(r.started[1], std::make_pair(0, 1));
  w.Step(300);
  ASSERT_EQ(r.ended.size(), 1u);  // the stopped move never arrives
  EXPECT_EQ(r.ended[0], std::make_pair(0, 1));
  EXPECT_EQ(r.rig->transform()->position(), host::Vector3(10.0f, 5.0f, -10.0f));
}

TEST(WorldCameraPosition, IndexOutsideTheTablesIsIgnored) {
  TestWorld w;
  CameraRig r(w);
  // One world with four areas exists, so 1 and 4 are the first indices past the end, and -1 lies
  // before the start.
  for (auto [world, area] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {1, 0}, {0, 4}}) {
    r.rig->ChangeWorldView(world, area);
  }
  EXPECT_TRUE(r.started.empty());
  EXPECT_EQ(r.rig->GetAreaBeingWatched(), 0);
  EXPECT_EQ(r.rig->GetWorldBeingWatched(), 0);
}

TEST(WorldCameraPosition, AlreadyThereArrivesInsideTheCall) {
  TestWorld w;
  CameraRig r(w);
  // This is the position of area 3, so no distance is left and the end event comes without a
  // single step.
  r.rig->transform()->SetPosition({30.0f, 5.0f, -10.0f});
  r.rig->ChangeWorldView(0, 3);
  EXPECT_EQ(r.ended.size(), 1u);
  EXPECT_FALSE(r.rig->isMoving());
}

}  // namespace
