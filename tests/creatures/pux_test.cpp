/*
 * Follows a Pux from its pool through scaling in, merging, colouring and return, and also tests
 * the breathing picture, the stage comparer and the dummy models. PuxTest builds one pool per
 * stage, and its tests take Puxes through Take, then step the world frame by frame to let the
 * tweens run. Some checks read static state, such as Pux::ActivePuxs and
 * PuxColorAndEffects::holders, so they count on no Pux being left over from an earlier test.
 */
#include "creatures/pux.h"

#include <gtest/gtest.h>

#include "core/pool_manager.h"
#include "creatures/anim_pux.h"
#include "creatures/pux_color_and_effects.h"
#include "creatures/pux_comparers.h"
#include "creatures/pux_dummy_prefs.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/sprite_renderer.h"
#include "host/tween.h"
#include "test_world.h"

namespace {

// Two stages; each Pux has a picture child with the colour effect.
PoolManager* MakePuxPools(TestWorld& w) {
  return w.Create("PoolManager")->AddComponentWith<PoolManager>([](PoolManager& m) {
    m.objectsToPool.resize(6);
    for (int s = 0; s < 6; ++s) {
      m.objectsToPool[static_cast<size_t>(s)].objectToPool = {
          "Pux" + std::to_string(s), {0.0f, 0.0f, 0.0f}, [s](host::GameObject& go) {
            // Set before the Pux is added, so that it can be recorded as ogScale. A value other
            // than the default 1 shows that the scale-in ends at the template's own scale.
            go.transform()->localScale = host::Vector3(2.0f);
            auto* spr = go.AddComponent<host::SpriteRenderer>();
            go.AddComponentWith<Pux>([&](Pux& p) {
              p.evolutionIndex = s;
              p.newRenderer = spr;
            });
            go.AddComponentWith<PuxColorAndEffects>([&](PuxColorAndEffects& c) { c.spr = spr; });
          }};
    }
  });
}

// The stage doubles as the pool index, 0 to 5 here. The result is used without a null check.
Pux* Take(PoolManager* pools, int stage) {
  return pools->GetPooledObject(stage)->GetComponent<Pux>();
}

class PuxTest : public testing::Test {
 protected:
  // Member initialisers run before this body, so the pool manager already exists when the store is
  // switched. Puxes are taken only in the test bodies, after the switch.
  PuxTest() { host::Prefs::UseMemory(); }
  TestWorld w;
  PoolManager* pools = MakePuxPools(w);
};

TEST_F(PuxTest, ScalesInFromZeroToItsOriginalScale) {
  Pux* pux = Take(pools, 1);
  EXPECT_EQ(pux->ogScale, host::Vector3(2.0f));
  EXPECT_EQ(Pux::ActivePuxs, std::vector<Pux*>{pux});
  w.Step();  // the scale-in starts at the end of this frame
  EXPECT_EQ(pux->transform()->localScale, host::Vector3(0.0f));
  w.Step(3);
  float mid = pux->transform()->localScale.x;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 2.0f);
  // Capturing starts part-way through the scale-in and covers its end, where a retry would be
  // logged.
  host::LogCapture log;
  w.Step(30);
  EXPECT_NEAR(pux->transform()->localScale.x, 2.0f, 1e-5f);
  EXPECT_FALSE(log.Has("Reintentando animacion"));
}

TEST_F(PuxTest, ReturnedDuringTheScaleInStartsAgainFromZero) {
  Pux* pux = Take(pools, 2);
  w.Step(4);
  pux->Release();
  EXPECT_TRUE(Pux::ActivePuxs.empty());
  // -1 stands for no tween: the release has to drop the running one, or it would go on scaling the
  // pooled object.
  EXPECT_EQ(pux->animationInt, -1);
  // The pool hands back the same object, so what follows tests a reused Pux and not a fresh one.
  EXPECT_EQ(Take(pools, 2), pux);
  w.Step();
  EXPECT_EQ(pux->transform()->localScale, host::Vector3(0.0f));
  w.Step(30);
  EXPECT_NEAR(pux->transform()->localScale.x, 2.0f, 1e-5f);
}

TEST_F(PuxTest, RetriesAScaleInThatDidNotArrive) {
  Pux* pux = Take(pools, 0);
  w.Step(2);
  // Leaves the scale between 0 and 2, with nothing left to move it on.
  host::Tween::Cancel(pux->animationInt);  // something else stopped it half way
  host::LogCapture log;
  w.Step(20);
  EXPECT_TRUE(log.Has("Reintentando animacion"));
  w.Step(30);
  EXPECT_NEAR(pux->transform()->localScale.x, 2.0f, 1e-5f);
}

TEST_F(PuxTest, StartMergingRaisesOnceUntilTakenAgain) {
  Pux* pux = Take(pools, 0);
  int raised = 0;
  pux->OnStartMerging.Add([&] { ++raised; });
  pux->StartMerging();
  pux->StartMerging();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(pux->isMerging());
  pux->Release();
  // The return value can be ignored: the pool's only object comes back, so pux points to it.
  // Taking it is what clears the merging flag.
  Take(pools, 0);
  EXPECT_FALSE(pux->isMerging());
}

