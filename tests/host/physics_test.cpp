/*
 * Checks the static Physics queries (overlap, raycast and collider count) against colliders placed
 * in a small scene. The fixture's Sphere and Box helpers build the colliders and hand them back,
 * so a query's result can be compared by pointer. The queries take no scene argument: they see
 * whatever colliders are registered at that moment, so the tests rely on a scene taking its
 * colliders with it when it is destroyed. Expected distances, points and extents follow by hand
 * from the sizes given.
 */
#include "host/physics.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/camera.h"
#include "host/expect_vector.h"
#include "host/screen.h"
#include "test_world.h"

using host::BoxCollider;
using host::Collider;
using host::Physics;
using host::Ray;
using host::RaycastHit;
using host::SphereCollider;
using host::Vector3;

namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  // Layer and position are set on the new object before the collider is attached; the radius is
  // set in the callback that receives the collider.
  SphereCollider* Sphere(Vector3 at, float radius, int layer = 0) {
    auto* go = world.Create("sphere");
    go->layer = layer;
    go->transform()->SetPosition(at);
    return go->AddComponentWith<SphereCollider>([radius](SphereCollider& s) { s.radius = radius; });
  }
  BoxCollider* Box(Vector3 at, Vector3 size, int layer = 0) {
    auto* go = world.Create("box");
    go->layer = layer;
    go->transform()->SetPosition(at);
    return go->AddComponentWith<BoxCollider>([size](BoxCollider& b) { b.size = size; });
  }
  // GoogleTest makes a new fixture for each test, so this world ends with its test. One that lived
  // longer would add its colliders to the next test's results.
  TestWorld world;
};

TEST_F(PhysicsTest, OverlapNeverWritesPastTheBuffer) {
  // The centres run from x = 0 to 0.19, so all twenty touch the probe and only the capacity of
  // five limits the count.
  for (int i = 0; i < 20; ++i) Sphere({i * 0.01f, 0, 0}, 0.5f);
  Collider* buffer[8] = {};
  // A marker address that belongs to no collider: it may be compared but must not be dereferenced.
  Collider* sentinel = reinterpret_cast<Collider*>(0x1);
  buffer[5] = sentinel;
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer, 5), 5);
  EXPECT_EQ(buffer[5], sentinel);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer, 0), 0);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, nullptr, 8), 0);
}

TEST_F(PhysicsTest, OverlapReportsInEnableOrder) {
  // A braced list is evaluated left to right, so the vector holds the colliders in the order they
  // were created. Ordinary function arguments would not guarantee that.
  std::vector<Collider*> made{Sphere({0, 0, 0}, 0.5f), Box({1, 0, 0}, {1, 1, 1}), Sphere({-1, 0, 0}, 0.5f)};
  Collider* buffer[16];
  int n = Physics::OverlapSphere({0, 0, 0}, 2.0f, buffer, 16);
  EXPECT_EQ(std::vector<Collider*>(buffer, buffer + n), made);
}

TEST_F(PhysicsTest, OverlapHonoursLayerMaskAndActivity) {
  SphereCollider* onZero = Sphere({0, 0, 0}, 0.5f, 0);
  SphereCollider* onThree = Sphere({0, 0, 0}, 0.5f, 3);
  SphereCollider* hidden = Sphere({0, 0, 0}, 0.5f, 3);
  SphereCollider* disabled = Sphere({0, 0, 0}, 0.5f, 3);
  hidden->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  Collider* buffer[8];
  // Three spheres are on layer 3, but one has an inactive object and another is itself disabled,
  // which leaves one.
  ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer, 8, 1 << 3), 1);
  EXPECT_EQ(buffer[0], onThree);
  ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer, 8, 1 << 0), 1);
  EXPECT_EQ(buffer[0], onZero);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer, 8), 2);
  hidden->gameObject()->SetActive(true);
  disabled->SetEnabled(true);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer, 8), 4);
}

