// Offline earnings: the absence measured by the wall clock across runs, capped by the upgrade and paid
// per 3 seconds; a clock set back or a closing time that does not read credits nothing.
#include "economy/recolector_manager.h"

#include <gtest/gtest.h>

#include "economy_env.h"
#include "host/clock.h"
#include "host/log.h"

namespace {

using test::EconomyGame;

// Each test starts from four stored Pux whose rewards add up to 24 coins per paid step, and from a
// clock pinned at now, so credits can be compared exactly.
class CollectorTest : public EconomyGame {
 protected:
  void SetUp() override {
    EconomyGame::SetUp();
    collector = w.Create("Recolector")->AddComponentWith<RecolectorManager>([&](RecolectorManager& r) {
      r.recolectorHolder = &assets.recolector;
    });
    // Smallest rewards: stage 0 → 1, stage 2 → 3, stage 6 (area 1) → 7, stage 12 (area 2) → 13.
    for (int stage : {0, 2, 6, 12}) b.gm->SpawnNewPux(0, stage);
    host::Clock::SetOverride(now);
  }
  void TearDown() override {
    // Without this the pinned time would stay in force for whatever test runs next in the process.
    host::Clock::SetOverride(std::nullopt);
    EconomyGame::TearDown();
  }
  // Returns the coins one start credits. With nullopt the stored LastExitTime is left as it is, so
  // a test can start the collector from the time an earlier commit wrote. The subtraction is
  // unsigned: a start that took coins away would give a huge number, not pass as 0.
  uint64_t Run(std::optional<std::string> exitTime) {
    if (exitTime) host::Prefs::SetString("LastExitTime", *exitTime);
    collector->estimatedCoinCount = 0;
    const uint64_t before = b.gm->Coins();
    collector->StartRecolectorProcess();
    return b.gm->Coins() - before;
  }
  host::DateTime now = host::DateTime::FromCivil(2026, 12, 22, 23, 0, 0);
  RecolectorManager* collector = nullptr;
};

TEST_F(CollectorTest, LevelZeroCollectsNothingAfterALongAbsence) {
  EXPECT_EQ(Run(now.AddSeconds(-7200).ToString()), 0u);
  EXPECT_EQ(collector->secondsSinceAppOpen, 7200u);
}

TEST_F(CollectorTest, TheAbsenceIsCappedAndPaidPerThreeSeconds) {
  upgrades->SaveUpgradeProgress(Upgrade::coinRecolector, 2);  // holder 30 → 300 s
  host::LogCapture log;
  // 7200 s are cut to the 300 s cap, which gives 300 / 3 = 100 steps of 1 + 3 + 7 + 13 = 24 coins.
  EXPECT_EQ(Run(now.AddSeconds(-7200).ToString()), 100u * 24);
  EXPECT_EQ(collector->estimatedCoinCount, 1 + 3 + 7 + 13);
  EXPECT_EQ(collector->upgradeMinutesValue, 300);
  EXPECT_TRUE(log.Has("La aplicacón estuvo cerrada 7200 segundos"));
  EXPECT_TRUE(log.Has("TOTAAAL COOIN RECOLEEECTED: 2400 UPGRADE LEVEL: 2"));
}

TEST_F(CollectorTest, AShortAbsenceIsPaidInWholeSteps) {
  upgrades->SaveUpgradeProgress(Upgrade::coinRecolector, 1);  // holder 9 → 90 s
  // 10 s are under the 90 s cap and hold three whole steps; the tenth second pays nothing.
  EXPECT_EQ(Run(now.AddSeconds(-10).ToString()), 3u * 24);
}

TEST_F(CollectorTest, OnlyTheFirstThreeAreasOfWorldZeroCount) {
  upgrades->SaveUpgradeProgress(Upgrade::coinRecolector, 1);
  b.gm->gameData.worldData[0].AreaData.emplace_back();
  // A copy of a Pux that already counts goes into a fourth area. If that area were read too, the
  // estimate would rise above 24.
  b.gm->gameData.worldData[0].AreaData[3].StoredPux.push_back(
      b.gm->gameData.worldData[0].AreaData[0].StoredPux[0]);
  Run(now.AddSeconds(-30).ToString());
  EXPECT_EQ(collector->estimatedCoinCount, 24);
}

TEST_F(CollectorTest, NoStoredTimeShowsZeroCoins) {
  upgrades->SaveUpgradeProgress(Upgrade::coinRecolector, 1);
  host::LogCapture log;
  EXPECT_EQ(Run(std::nullopt), 0u);
  EXPECT_TRUE(log.Has("No hay un tiempo de salida guardado"));
  EXPECT_TRUE(log.Has("TOTAAAL COOIN RECOLEEECTED: 0 UPGRADE LEVEL: 1"));
}

TEST_F(CollectorTest, AClockSetBackOrAnUnreadableTimeCreditsNothing) {
  upgrades->SaveUpgradeProgress(Upgrade::coinRecolector, 2);
  // An hour in the future, a text that is no date and an empty text. The log is captured anew for
  // each, so each must report exactly one error.
  for (const std::string& stored : {now.AddSeconds(3600).ToString(), std::string("ayer"), std::string("")}) {
    host::LogCapture log;
    EXPECT_EQ(Run(stored), 0u) << stored;
    EXPECT_EQ(collector->secondsSinceAppOpen, 0u);
    EXPECT_EQ(log.ErrorCount(), 1) << stored;
  }
}

TEST_F(CollectorTest, QuittingWritesTheClosingTime) {
  host::Destroy(collector->gameObject());
  w.Step();
  EXPECT_EQ(host::Prefs::GetString("LastExitTime"), now.ToString());
}

}  // namespace

