// Upgrade levels, the panel row's states and prices, and the objects shown at a level.
#include <gtest/gtest.h>

#include "economy_env.h"
#include "host/ui/button.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"

namespace {

using test::EconomyGame;

class UpgradeRowTest : public EconomyGame {
 protected:
  // The row is kept inactive while its texts, slider and buttons are created and assigned, and
  // activated only when the slot has all of them. The tests read the texts straight after this,
  // without stepping a frame.
  BuyUpgrade_Slot* Row(Upgrade u) {
    host::GameObject* row = w.Create("Row");
    row->SetActive(false);
    auto text = [&](const char* name) {
      return w.Create(name, row->transform())->AddComponent<host::ui::Text>();
    };
    auto button = [&](const char* name) {
      return w.Create(name, row->transform())->AddComponent<host::ui::Button>();
    };
    BuyUpgrade_Slot* slot = row->AddComponentWith<BuyUpgrade_Slot>([&](BuyUpgrade_Slot& s) {
      s.upgradeType = u;
      s.upgradeIndicator = text("Indicator");
      s.priceInCoin = text("Coin");
      s.priceInDiamond = text("Diamond");
      s.sliderValue = text("Level");
      s.upgradeSlider = w.Create("Slider", row->transform())->AddComponent<host::ui::Slider>();
      s.buyButtonCoin = button("BuyCoin");
      s.buyButtonDiamond = button("BuyDiamond");
    });
    row->SetActive(true);
    return slot;
  }
};

TEST_F(UpgradeRowTest, ARowAtLevelZeroReadsOffAndOffersLevelOne) {
  BuyUpgrade_Slot* row = Row(Upgrade::coinRecolector);
  EXPECT_EQ(row->upgradeIndicator->text(), "OFF");
  // The prices shown are those of the next level, here level 1: 10 coins or 1 diamond.
  EXPECT_EQ(row->priceInCoin->text(), "10");
  EXPECT_EQ(row->priceInDiamond->text(), "1");
  EXPECT_EQ(row->sliderValue->text(), "0/2");
  EXPECT_TRUE(row->buyButtonCoin->interactable);
}

TEST_F(UpgradeRowTest, CoinPurchasesClimbToMaxShowingWhatEachLevelGives) {
  BuyUpgrade_Slot* row = Row(Upgrade::coinRecolector);
  int announced = 0;
  // The event is static and the callback holds references to locals of this test, so it has to be
  // removed before the test returns.
  auto token = UpgradeManager::OnLevelBuyed.Add([&](Upgrade u, int level) {
    EXPECT_EQ(u, Upgrade::coinRecolector);
    announced = level;
  });
  // Covers both levels, which cost 10 + 200 = 210 coins.
  b.gm->AddGameCurrency(coinType::Coin, "1000");
  const uint64_t coins = b.gm->Coins();
  row->buyButtonCoin->Press();
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(host::Prefs::GetInt("coinRecolector"), 1);
  EXPECT_EQ(b.gm->Coins(), coins - 10);
  // The collector counts 10 s for every unit of its value: 9 and 30 collect 90 s and 5 minutes.
  EXPECT_EQ(row->upgradeIndicator->text(), "1 min 30 s - 5 min");
  // Level 1 is paid, so the row now shows the price of level 2.
  EXPECT_EQ(row->priceInCoin->text(), "200");
  EXPECT_EQ(row->sliderValue->text(), "1/2");
  // The argument picks the currency: 0 pays in coins, as the coin button does, and 1 pays in
  // diamonds.
  row->BuyUpgrade(0);
  EXPECT_EQ(b.gm->Coins(), coins - 210);
  EXPECT_EQ(row->upgradeIndicator->text(), "MAX: 5 min");
  EXPECT_EQ(row->priceInCoin->text(), "MAX");
  EXPECT_EQ(row->priceInDiamond->text(), "MAX");
  EXPECT_EQ(row->sliderValue->text(), "2/2");
  EXPECT_FALSE(row->buyButtonCoin->interactable);
  EXPECT_FALSE(row->buyButtonDiamond->interactable);
  UpgradeManager::OnLevelBuyed.Remove(token);
}

TEST_F(UpgradeRowTest, DiamondsRaiseTheLevelAndChargeOnlyDiamonds) {
  BuyUpgrade_Slot* row = Row(Upgrade::boxWaitTime);
  const uint64_t coins = b.gm->Coins();
  const int diamonds = b.gm->Diamonds();
  row->BuyUpgrade(1);
  EXPECT_EQ(upgrades->GetUpgradeProgress(Upgrade::boxWaitTime), 1);
  EXPECT_EQ(b.gm->Coins(), coins);
  EXPECT_EQ(b.gm->Diamonds(), diamonds - 1);
  // The indicator reads what the present level gives, then what the next one would. For this
  // upgrade the number falls as the level rises.
  EXPECT_EQ(row->upgradeIndicator->text(), "10s - 8s");
}

TEST_F(UpgradeRowTest, TooFewCoinsChangeNothing) {
  BuyUpgrade_Slot* row = Row(Upgrade::boxWaitTime);
  b.gm->SetGameCurrency(coinType::Coin, 9);
  row->BuyUpgrade(0);
  // 7 is neither of the two currencies, so the call must leave the level and the purse as they
  // were.
  row->BuyUpgrade(7);
  EXPECT_EQ(upgrades->GetUpgradeProgress(Upgrade::boxWaitTime), 0);
  EXPECT_EQ(b.gm->Coins(), 9u);
}

TEST_F(EconomyGame, InfoIsZeroAtLevelZeroAndOutsideTheHolders) {
  EXPECT_EQ(upgrades->GetActualUpgradeInfo(Upgrade::cookieTime), 0.0f);  // holder has 30 at index 0
  upgrades->SaveUpgradeProgress(Upgrade::cookieTime, 1);
  EXPECT_EQ(upgrades->GetActualUpgradeInfo(Upgrade::cookieTime), 40.0f);
  // A saved level past the end of the holder is answered with 0, not with a read out of range.
  upgrades->SaveUpgradeProgress(Upgrade::cookieTime, 5);
  EXPECT_EQ(upgrades->GetActualUpgradeInfo(Upgrade::cookieTime), 0.0f);
  EXPECT_EQ(upgrades->GetActualUpgradeInfo(Upgrade::Empty), 0.0f);
  // The level is passed in here, so a value can be asked for without owning that level; nothing
  // was saved for this upgrade.
  EXPECT_EQ(upgrades->GetSepcificUpgradeInfo(Upgrade::specialBoxEvolution, 2), 9.0f);
  // A number cast to an upgrade that has no holder gives 0 as well.
  EXPECT_EQ(upgrades->GetSepcificUpgradeInfo(static_cast<Upgrade>(9), 1), 0.0f);
  // A removed level reads as 0, the same as one that was never bought.
  upgrades->RemoveUpgradeProgress(Upgrade::cookieTime);
  EXPECT_EQ(upgrades->GetUpgradeProgress(Upgrade::cookieTime), 0);
}

TEST_F(EconomyGame, AnActivatorFollowsItsUpgradeOnly) {
  host::GameObject* target = w.Create("Magnet");
  w.Create("Activator")->AddComponentWith<UpgradeObjectActivator>([&](UpgradeObjectActivator& a) {
    a.upgradeToListen = Upgrade::magnetTime;
    a.objectToActivate = target;
  });
  // One frame lets the activator look at its upgrade, which is at level 0, and hide the target.
  w.Step();
  EXPECT_FALSE(target->activeSelf());
  upgrades->SaveUpgradeProgress(Upgrade::cookieTime, 1);
  EXPECT_FALSE(target->activeSelf());
  // The target must appear within the save itself: no frame is stepped between this and the check.
  upgrades->SaveUpgradeProgress(Upgrade::magnetTime, 1);
  EXPECT_TRUE(target->activeSelf());
}

}  // namespace
