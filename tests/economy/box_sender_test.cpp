// Crate delivery: the two timers, the full map and full area, the crate rain, taps on both crates and
// the metal crate's draw.
#include <gtest/gtest.h>

#include <set>

#include "economy_env.h"
#include "host/log.h"

namespace {

using test::EconomyGame;

// Replaces the sender of EconomyGame whenever a test needs other upgrade levels.
class CrateTest : public EconomyGame {
 protected:
  // A fresh sender reads the level at its start.
  void Restart(int boxLevel, int powerLevel = 0) {
    // Both levels are saved before the new sender is created; the Step at the end then runs its
    // start, which also drops the first crate at level 1. The sender pointer changes, so take
    // anything read from it after this call.
    upgrades->SaveUpgradeProgress(Upgrade::boxWaitTime, boxLevel);
    upgrades->SaveUpgradeProgress(Upgrade::specialBoxEvolution, powerLevel);
    host::Destroy(sender->gameObject());
    sender = w.Create("BoxSender2")->AddComponentWith<BoxSender>([&](BoxSender& s) {
      s.randomPositionReturner = b.areas;
      s.boxLimitInMap = 3;
      s.countTillPowerBox = 3;
      s.secondsBetweenBoxHolder = &assets.boxSeconds;
      s.powerBoxLimiterHolder = &assets.ceiling;
    });
    w.Step();
  }
  void FillAreaZero() {
    while (StoredIn(0) < b.gm->puxLimitPerArea) b.gm->SpawnNewPux(0, 0);
  }
};

TEST_F(CrateTest, LevelZeroSendsNothing) {
  w.Step(60 * 60);
  EXPECT_TRUE(sender->crateList.empty());
  EXPECT_EQ(sender->secondsToBox, 0.0f);
  EXPECT_EQ(sender->secondsToPowerBox, 0.0f);
}

TEST_F(CrateTest, ACrateAtStartThenOnePerPeriodUpToTheLimit) {
  // Level 1 gives a period of 10 s, and three periods make the metal crate's 30 s.
  Restart(1);
  EXPECT_EQ(sender->secondsToBoxSaved, 10.0f);
  EXPECT_EQ(sender->secondsToPowerBoxSaved, 30.0f);
  ASSERT_EQ(sender->crateList.size(), 1u);
  EXPECT_TRUE(b.areas->IsInside(sender->crateList[0]->transform()->position(), 0, 0, false));
  w.Step(60 * 10 + 2);
  EXPECT_EQ(sender->crateList.size(), 2u);
  // Drops at the start, at 10 s and at 20 s make three, so the limit is reached long before this
  // step ends.
  w.Step(60 * 30);
  EXPECT_EQ(sender->crateList.size(), 3u);  // the limit
  w.Step(60 * 30);
  EXPECT_EQ(sender->crateList.size(), 3u);
}

TEST_F(CrateTest, TheCrateRainFillsAPeriodFourTimesAsFast) {
  Restart(1);
  // The static flag is enough for the sender; no CrateRainPower object is needed. 10 s / 4 = 2.5
  // s, or 150 frames, and the 155 below leave a few spare.
  CrateRainPower::isPowerActive = true;
  w.Step(60 * 2 + 35);  // 2.5 s of game time plus the frame of the drop
  EXPECT_EQ(sender->crateList.size(), 2u);
}

TEST_F(CrateTest, AFullAreaStopsDeliveryAndFreezesTheFullTimer) {
  Restart(1);
  // Tapping the starting crate empties the list, so any crate found later must be a new delivery.
  sender->crateList.front()->Interact();
  FillAreaZero();
  w.Step(60 * 12);
  EXPECT_TRUE(sender->crateList.empty());
  EXPECT_GE(sender->secondsToBox, sender->secondsToBoxSaved);  // full, waiting
  b.gm->RemovePux(0, 0, b.gm->gameData.worldData[0].AreaData[0].StoredPux.back().puxObject);
  w.Step(2);
  // Two frames are enough because the timer was already full; had it been reset, the next crate
  // would have taken another 10 s.
  EXPECT_EQ(sender->crateList.size(), 1u);
}

TEST_F(CrateTest, TappingAWoodenCrateReleasesAFirstStagePuxAndCounts) {
  Restart(1);
  Crate* crate = sender->crateList.front();
  crate->Interact();
  EXPECT_TRUE(sender->crateList.empty());
  EXPECT_FALSE(crate->gameObject()->activeSelf());
  ASSERT_EQ(StoredIn(0), 1);
  EXPECT_EQ(b.gm->gameData.worldData[0].AreaData[0].StoredPux[0].evolutionIndex, 0);
  EXPECT_EQ(achievements->GetAchievementProgress(Achievement::OpenBoxes, 0), 1);
  EXPECT_EQ(achievements->GetAchievementProgress(Achievement::OpenBoxes, 1), 0);
}

TEST_F(CrateTest, AMetalCrateEveryFewPeriodsWhenTheCeilingUpgradeIsBought) {
  Restart(1, 0);
  // 31 s bring wooden crates at 0, 10, 20 and 30 s. That is four, more than the fixture's limit of
  // 3, which could otherwise get in the way here.
  sender->boxLimitInMap = 6;
  host::LogCapture log;
  w.Step(60 * 31);
  EXPECT_TRUE(sender->crateListPower.empty());
  EXPECT_TRUE(log.Has("PowerBoxUpgrade is not high enough"));
  Restart(1, 1);
  sender->boxLimitInMap = 6;
  w.Step(60 * 31);
  ASSERT_EQ(sender->crateListPower.size(), 1u);
  EXPECT_EQ(sender->crateListPower[0]->evolutionLimit, 3);
  // A second 30 s period passes while the first metal crate is still untapped.
  w.Step(60 * 31);
  EXPECT_EQ(sender->crateListPower.size(), 1u);  // one at a time
}

TEST(PowerCrateDraw, StaysBelowTheHighestStageAndTheCeiling) {
  TestWorld w(11);
  struct Case {
    int last, limit;
    std::set<int> expected;
  };
  // The upper bound is exclusive and is the smaller of last and limit + 1. For {6, 3} it is min(6,
  // 4) = 4, which gives stages 1 to 3. Stage 0 comes out only when the bound is 1, as in {1, 9}.
  const Case cases[] = {{6, 9, {1, 2, 3, 4, 5}}, {6, 3, {1, 2, 3}}, {1, 9, {0}}, {2, 9, {1}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // Enough draws for each allowed stage to turn up: one of five equally likely stages would be
    // missed with a chance of 0.8 to the power of 400.
    for (int i = 0; i < 400; ++i) {
      int upper = 0;
      seen.insert(PowerCrate::DrawStage(c.last, c.limit, upper));
      EXPECT_EQ(upper, std::min(c.last, c.limit + 1));
    }
    EXPECT_EQ(seen, c.expected) << "last " << c.last << " limit " << c.limit;
  }
}

TEST_F(CrateTest, AMetalCrateWithoutTheWindowGrantsItsDrawAtOnce) {
  host::GameObject* object = PoolManagerProps::Instance->GetPooledObject(PROP_POWER_CRATE);
  PowerCrate* crate = object->GetComponent<PowerCrate>();
  // The crate is taken straight from the pool, so the link and the list entry that a delivery
  // would leave are made by hand. Interact then has an entry to remove.
  crate->boxSender = sender;
  sender->crateListPower.push_back(crate);
  b.gm->SetEvolutionDiscovered(3);
  crate->Interact();
  EXPECT_TRUE(sender->crateListPower.empty());
  ASSERT_EQ(StoredIn(0), 1);
  const int stage = b.gm->gameData.worldData[0].AreaData[0].StoredPux[0].evolutionIndex;
  // With stage 3 as the highest discovered, the draw stays below it, and stage 0 is left out.
  EXPECT_TRUE(stage == 1 || stage == 2);
}

}  // namespace
