/*
 * Checks the pools of copied game objects behind two managers: a copy is taken by index, goes back
 * through Release on its GenericObject, and is reused last in, first out. MakePools builds both
 * managers in a TestWorld, and the tests compare the pool's counters with the state of the
 * objects. Destruction of surplus copies and prewarming are checked only after the world has
 * stepped.
 */
#include "core/pool_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/generic_object.h"
#include "host/log.h"
#include "test_world.h"

namespace {

struct Pools {
  PoolManager* manager = nullptr;
  PoolManagerProps* props = nullptr;
};

// The keep argument caps the four stage pools and the crate pool, while the Ethereal pool keeps
// its default cap. The props manager is given no start point here, yet its copies are expected at
// the same height as the others.
Pools MakePools(TestWorld& w, int keep, int propsPrewarm = 0) {
  host::GameObject* startY = w.Create("StartY");
  // Height 2 differs from the template heights 7 and 0, so a copy found at y 2 cannot have kept
  // its template's height.
  startY->transform()->localPosition = {3.0f, 2.0f, 9.0f};
  Pools p;
  p.manager = w.Create("PoolManager")->AddComponentWith<PoolManager>([&](PoolManager& m) {
    m.startYPoint = startY->transform();
    m.objectsToPool.resize(4);
    for (int s = 0; s < 4; ++s) {
      auto& box = m.objectsToPool[static_cast<size_t>(s)];
      box.maxPooledObjects = keep;
      box.objectToPool = {"Stage" + std::to_string(s), {s * 1.5f, 7.0f, 7.0f}, [](host::GameObject& go) {
                            go.AddComponent<GenericObject>();
                          }};
    }
    m.objectsToPoolEthereal.resize(1);
    m.objectsToPoolEthereal[0].objectToPool = {
        "Ethereal", {-4.0f, 0.0f, 0.0f}, [](host::GameObject& go) { go.AddComponent<GenericObject>(); }};
  });
  p.props = w.Create("PoolManagerProps")->AddComponentWith<PoolManagerProps>([&](PoolManagerProps& m) {
    m.propsToPool.resize(1);
    m.propsToPool[0].maxPooledObjects = keep;
    m.propsToPool[0].prewarmObjects = propsPrewarm;
    m.propsToPool[0].objectToPool = {"Crate", {8.0f, 0.0f, 0.0f}, [](host::GameObject& go) {
                                       // The GenericObject sits on a child, not on the crate
                                       // itself, so the pool must also be handed to components
                                       // below the root of the copy.
                                       auto* parent = go.scene()->CreateObject("Effect", go.transform());
                                       parent->AddComponent<GenericObject>();
                                     }};
  });
  return p;
}

TEST(ObjectPools, TakingCreatesCopiesAndReturnsLastInFirstOut) {
  TestWorld w;
  Pools p = MakePools(w, 10);
  host::GameObject* a = p.manager->GetPooledObject(3);
  host::GameObject* b = p.manager->GetPooledObject(3);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(p.manager->objectsToPool[3].objPool->CountAll(), 2);
  a->GetComponent<GenericObject>()->Release();
  b->GetComponent<GenericObject>()->Release();
  EXPECT_FALSE(a->activeSelf());
  // b went back last, so it comes out first, and the total stays at 2 because nothing new is made.
  EXPECT_EQ(p.manager->GetPooledObject(3), b);
  EXPECT_EQ(p.manager->objectsToPool[3].objPool->CountAll(), 2);
}

TEST(ObjectPools, KeepsOnlyMaxPooledObjects) {
  TestWorld w;
  Pools p = MakePools(w, 1);
  host::GameObject* a = p.manager->GetPooledObject(0);
  host::GameObject* b = p.manager->GetPooledObject(0);
  a->GetComponent<GenericObject>()->Release();
  // The pool already holds a, its single allowed copy, so b is destroyed instead of kept.
  b->GetComponent<GenericObject>()->Release();
  w.Step();  // destruction happens at the end of the frame
  EXPECT_EQ(w.scene().Find("Stage0"), a);
  EXPECT_EQ(p.manager->objectsToPool[0].objPool->CountInactive(), 1);
  EXPECT_EQ(p.manager->GetPooledObject(0), a);
}

TEST(ObjectPools, CopiesStartAtTheTemplateXTheStartHeightAndZeroDepth) {
  TestWorld w;
  Pools p = MakePools(w, 10);
  host::GameObject* a = p.manager->GetPooledObject(2);
  EXPECT_EQ(a->transform()->position(), host::Vector3(3.0f, 2.0f, 0.0f));
  // Moves the copy on all three axes, so the next take proves that the position is set at each
  // take and not just when the copy is made.
  a->transform()->SetPosition({-50.0f, 4.0f, 12.0f});
  a->GetComponent<GenericObject>()->Release();
  EXPECT_EQ(p.manager->GetPooledObject(2)->transform()->position(), host::Vector3(3.0f, 2.0f, 0.0f));
  EXPECT_EQ(p.manager->GetPooledObjectETH(0)->transform()->position(), host::Vector3(-4.0f, 2.0f, 0.0f));
  EXPECT_EQ(p.props->GetPooledObject(0)->transform()->position(), host::Vector3(8.0f, 2.0f, 0.0f));
}

TEST(ObjectPools, ReturningTwiceIsRefused) {
  TestWorld w;
  Pools p = MakePools(w, 10);
  host::GameObject* a = p.manager->GetPooledObject(1);
  auto* g = a->GetComponent<GenericObject>();
  g->Release();
  // The capture starts after the first Release, so the one error counted belongs to the second. If
  // the second return were accepted, the pool would hold the same object twice and could hand it
  // to two users.
  host::LogCapture log;
  g->Release();
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(p.manager->objectsToPool[1].objPool->CountInactive(), 1);
}

TEST(ObjectPools, PooledComponentsBelowTheCopyKnowTheirPool) {
  TestWorld w;
  Pools p = MakePools(w, 10);
  host::GameObject* crate = p.props->GetPooledObject(0);
  auto* effect = crate->GetComponentInChildren<GenericObject>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->myPool, p.props->propsToPool[0].objPool.get());
}