TEST_F(PuxTest, GoldAndHueComeFromTheStore) {
  host::Prefs::SetInt("GoldPlayer", 1);
  // The key is "HueIndex" plus the stage. Stage 4 has no entry and so shows a hue of 0. Both
  // values are stored before the Puxes are taken, because they are applied at that point.
  host::Prefs::SetFloat("HueIndex5", 0.25f);
  Pux* five = Take(pools, 5);
  Pux* four = Take(pools, 4);
  EXPECT_EQ(five->newRenderer->material.GetFloat("_GoldSkin"), 1.0f);
  EXPECT_EQ(five->newRenderer->material.GetFloat("_PuxColor"), 0.25f);
  EXPECT_EQ(four->newRenderer->material.GetFloat("_PuxColor"), 0.0f);

  // A change is stored and also reaches the Puxes already in the scene, but only those of the
  // given stage.
  PuxColorAndEffects::SetHue(5, 0.3f);
  EXPECT_EQ(host::Prefs::GetFloat("HueIndex5"), 0.3f);
  EXPECT_EQ(five->newRenderer->material.GetFloat("_PuxColor"), 0.3f);
  EXPECT_EQ(four->newRenderer->material.GetFloat("_PuxColor"), 0.0f);

  PuxColorAndEffects::SetGoldSkin(false);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(host::Prefs::GetInt("GoldPlayer", -1), 0);
  EXPECT_FALSE(PuxColorAndEffects::GetSavedGold());
  EXPECT_EQ(five->newRenderer->material.GetFloat("_GoldSkin"), 0.0f);
  EXPECT_EQ(four->newRenderer->material.GetFloat("_GoldSkin"), 0.0f);
  EXPECT_EQ(PuxColorAndEffects::holders.size(), 2u);
}

TEST(AnimPux, BreathesBetweenTheTwoScalesAndRestoresOnDisable) {
  TestWorld w;
  host::GameObject* go = w.Create("Picture");
  auto* anim = go->AddComponentWith<AnimPux>([](AnimPux& a) { a.breathingFactor = 1.3f; });
  // While x shrinks to 1 / 1.1 = 0.909, y grows to 1.1, and the other way round, so the picture
  // squashes and stretches; z stays at 1.
  const float f = 1.1f;  // (1.3 - 1) / 3 + 1
  EXPECT_NEAR(anim->_lowerScale.x, 1.0f / f, 1e-6f);
  EXPECT_NEAR(anim->_lowerScale.y, f, 1e-6f);
  EXPECT_NEAR(anim->_higherScale.x, f, 1e-6f);
  EXPECT_GE(anim->randomOffset, 0.0f);
  EXPECT_LE(anim->randomOffset, 6.2831855f);
  // Both start outside the possible range, so the first frame replaces them.
  float lo = 10.0f, hi = 0.0f;
  for (int i = 0; i < 240; ++i) {
    w.Step();
    host::Vector3 s = go->transform()->localScale;
    EXPECT_EQ(s.z, 1.0f);
    lo = std::min(lo, s.x);
    hi = std::max(hi, s.x);
  }
  EXPECT_NEAR(lo, 1.0f / f, 0.01f);
  EXPECT_NEAR(hi, f, 0.01f);
  go->SetActive(false);
  EXPECT_EQ(go->transform()->localScale, host::Vector3(1.0f));
}

TEST(AnimPux, ExcitedBreathesThirtyTimesFaster) {
  // Counts how often the x scale passes 1 within 120 frames, which is twice per full breath. Each
  // call has a world of its own, and the random phase can shift the count slightly, so the checks
  // use wide bounds.
  auto crossings = [](bool excited) {
    TestWorld w;
    host::GameObject* go = w.Create("Picture");
    auto* anim = go->AddComponentWith<AnimPux>([](AnimPux& a) { a.breathingFactor = 1.3f; });
    anim->IsExcited(excited);
    int n = 0;
    float previous = go->transform()->localScale.x;
    for (int i = 0; i < 120; ++i) {
      w.Step();
      float x = go->transform()->localScale.x;
      // True, and so worth 1, only when the two samples lie on different sides of 1.
      n += (previous < 1.0f) != (x < 1.0f);
      previous = x;
    }
    return n;
  };
  EXPECT_LE(crossings(false), 2);
  EXPECT_GE(crossings(true), 20);
}

TEST_F(PuxTest, ComparerOrdersAbsentThenInactiveThenByStage) {
  Pux* three = Take(pools, 3);
  Pux* one = Take(pools, 1);
  Pux* off = Take(pools, 0);
  // Switches off the component and not its object; the comparer treats that as inactive.
  off->SetEnabled(false);
  std::vector<Pux*> list{three, nullptr, one, off};
  std::sort(list.begin(), list.end(), PuxComparers::EvolutionIndexComparer{});
  EXPECT_EQ(list, (std::vector<Pux*>{nullptr, off, one, three}));
  // An element must compare equal to itself, as std::sort needs a strict ordering.
  EXPECT_EQ(PuxComparers::EvolutionIndexComparer{}.Compare(one, one), 0);
}

TEST(PuxDummyPrefs, ShowsOneModelAndASecondCopyRemovesItself) {
  TestWorld w;
  std::vector<host::GameObject*> models{w.Create("D0"), w.Create("D1"), w.Create("D2")};
  auto* dummies =
      w.Create("Dummies")->AddComponentWith<PuxDummyPrefs>([&](PuxDummyPrefs& d) { d.dummies = models; });
  dummies->SetActive(1);
  EXPECT_FALSE(models[0]->activeSelf());
  EXPECT_TRUE(models[1]->activeSelf());
  // An index beyond the three models is accepted and leaves the shown one switched off.
  dummies->SetActive(9);
  EXPECT_FALSE(models[1]->activeSelf());
  host::GameObject* second = w.Create("Dummies2");
  second->AddComponent<PuxDummyPrefs>();
  EXPECT_EQ(PuxDummyPrefs::Instance, dummies);
  // Instance is settled at once, but the second object leaves the scene only once a frame has run.
  w.Step();
  EXPECT_EQ(w.scene().Find("Dummies2"), nullptr);
}

}  // namespace
