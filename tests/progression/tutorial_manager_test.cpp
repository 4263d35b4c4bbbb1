// The tutorial's step machine: texts and highlights per step, tutorial crates, decoys that act once,
// and the end that marks the tutorial as made.
#include "progression/tutorial_manager.h"

#include <gtest/gtest.h>

#include "../economy/economy_env.h"
#include "creatures/combination_manager.h"
#include "host/log.h"
#include "host/ui/button.h"
#include "host/ui/text.h"

namespace {

using test::EconomyGame;

// Builds a small tutorial by hand on top of EconomyGame's world: five steps whose instructions are
// breakBox, breakBox, buyPux, openUpgrades and none. Each step has its own highlight, so a test
// can tell from the active one which step is on show.
class TutorialTest : public EconomyGame {
 protected:
  void SetUp() override {
    EconomyGame::SetUp();
    // Cleared first, since the last-step test expects this key to read 0 right up to the end of
    // the tutorial.
    host::Prefs::DeleteKey("Tutorial");
    // With ordinary sending off, crateList holds just the tutorial's own crates and the tests can
    // count on exactly one. The end of the tutorial is expected to turn it on again.
    sender->canSendBoxes = false;
    host::GameObject* ui = w.Create("TutorialInterface");
    label = w.Create("Text", ui->transform())->AddComponent<host::ui::Text>();
    for (int i = 0; i < 5; ++i) {
      highlight[i] = w.Create("Highlight" + std::to_string(i), ui->transform());
      highlight[i]->SetActive(false);
    }
    kept = w.Create("Kept", ui->transform());
    kept->SetActive(false);
    host::GameObject* buyRow = w.Create("BuyRow", ui->transform());
    price = w.Create("Price", buyRow->transform())->AddComponent<host::ui::Text>();
    price->SetText("50");
    buyButton = w.Create("BuyButton", buyRow->transform())->AddComponent<host::ui::Button>();
    // The decoy reads its price from the "50" text set above; the 10 and 100 coins used in the buy
    // test lie on either side of it.
    decoy = buyRow->AddComponentWith<TutorialDecoyButton>([&](TutorialDecoyButton& d) {
      d.puxToSpawn = 0;
      d.priceInCoin = price;
      d.coinButton = buyButton;
    });
    host::GameObject* open = w.Create("OpenUpgrades", ui->transform());
    openButton = w.Create("Button", open->transform())->AddComponent<host::ui::Button>();
    general = open->AddComponent<TutorialDecoyButton_General>();
    tutorial = ui->AddComponentWith<TutorialManager>([&](TutorialManager& t) {
      t.text = label;
      t.boxSender = sender;
      t.firstBoxPos = {1.0f, 0.5f, 1.0f};
      t.secondBoxPos = {-1.0f, 0.5f, 2.0f};
      const char* names[] = {"breakBox", "breakBox", "buyPux", "openUpgrades", ""};
      // Only step 2 passes kept as its fourth value, to tell an object that stays up until the end
      // from a highlight that goes out with its step.
      for (int i = 0; i < 5; ++i)
        t.steps.push_back({"paso " + std::to_string(i), names[i], highlight[i], i == 2 ? kept : nullptr});
    });
  }
  TutorialManager* tutorial = nullptr;
  host::ui::Text* label = nullptr;
  host::ui::Text* price = nullptr;
  host::GameObject* highlight[5]{};
  host::GameObject* kept = nullptr;
  host::ui::Button* buyButton = nullptr;
  host::ui::Button* openButton = nullptr;
  TutorialDecoyButton* decoy = nullptr;
  TutorialDecoyButton_General* general = nullptr;
};

TEST_F(TutorialTest, CratesAppearAtTheirSpotsAndBreakingOneAdvances) {
  tutorial->StartTutorial();
  EXPECT_TRUE(b.gm->tutorialIsActive);
  EXPECT_EQ(label->text(), "paso 0");
  EXPECT_TRUE(highlight[0]->activeSelf());
  ASSERT_EQ(sender->crateList.size(), 1u);
  // The pointer is still used after the crate is broken. That works because a broken crate goes
  // back to a pool and is not destroyed.
  Crate* crate = sender->crateList.back();
  EXPECT_EQ(crate->transform()->position(), tutorial->firstBoxPos);
  TutorialBoxDecoy* box = crate->gameObject()->GetComponent<TutorialBoxDecoy>();
  ASSERT_NE(box, nullptr);
  // While the decoy is on the crate, the Crate component itself is disabled, so the break has to
  // go through the decoy.
  EXPECT_FALSE(crate->enabled());
  box->Interact();
  EXPECT_EQ(tutorial->tutorialStepIndex, 1);
  EXPECT_FALSE(highlight[0]->activeSelf());
  EXPECT_EQ(StoredIn(0), 1);
  // Still one, but a different one: the broken crate has left the list and step 1 has already put
  // its own crate at the second spot.
  ASSERT_EQ(sender->crateList.size(), 1u);
  EXPECT_EQ(sender->crateList.back()->transform()->position(), tutorial->secondBoxPos);
  w.Step();
  EXPECT_TRUE(crate->enabled()) << "the pooled crate is an ordinary one again";
  // Passes if the decoy is gone, or if it is still attached but the object is inactive. Only an
  // active crate that still carries a decoy fails.
  EXPECT_EQ(
      crate->gameObject()->GetComponent<TutorialBoxDecoy>() == nullptr || !crate->gameObject()->activeSelf(),
      true);
}

TEST_F(TutorialTest, TheBuyDecoyNeedsCoinsAndRoomAndActsOnce) {
  tutorial->StartTutorial();
  tutorial->NextStep();
  tutorial->NextStep();  // step 2: buy a Pux
  EXPECT_TRUE(kept->activeSelf());
  // 10 coins do not cover the price of 50. The refusal must leave buttonUsed false, or the second
  // press below could not buy.
  b.gm->SetGameCurrency(coinType::Coin, 10);
  buyButton->Press();
  EXPECT_EQ(tutorial->tutorialStepIndex, 2);
  EXPECT_FALSE(decoy->buttonUsed);
  // 100 - 50 leaves the 50 coins expected below, and the step goes from 2 to 3.
  b.gm->SetGameCurrency(coinType::Coin, 100);
  buyButton->Press();
  EXPECT_EQ(tutorial->tutorialStepIndex, 3);
  EXPECT_EQ(b.gm->Coins(), 50u);
  EXPECT_FALSE(buyButton->interactable);
  // Calls Buy directly because the button is already disabled, which shows that the decoy itself
  // refuses a second purchase. The 50 coins left still equal the price, so a shortage is not what
  // stops it.
  decoy->Buy(0);
  EXPECT_EQ(tutorial->tutorialStepIndex, 3);
  EXPECT_EQ(b.gm->Coins(), 50u);
  EXPECT_TRUE(kept->activeSelf()) << "kept shown until the end";
}

TEST_F(TutorialTest, AFullAreaRefusesTheBuyDecoy) {
  tutorial->StartTutorial();
  // Jumps to just before the buy step, so that one NextStep shows step 2 without showing step 1
  // first.
  tutorial->tutorialStepIndex = 1;
  tutorial->NextStep();
  while (StoredIn(0) < b.gm->puxLimitPerArea) b.gm->SpawnNewPux(0, 0);
  // Read after the area is filled, so that the comparison covers the refused purchase alone.
  const uint64_t coins = b.gm->Coins();
  decoy->Buy(0);
  EXPECT_EQ(b.gm->Coins(), coins);
  EXPECT_EQ(tutorial->tutorialStepIndex, 2);
}

TEST_F(TutorialTest, NStepsEndOnTheNextAfterTheLast) {
  host::LogCapture log;
  tutorial->StartTutorial();
  for (int i = 0; i < 3; ++i) tutorial->NextStep();
  // Two presses from step 3 end at step 4, not past it: the general decoy also acts once.
  openButton->Press();
  openButton->Press();
  EXPECT_EQ(tutorial->tutorialStepIndex, 4);
  EXPECT_TRUE(log.Has("4Step"));
  // Drops what the earlier steps logged, so that a "Calling function" line found afterwards could
  // only come from the call below.
  log.Clear();
  tutorial->ShowTutorialStep(4);  // empty instructions run nothing
  EXPECT_FALSE(log.Has("Calling function"));
  // Showing the last step does not finish the tutorial. The key stays 0 until NextStep is called
  // once more from index 4.
  EXPECT_EQ(host::Prefs::GetInt("Tutorial", 0), 0);
  tutorial->NextStep();
  EXPECT_EQ(host::Prefs::GetInt("Tutorial", 0), 1);
  EXPECT_TRUE(b.gm->hasMadeTutorial());
  EXPECT_FALSE(b.gm->tutorialIsActive);
  EXPECT_TRUE(sender->canSendBoxes);
  EXPECT_FALSE(kept->activeSelf());
  for (auto* h : highlight) EXPECT_FALSE(h->activeSelf());
}

TEST_F(TutorialTest, TheUpgradeDecoyAdvancesOnceTheLevelIsBought) {
  // The decoy is given no button here. Presses reach it through the Button child, which is made
  // before the component is added.
  host::GameObject* holder = w.Create("BuyUpgrade");
  host::ui::Button* button = w.Create("Button", holder->transform())->AddComponent<host::ui::Button>();
  auto* upgrade = holder->AddComponentWith<TutorialDecoyUpgrade>([](TutorialDecoyUpgrade& d) {
    d.upgradeType = Upgrade::boxWaitTime;
    d.priceInCoins = "30";
  });
  tutorial->StartTutorial();
  for (int i = 0; i < 3; ++i) tutorial->NextStep();  // step 3
  b.gm->SetGameCurrency(coinType::Coin, 20);
  button->Press();
  EXPECT_EQ(tutorial->tutorialStepIndex, 3) << "refused: too few coins";
  EXPECT_EQ(upgrades->GetUpgradeProgress(Upgrade::boxWaitTime), 0);
  EXPECT_FALSE(upgrade->buttonUsed);
  // 50 - 30 leaves 20, and the level goes from 0 to 1 in the same press that moves the step.
  b.gm->SetGameCurrency(coinType::Coin, 50);
  button->Press();
  EXPECT_EQ(tutorial->tutorialStepIndex, 4);
  EXPECT_EQ(upgrades->GetUpgradeProgress(Upgrade::boxWaitTime), 1);
  EXPECT_EQ(b.gm->Coins(), 20u);
  EXPECT_FALSE(button->interactable);
  upgrade->Buy();  // used: nothing more
  EXPECT_EQ(tutorial->tutorialStepIndex, 4);
  EXPECT_EQ(b.gm->Coins(), 20u);
}

TEST_F(TutorialTest, AnUpgradeBoughtInThePanelMeanwhileLetsTheStepAdvanceForFree) {
  // upgradeType is left at its default, and the test relies on that being boxWaitTime, the upgrade
  // whose level is saved below.
  auto* upgrade = w.Create("BuyUpgrade")->AddComponentWith<TutorialDecoyUpgrade>([](TutorialDecoyUpgrade& d) {
    d.priceInCoins = "30";
  });
  tutorial->StartTutorial();
  // Plays the part of the purchase in the panel: the level is saved without touching the coins.
  // Buy then finds it owned, so it advances from step 0 to 1, charges nothing and leaves the level
  // at 1 instead of raising it to 2.
  upgrades->SaveUpgradeProgress(Upgrade::boxWaitTime, 1);
  const uint64_t coins = b.gm->Coins();
  upgrade->Buy();
  EXPECT_EQ(tutorial->tutorialStepIndex, 1);
  EXPECT_EQ(b.gm->Coins(), coins);
  EXPECT_EQ(upgrades->GetUpgradeProgress(Upgrade::boxWaitTime), 1);
}

}  // namespace