TEST_F(PhysicsTest, OverlapDistancesForSpheresAndBoxes) {
  struct Case {
    Vector3 probe;
    float radius;
    bool sphere, box;
  };
  // Each shape has its own layer, so the same probe can be asked about either one alone through
  // the mask.
  Sphere({0, 0, 0}, 1.0f, 1);
  Box({10, 0, 0}, {2, 2, 2}, 2);
  // The sphere and the probe reach 1 + 1 = 2 together, so 1.9 touches and 2.1 does not. The box
  // spans x from 9 to 11: a probe at 7.95 ends at 8.95, short of it, and one at 8.05 ends at 9.05.
  // Near the edge the distance is diagonal: offsets of 0.6 and 0.6 give about 0.85, within reach,
  // while 0.8 and 0.8 give about 1.13, although each offset alone is below 1.
  for (Case c : {Case{{1.9f, 0, 0}, 1.0f, true, false}, Case{{2.1f, 0, 0}, 1.0f, false, false},
                 Case{{7.95f, 0, 0}, 1.0f, false, false}, Case{{8.05f, 0, 0}, 1.0f, false, true},
                 Case{{10, 0, 0}, 0.0f, false, true},            // inside the box
                 Case{{11.9f, 0.5f, 0}, 1.0f, false, true},      // by a face
                 Case{{11.6f, 1.6f, 0}, 1.0f, false, true},      // by an edge
                 Case{{11.8f, 1.8f, 0}, 1.0f, false, false}}) {  // beyond the edge
    Collider* buffer[4];
    EXPECT_EQ(Physics::OverlapSphere(c.probe, c.radius, buffer, 4, 1 << 1), c.sphere ? 1 : 0) << c.probe.x;
    EXPECT_EQ(Physics::OverlapSphere(c.probe, c.radius, buffer, 4, 1 << 2), c.box ? 1 : 0) << c.probe.x;
  }
}

TEST_F(PhysicsTest, RaycastFillsNearestFirst) {
  // Enabled far to near, so the order comes from the distance.
  SphereCollider* far = Sphere({0, 0, 30}, 1.0f);
  BoxCollider* mid = Box({0, 0, 20}, {2, 2, 2});
  SphereCollider* near = Sphere({0, 0, 10}, 1.0f);
  Sphere({5, 0, 15}, 1.0f);  // off the ray
  RaycastHit hits[4];
  Ray ray({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(Physics::Raycast(ray, hits, 4), 3);
  EXPECT_EQ(hits[0].collider, near);
  EXPECT_EQ(hits[1].collider, mid);
  EXPECT_EQ(hits[2].collider, far);
  // Distances run to the surface, not the centre: 10 - 1 = 9 for the near sphere and 20 - 1 = 19
  // for the box, whose half size is 1.
  EXPECT_FLOAT_EQ(hits[0].distance, 9.0f);
  EXPECT_FLOAT_EQ(hits[1].distance, 19.0f);
  ExpectNear(hits[1].point, {0, 0, 19});
  ExpectNear(hits[1].normal, {0, 0, -1});
  ExpectNear(hits[0].normal, {0, 0, -1});
  EXPECT_EQ(hits[2].transform(), far->transform());

  // A short buffer keeps the nearest; a short ray sees only what is within reach.
  ASSERT_EQ(Physics::Raycast(ray, hits, 2), 2);
  EXPECT_EQ(hits[0].collider, near);
  EXPECT_EQ(hits[1].collider, mid);
  // With a reach of 15 the sphere at 9 is found and the box at 19 is not.
  EXPECT_EQ(Physics::Raycast(ray, hits, 4, 15.0f), 1);
  RaycastHit one;
  ASSERT_TRUE(Physics::Raycast(ray, one, Physics::Infinity, Physics::AllLayers));
  EXPECT_EQ(one.collider, near);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), one));
}

TEST_F(PhysicsTest, RaycastHonoursLayersAndIgnoresWhatItStartsIn) {
  Sphere({0, 0, 10}, 1.0f, 4);
  BoxCollider* ground = Box({0, -1, 0}, {100, 1, 100}, 8);
  RaycastHit hit;
  // Straight down through the sphere: only the ground layer is asked for.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 10}, {0, -1, 0}), hit, Physics::Infinity, 1 << 8));
  EXPECT_EQ(hit.collider, ground);
  // The box is 1 high and centred at y = -1, so its top is at -0.5.
  EXPECT_FLOAT_EQ(hit.point.y, -0.5f);
  ExpectNear(hit.normal, {0, 1, 0});
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 1, 0}), hit, Physics::Infinity, 1 << 8));  // starts inside
}