// Copies made before the first is asked for, as many as asked and no more than the pool keeps; a
// burst of that many takes them without making any.
TEST(ObjectPools, APrewarmedPoolHasItsCopiesMadeAtTheStart) {
  struct Case {
    int prewarm, keep, made;
  };
  // In the second case five copies are asked for but the pool keeps two, so two are made.
  for (const Case& c : {Case{3, 10, 3}, Case{5, 2, 2}, Case{0, 10, 0}}) {
    SCOPED_TRACE(c.prewarm);
    TestWorld w;
    Pools p = MakePools(w, c.keep, c.prewarm);
    ObjectPool& pool = *p.props->propsToPool[0].objPool;
    w.Step();
    EXPECT_EQ(pool.CountAll(), c.made);
    EXPECT_EQ(pool.CountInactive(), c.made);
    std::vector<host::GameObject*> burst;
    for (int i = 0; i < c.made; ++i) burst.push_back(p.props->GetPooledObject(0));
    EXPECT_EQ(pool.CountAll(), c.made);
    for (host::GameObject* o : burst) EXPECT_TRUE(o->activeSelf());
    // The burst has emptied the pool, so one more take must create a copy: the total goes from 3
    // to 4 in the first case and from 0 to 1 in the last.
    p.props->GetPooledObject(0);
    EXPECT_EQ(pool.CountAll(), c.made + 1);
  }
}

TEST(ObjectPools, UnknownIndexIsAnErrorNotACrash) {
  TestWorld w;
  Pools p = MakePools(w, 10);
  host::LogCapture log;
  // Stage indexes run from 0 to 3, so 4 is one past the end. The other two pool lists have index 0
  // alone. Each bad index gives null and one logged error.
  EXPECT_EQ(p.manager->GetPooledObject(4), nullptr);
  EXPECT_EQ(p.manager->GetPooledObjectETH(-1), nullptr);
  EXPECT_EQ(p.props->GetPooledObject(8), nullptr);
  EXPECT_EQ(log.ErrorCount(), 3);
}

}  // namespace
