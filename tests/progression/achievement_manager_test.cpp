// Tiered achievements: counting only once the tier before is claimed, frozen claimed tiers, open
// tiers shown, the stage check of the area tiers, and claims.
#include <gtest/gtest.h>

#include "../economy/economy_env.h"
#include "host/log.h"
#include "host/ui/button.h"
#include "host/ui/text.h"

namespace {

using test::EconomyGame;

class AchievementTest : public EconomyGame {
 protected:
  void SetUp() override {
    EconomyGame::SetUp();
    // A window of its own, collected at its manager's start.
    host::Destroy(achievements->gameObject());
    w.Step();
    host::GameObject* parent = w.Create("Rows");
    for (auto [kind, tiers] : {std::pair{Achievement::OpenBoxes, 3}, std::pair{Achievement::AreaUnlock, 2}}) {
      for (int tier = 0; tier < tiers; ++tier) {
        host::GameObject* row = w.Create("Row", parent->transform());
        auto* text = w.Create("Reward", row->transform())->AddComponent<host::ui::Text>();
        text->SetText(tier == 0 ? "25" : "2");
        row->AddComponentWith<Achievement_Slot>([&](Achievement_Slot& s) {
          s.achievementType = kind;
          s.achievementId = tier;
          s.achievementMaxObjective = 3 * (tier + 1);
          s.rewardCoinType = tier == 0 ? coinType::Coin : coinType::Diamond;
          s.reward = text;
          s.sliderProgress = w.Create("Progress", row->transform())->AddComponent<host::ui::Text>();
          s.claimButton = w.Create("Claim", row->transform())->AddComponent<host::ui::Button>();
          s.rewardButtonObject = s.claimButton->gameObject();
          s.checkmarkObject = w.Create("Check", row->transform());
          s.rewardReferenceObject = w.Create("Ref", row->transform());
        });
      }
    }
    // The window is closed when the game starts, and opened afterwards.
    parent->SetActive(false);
    achievements =
        w.Create("Achievements2")->AddComponentWith<AchievementManager>([&](AchievementManager& m) {
          m.achievementSlotsParent = parent;
        });
    w.Step();
    parent->SetActive(true);
  }
  Achievement_Slot* Slot(Achievement a, int tier) { return achievements->GetAchievementSlot(a, tier); }
};

TEST_F(AchievementTest, OnlyTheFirstOpenTierCountsAndIsShown) {
  for (int i = 0; i < 4; ++i) AchievementManager::CountForAllTiers(Achievement::OpenBoxes);
  EXPECT_EQ(host::Prefs::GetInt("OpenBoxesID0"), 4);
  EXPECT_EQ(host::Prefs::GetInt("OpenBoxesID1"), 0);
  ASSERT_NE(Slot(Achievement::OpenBoxes, 1), nullptr) << "rows of a closed window are collected too";
  EXPECT_FALSE(Slot(Achievement::OpenBoxes, 1)->gameObject()->activeSelf());
  Achievement_Slot* first = Slot(Achievement::OpenBoxes, 0);
  EXPECT_TRUE(first->claimButton->interactable);
  EXPECT_EQ(first->sliderProgress->text(), "3/3") << "a counter above the goal leaves the text as it was";
}

TEST_F(AchievementTest, AClaimPaysOnceFreezesTheTierAndOpensTheNext) {
  for (int i = 0; i < 3; ++i) AchievementManager::CountForAllTiers(Achievement::OpenBoxes);
  const uint64_t coins = b.gm->Coins();
  Slot(Achievement::OpenBoxes, 0)->claimButton->Press();
  EXPECT_EQ(b.gm->Coins(), coins + 25);
  EXPECT_EQ(host::Prefs::GetInt("OpenBoxesID0Completion"), 1);
  Slot(Achievement::OpenBoxes, 0)->Claim();
  EXPECT_EQ(b.gm->Coins(), coins + 25);
  EXPECT_TRUE(Slot(Achievement::OpenBoxes, 1)->gameObject()->activeSelf());
  EXPECT_FALSE(Slot(Achievement::OpenBoxes, 2)->gameObject()->activeSelf());
  AchievementManager::CountForAllTiers(Achievement::OpenBoxes);
  EXPECT_EQ(host::Prefs::GetInt("OpenBoxesID0"), 3);
  EXPECT_EQ(host::Prefs::GetInt("OpenBoxesID1"), 1);
  EXPECT_EQ(Slot(Achievement::OpenBoxes, 1)->sliderProgress->text(), "1/6");
}

TEST_F(AchievementTest, ClaimingBelowTheGoalGrantsNothing) {
  const uint64_t coins = b.gm->Coins();
  Slot(Achievement::OpenBoxes, 0)->Claim();
  EXPECT_EQ(b.gm->Coins(), coins);
  EXPECT_FALSE(achievements->GetAchievementCompletion(Achievement::OpenBoxes, 0));
}

TEST_F(AchievementTest, ReachingStageSixMakesTheFirstAreaTierClaimable) {
  host::LogCapture log;
  b.gm->SetEvolutionDiscovered(6);
  Achievement_Slot* area = Slot(Achievement::AreaUnlock, 0);
  area->ReloadSlotData();
  EXPECT_EQ(host::Prefs::GetInt("AreaUnlockID0"), 3);
  EXPECT_TRUE(area->claimButton->interactable);
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.text == "AreaUnlock, id 0, completedState False";
  EXPECT_EQ(lines, 1);
  // The second area tier counts without the first being claimed.
  achievements->SaveAchievementProgress(Achievement::AreaUnlock, 1, 2);
  EXPECT_EQ(host::Prefs::GetInt("AreaUnlockID1"), 2);
}

}  // namespace

namespace {

TEST(AchievementKeys, AreTheSettingsNamesAndStayTheSameStrings) {
  const std::string& progress = AchievementManager::ProgressKey(Achievement::OpenBoxes, 0);
  EXPECT_EQ(progress, "OpenBoxesID0");
  EXPECT_EQ(AchievementManager::CompletionKey(Achievement::AreaUnlock, 1), "AreaUnlockID1Completion");
  // Asking again, and for later tiers in between, hands out the same kept string.
  for (int id = 0; id < 40; ++id) AchievementManager::ProgressKey(Achievement::OpenBoxes, id);
  EXPECT_EQ(&AchievementManager::ProgressKey(Achievement::OpenBoxes, 0), &progress);
  EXPECT_EQ(progress, "OpenBoxesID0");
  EXPECT_EQ(AchievementManager::ProgressKey(Achievement::OpenBoxes, 39), "OpenBoxesID39");
  // Out of the kept range the name is still right.
  EXPECT_EQ(AchievementManager::ProgressKey(Achievement::OpenBoxes, -1), "OpenBoxesID-1");
  EXPECT_EQ(AchievementManager::CompletionKey(Achievement::OpenBoxes, 500), "OpenBoxesID500Completion");
}

}  // namespace