namespace {

// A start, some play, then the game killed (no quit): the next start a minute later.
TEST_F(CollectorTest, AKilledGameIsPaidOnlyForTheTimeSinceItsLastCommit) {
  upgrades->SaveUpgradeProgress(Upgrade::coinRecolector, 2);  // 300 s cap
  EXPECT_EQ(Run(now.AddSeconds(-7200).ToString()), 100u * 24);
  host::Prefs::Save();
  EXPECT_EQ(host::Prefs::GetString("LastExitTime"), now.ToString())
      << "written with the commit of the credit";
  host::Clock::SetOverride(now.AddSeconds(30));
  // An unrelated key is enough: the closing time is refreshed by the commit itself, whatever was
  // changed.
  host::Prefs::SetInt("somethingElse", 1);
  host::Prefs::Save();
  EXPECT_EQ(host::Prefs::GetString("LastExitTime"), now.AddSeconds(30).ToString())
      << "and with every later one";
  host::Clock::SetOverride(now.AddSeconds(90));
  // The last commit was at 30 s and the clock now reads 90 s: 60 / 3 = 20 steps. A mark left from
  // the first commit would pay 30.
  EXPECT_EQ(Run(std::nullopt), 20u * 24) << "60 s away, not the two hours again";
}

TEST_F(CollectorTest, SettingTheClockForwardBackAndForwardAgainPaysOnce) {
  upgrades->SaveUpgradeProgress(Upgrade::coinRecolector, 2);
  host::Prefs::SetString("LastExitTime", now.ToString());
  const host::DateTime ahead = now.AddSeconds(86400);
  for (int toggle = 0; toggle < 3; ++toggle) {
    SCOPED_TRACE(toggle);
    host::Clock::SetOverride(ahead);
    // The first jump is a day, capped to 300 s. From then on the mark equals ahead, so a later
    // jump measures 0 s. If the commit made with the clock set back wrote now, each round would
    // pay 2400 again.
    EXPECT_EQ(Run(std::nullopt), toggle == 0 ? 100u * 24 : 0u);
    host::Prefs::Save();
    host::Clock::SetOverride(now);
    EXPECT_EQ(Run(std::nullopt), 0u);
    host::Prefs::Save();
    EXPECT_EQ(host::Prefs::GetString("LastExitTime"), ahead.ToString()) << "the mark never goes back";
  }
}

}  // namespace
