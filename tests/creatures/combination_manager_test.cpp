// The merge rule: who may merge, where the result goes, what is recorded, shown and heard.
#include "creatures/combination_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/log.h"
#include "merge_env.h"

namespace {

using test::MergeGame;
using test::Plays;

class Merging : public MergeGame {};

// The midpoint of (-2, 0.5, 1) and (2, 0.5, 3) is (0, 0.5, 2), where both the result and the
// effect are expected.
TEST_F(Merging, TwoEqualPuxesOfTheWatchedAreaBecomeOneOfTheNextStageAtTheirMidpoint) {
  Pux* a = Spawn(3, {-2.0f, 0.5f, 1.0f});
  Pux* c = Spawn(3, {2.0f, 0.5f, 3.0f});
  int raised = 0;
  m.merger->combinationEvent.Add([&] { ++raised; });
  ASSERT_TRUE(m.merger->CanCombine(a, c));
  m.merger->Combine(a, c);

  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_EQ(StagesIn(0), std::vector<int>{4});
  ASSERT_NE(m.merger->_cachedPux, nullptr);
  EXPECT_EQ(m.merger->_cachedPux->evolutionIndex, 4);
  EXPECT_EQ(m.merger->_cachedPux->transform()->position(), host::Vector3(0.0f, 0.5f, 2.0f));
  host::GameObject* effect = w.scene().Find("Prop2");
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(effect->transform()->position(), host::Vector3(0.0f, 0.5f, 2.0f));
  EXPECT_EQ(Plays("evosound2"), 1);
  // The file written last holds only the result.
  EXPECT_NE(env.SaveText()->find(R"({"StoredPux":[{"evolutionIndex":4}]})"), std::string::npos);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered"), 4);
}

// The name becomes part of the generated test's name, so it must be unique in the list and hold
// only characters that gtest accepts there.
struct RefusalCase {
  const char* name;
  int stage1, stage2;
  int watchedArea;
  bool expected;
};

class MergeRefusals : public MergeGame, public testing::WithParamInterface<RefusalCase> {};

// Both Puxes stand at the same spot in every case, even those of stage 7, which belongs to area 1.
// The outcome therefore follows from the stages and the watched area, not from where they stand.
TEST_P(MergeRefusals, OnlyEqualStagesOfTheWatchedAreaMerge) {
  const RefusalCase& c = GetParam();
  m.rig->ChangeWorldView(0, c.watchedArea);
  Pux* a = Spawn(c.stage1, {0, 0.5f, 0});
  Pux* b = Spawn(c.stage2, {0, 0.5f, 0});
  EXPECT_EQ(m.merger->CanCombine(a, b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeRefusals,
                         testing::Values(RefusalCase{"equalWatched", 2, 2, 0, true},
                                         RefusalCase{"equalOtherAreaWatched", 2, 2, 1, false},
                                         RefusalCase{"differentStages", 2, 3, 0, false},
                                         RefusalCase{"equalInArea1Watched", 7, 7, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Merging, DifferentWorldsNeverMerge) {
  Pux* a = Spawn(2, {0, 0.5f, 0});
  Pux* b = Spawn(2, {1, 0.5f, 0});
  b->worldIndex = 1;
  EXPECT_FALSE(m.merger->CanCombine(a, b));
  // A Pux has the same stage and world as itself, so comparing those would accept it. Passing one
  // Pux twice needs its own refusal, or it could merge alone.
  EXPECT_FALSE(m.merger->CanCombine(a, a));
}

// With six stages to an area, 5 / 6 = 0 but 6 / 6 = 1, so the result leaves the area of its
// sources.
TEST_F(Merging, AResultOfALaterAreaGoesThereWithTheNoticeAndMovesTheCameraOnce) {
  Pux* a = Spawn(5, {-1, 0.5f, 0});
  Pux* b = Spawn(5, {1, 0.5f, 0});
  m.merger->Combine(a, b);
  Pux* result = m.merger->_cachedPux;
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->evolutionIndex, 6);
  EXPECT_TRUE(m.areas->IsInside(result->transform()->position(), 0, 1, false));
  EXPECT_EQ(StagesIn(1), std::vector<int>{6});
  EXPECT_TRUE(StagesIn(0).empty());
  host::GameObject* effect = w.scene().Find("Prop2");
  ASSERT_NE(effect, nullptr);
  // The effect is expected at the origin here, not at the midpoint (0, 0.5, 0) as in a merge that
  // stays in its area.
  EXPECT_EQ(effect->transform()->position(), host::Vector3(0.0f));
  // The notice was taken and placed under its parent.
  host::GameObject* notice = w.scene().Find("Prop6");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->transform()->parent(), m.anims->offAreaParent);
  // Stage 6 is new: the splash starts and the camera turns to area 1.
  EXPECT_TRUE(m.splash->evolutionInProgress);
  EXPECT_EQ(m.rig->areaBeingWatched, 1);
  EXPECT_EQ(m.gm->lastEvolutionDiscovered, 6);
}

TEST_F(Merging, StageTwelveOpensTheThirdArea) {
  // Stage 11 belongs to area 1 (11 / 6 = 1), so that area must be watched before the two may
  // merge. The result, 12 / 6 = 2, crosses into the next one.
  m.rig->ChangeWorldView(0, 1);
  Pux* a = Spawn(11, {19, 0.5f, 0});
  Pux* b = Spawn(11, {21, 0.5f, 0});
  ASSERT_TRUE(m.merger->CanCombine(a, b));
  m.merger->Combine(a, b);
  EXPECT_EQ(StagesIn(2), std::vector<int>{12});
  EXPECT_EQ(m.rig->areaBeingWatched, 2);
}

TEST_F(Merging, AKnownStageShowsNoSplashAndKeepsTheCamera) {
  // The stored value and the manager's field are set alike so that they agree. The result, stage
  // 6, lies below 9: it is no discovery, and the record must not drop back to 6.
  host::Prefs::SetInt("lastEvolutionDiscovered", 9);
  m.gm->lastEvolutionDiscovered = 9;
  Pux* a = Spawn(5, {-1, 0.5f, 0});
  Pux* b = Spawn(5, {1, 0.5f, 0});
  m.merger->Combine(a, b);
  EXPECT_FALSE(m.splash->evolutionInProgress);
  EXPECT_EQ(m.rig->areaBeingWatched, 0);
  EXPECT_EQ(m.gm->lastEvolutionDiscovered, 9);
}

TEST_F(Merging, ANewStageIsHiddenUntilTheReveal) {
  Pux* a = Spawn(3, {-1, 0.5f, 0});
  Pux* b = Spawn(3, {1, 0.5f, 0});
  m.merger->Combine(a, b);
  auto* hide = m.merger->_cachedPux->gameObject()->GetComponent<PuxVisualHide>();
  EXPECT_FALSE(hide->visuals[0]->activeSelf());
  // Steps are 1/60 s, so the wait is turned into frames. The two extra frames cover the fraction
  // lost in the cast and the frame in which the reveal runs.
  w.Step(static_cast<int>(m.splash->waitToNextAction[0] * 60) + 2);
  EXPECT_TRUE(hide->visuals[0]->activeSelf());
}

TEST_F(Merging, ASecondDiscoveryDuringASplashIsNeverHidden) {
  Pux* a = Spawn(3, {-1, 0.5f, 0});
  Pux* b = Spawn(3, {1, 0.5f, 0});
  m.merger->Combine(a, b);
  Pux* c = Spawn(4, {-1, 0.5f, 2});
  // The stage 4 result merges with a fresh stage 4 while the first splash is still running. A
  // second splash does not start then, so its reveal would never come, and a Pux hidden for it
  // would stay invisible.
  m.merger->Combine(m.merger->_cachedPux, c);
  auto* hide = m.merger->_cachedPux->gameObject()->GetComponent<PuxVisualHide>();
  EXPECT_EQ(m.merger->_cachedPux->evolutionIndex, 5);
  EXPECT_TRUE(hide->visuals[0]->activeSelf());
  EXPECT_EQ(m.gm->lastEvolutionDiscovered, 5);
}

TEST_F(Merging, AFailedSpawnKeepsBothPuxes) {
  Pux* a = Spawn(3, {-1, 0.5f, 0});
  Pux* b = Spawn(3, {1, 0.5f, 0});
  m.gm->gameData.worldData.clear();  // no record to put the result in
  host::LogCapture log;
  m.merger->Combine(a, b);
  // The sources may leave the board only once their result exists. Otherwise a failed spawn would
  // cost the player both.
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_TRUE(log.HasError("the two stay"));
}

TEST_F(Merging, EveryOrdinaryMergeCountsForTheMergeAchievement) {
  Pux* a = Spawn(3, {-1, 0.5f, 0});
  Pux* b = Spawn(3, {1, 0.5f, 0});
  m.merger->Combine(a, b);
  EXPECT_EQ(m.achievements->GetAchievementProgress(Achievement::CombinePuxs, 0), 1);
}

TEST_F(Merging, TheResultCarriesTheCoinTimerAndARunningCookie) {
  Pux* a = Spawn(3, {-1, 0.5f, 0});
  Pux* b = Spawn(3, {1, 0.5f, 0});
  a->coinsGenerator->SetSecondsForNextReward(2.5f);
  b->coinsGenerator->SetSecondsForNextReward(1.0f);
  // Only b holds a cookie, while a starts with the larger coin timer. The result has to take the
  // one from b without losing the other.
  ASSERT_TRUE(b->coinsGenerator->TryApplyNasheCookie());
  w.Step(240);  // 4 s of the cookie
  const float elapsed = b->coinsGenerator->trascurredPowerUpSeconds();
  EXPECT_NEAR(elapsed, 4.0f, 0.05f);
  // Read after the steps, because the timers may have moved on from 2.5 and 1.0 by then. The
  // larger of the two is what the result must carry.
  const float timer =
      std::max(a->coinsGenerator->secondsForNextReward, b->coinsGenerator->secondsForNextReward);
  m.merger->Combine(a, b);
  CoinsGenerator* result = m.merger->_cachedPux->coinsGenerator;
  EXPECT_FLOAT_EQ(result->secondsForNextReward, timer);
  EXPECT_TRUE(result->isCurrentlyHoldingPowerUp());
  EXPECT_NEAR(result->trascurredPowerUpSeconds(), elapsed, 1.0f / 60.0f + 1e-4f);  // its first step ran
  // The pool hands out the same copies again, so a cookie left on b could turn up on a later Pux.
  EXPECT_FALSE(b->coinsGenerator->isCurrentlyHoldingPowerUp());
  EXPECT_EQ(m.achievements->GetAchievementProgress(Achievement::NasheCookieMerge, 0), 1);
}

// The division drops the remainder: 5 / 6 = 0, 6 / 6 = 1 and 17 / 6 = 2, which checks both sides
// of the first border and the last ordinary stage.
TEST_F(Merging, AssignPetToAreaDividesByPuxPerArea) {
  EXPECT_EQ(m.merger->AssignPetToArea(0), 0);
  EXPECT_EQ(m.merger->AssignPetToArea(5), 0);
  EXPECT_EQ(m.merger->AssignPetToArea(6), 1);
  EXPECT_EQ(m.merger->AssignPetToArea(17), 2);
}

TEST_F(Merging, ASecondManagerRemovesItself) {
  auto* second = w.Create("Second")->AddComponent<CombinationManager>();
  // The removal is checked after a step and by name, since the pointer to the second manager must
  // not be followed once its object is gone.
  w.Step();
  EXPECT_EQ(CombinationManager::Instance, m.merger);
  EXPECT_EQ(w.scene().Find("Second"), nullptr);
  (void)second;
}

}  // namespace