namespace {

// The first merge as a step: it waits for the player's merge and moves on at the next frame.
TEST_F(TutorialTest, AMergeStepAdvancesOnTheFirstMergeOnly) {
  auto* merger = w.Create("CombinationManager")->AddComponent<CombinationManager>();
  // Replaces openUpgrades before the tutorial starts, so step 3 waits for a merge instead of a
  // button.
  tutorial->steps[3].instructions = "merge";
  tutorial->StartTutorial();
  for (int i = 0; i < 3; ++i) tutorial->NextStep();
  ASSERT_EQ(tutorial->tutorialStepIndex, 3);
  w.Step(3);
  EXPECT_EQ(tutorial->tutorialStepIndex, 3) << "nothing merged yet";
  // The event is raised by hand, without two real Puxes. The step may not change inside the call,
  // only in the frame that follows.
  merger->combinationEvent.Invoke();
  EXPECT_EQ(tutorial->tutorialStepIndex, 3) << "the merge is still under way";
  w.Step();
  EXPECT_EQ(tutorial->tutorialStepIndex, 4);
  EXPECT_EQ(label->text(), "paso 4");
  merger->combinationEvent.Invoke();  // later merges are the game's, not the tutorial's
  w.Step();
  EXPECT_EQ(tutorial->tutorialStepIndex, 4);
}

}  // namespace