TEST_F(PhysicsTest, RotatedAndScaledBoxes) {
  BoxCollider* box = Box({0, 0, 5}, {2, 2, 2});
  box->transform()->SetEulerAngles({0, 45, 0});
  box->transform()->localScale = {2, 1, 1};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  // Turned 45°, the box's local -z face (half-length 1 after scaling) faces the ray at 45° and is
  // crossed sqrt(2) before the centre; its stretched x faces lie further out.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);
  ExpectNear(hit.normal, glm::normalize(Vector3(-1, 0, -1)));
  // A sphere just off the stretched side still touches it.
  host::Collider* buffer[1];
  // The local point (1, 0, 0) lies on the x face, 2 from the centre once scaled, and the probe
  // sits 0.09 outside it along the face's normal. Radius 0.1 therefore reaches the box and 0.05
  // does not; with the scale left out, both would miss.
  Vector3 side = box->transform()->TransformPoint({1, 0, 0}) + glm::normalize(Vector3(1, 0, -1)) * 0.09f;
  EXPECT_EQ(Physics::OverlapSphere(side, 0.1f, buffer, 1), 1);
  EXPECT_EQ(Physics::OverlapSphere(side, 0.05f, buffer, 1), 0);
}

TEST_F(PhysicsTest, BoxBoundsInWorldSpace) {
  BoxCollider* box = Box({1, 2, 3}, {2, 4, 6});
  box->center = {1, 0, 0};
  host::Bounds b = box->bounds();
  ExpectNear(b.center, {2, 2, 3});
  ExpectNear(b.extents, {1, 2, 3});
  ExpectNear(b.min(), {1, 0, 0});
  ExpectNear(b.max(), {3, 4, 6});
  // The maximum corner itself counts as inside.
  EXPECT_TRUE(b.Contains({3, 4, 6}));
  EXPECT_FALSE(b.Contains({3.01f, 4, 6}));

  // A quarter turn about y swaps the x and z extents; the parent's scale applies.
  auto* parent = world.Create("parent");
  parent->transform()->localScale = {2, 2, 2};
  box->transform()->SetParent(parent->transform(), false);
  box->transform()->localPosition = {0, 0, 0};
  box->center = {0, 0, 0};
  box->transform()->SetLocalEulerAngles({0, 90, 0});
  b = box->bounds();
  ExpectNear(b.center, {0, 0, 0});
  // Half sizes (1, 2, 3) doubled by the parent are (2, 4, 6), and the turn makes them (6, 4, 2).
  ExpectNear(b.extents, {6, 4, 2});
}

TEST_F(PhysicsTest, CollidersLeaveTheQueriesWithTheirScene) {
  // Counts are compared with this starting value, so the test does not need an empty registry.
  int before = Physics::colliderCount();
  {
    TestWorld other;
    other.Create("a")->AddComponent<SphereCollider>();
    auto* b = other.Create("b")->AddComponent<BoxCollider>();
    EXPECT_EQ(Physics::colliderCount(), before + 2);
    host::Destroy(b->gameObject());
    // The count is read only after a step, so the test does not settle whether the collider leaves
    // at Destroy or during the step.
    other.Step();
    EXPECT_EQ(Physics::colliderCount(), before + 1);
  }
  EXPECT_EQ(Physics::colliderCount(), before);
}

TEST_F(PhysicsTest, CameraRayPicksWhatIsUnderThePointer) {
  host::Screen::SetSize(540, 960);
  auto* camGo = world.Create("camera");
  camGo->transform()->SetPosition({0, 10, -10});
  camGo->transform()->SetEulerAngles({45, 0, 0});
  auto* cam = camGo->AddComponent<host::Camera>();
  SphereCollider* target = Sphere({3, 0, 2}, 0.5f);
  // Projecting the target and casting a ray back through the same pixel must agree to within the
  // sphere's radius; the depth is dropped on the way.
  Vector3 screen = cam->WorldToScreenPoint(target->transform()->position());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y}), hit));
  EXPECT_EQ(hit.collider, target);
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({screen.x + 60, screen.y}), hit));
}

}  // namespace
