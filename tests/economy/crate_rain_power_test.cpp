// The crate rain: bought with diamonds or a video, a full minute that a new start restarts, and four
// times the pace on both crate timers while it runs.
#include "economy/crate_rain_power.h"

#include <gtest/gtest.h>

#include "ads/ads_management.h"
#include "economy_env.h"
#include "host/ui/button.h"
#include "host/ui/image.h"

namespace {

using test::EconomyGame;

// Sets up a sender at box level 1 together with a rain power and its three UI parts, so both sides
// of the effect can be watched.
class CrateRain : public EconomyGame {
 protected:
  void SetUp() override {
    EconomyGame::SetUp();
    // Saved before the new sender exists, because a sender reads its level when it starts. The old
    // one is destroyed so that only one keeps delivering.
    upgrades->SaveUpgradeProgress(Upgrade::boxWaitTime, 1);  // a 10 s box period
    host::Destroy(sender->gameObject());
    sender = w.Create("BoxSender2")->AddComponentWith<BoxSender>([&](BoxSender& s) {
      s.randomPositionReturner = b.areas;
      s.boxLimitInMap = 3;
      s.countTillPowerBox = 3;
      s.secondsBetweenBoxHolder = &assets.boxSeconds;
      s.powerBoxLimiterHolder = &assets.ceiling;
    });
    offer = w.Create("CrateRainOffer");
    button = w.Create("CrateRainButton")->AddComponent<host::ui::Button>();
    fill = w.Create("CrateRainFill")->AddComponent<host::ui::Image>();
    rain = w.Create("CrateRainPower")->AddComponentWith<CrateRainPower>([&](CrateRainPower& c) {
      c.counterFill = fill;
      c.activateButton = button;
      c.powerOffer = offer;
    });
    w.Step();
  }
  host::GameObject* offer = nullptr;
  host::ui::Button* button = nullptr;
  host::ui::Image* fill = nullptr;
  CrateRainPower* rain = nullptr;
};

TEST_F(CrateRain, BothCrateTimersRunFourTimesAsFastWhileItRuns) {
  // The timers have already moved during SetUp, so the test compares differences and not absolute
  // values.
  const float box = sender->secondsToBox;
  const float powerBox = sender->secondsToPowerBox;
  rain->ActivatePower();
  w.Step(60);  // one second of game time
  EXPECT_NEAR(sender->secondsToBox - box, 4.0f, 0.1f);
  EXPECT_NEAR(sender->secondsToPowerBox - powerBox, 4.0f, 0.1f);
  // The fill is the elapsed share of the minute: after one second it is 1 / 60, about 0.017.
  EXPECT_NEAR(fill->fillAmount, 1.0f / 60.0f, 0.002f);
  EXPECT_FALSE(button->interactable);
}

TEST_F(CrateRain, AStartWhileItRunsRestartsAFullMinute) {
  rain->ActivatePower();
  w.Step(60 * 40);
  rain->ActivatePower();
  // Checked without a step in between: the restart itself resets the fill.
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
  w.Step(60 * 40);
  EXPECT_TRUE(CrateRainPower::isPowerActive);  // 80 s after the first start
  EXPECT_NEAR(fill->fillAmount, 40.0f / 60.0f, 0.01f);
  // 40 + 21 = 61 s since the second start, just past the minute. The fill then rests at 1 and the
  // button can be pressed again.
  w.Step(60 * 21);
  EXPECT_FALSE(CrateRainPower::isPowerActive);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  EXPECT_TRUE(button->interactable);
  const float box = sender->secondsToBox;
  w.Step(60);
  EXPECT_NEAR(sender->secondsToBox - box, 1.0f, 0.05f);  // back to the normal pace
}

TEST_F(CrateRain, FiveDiamondsStartItAndHideTheOfferFourDoNot) {
  // One below the price: nothing is deducted and the offer stays open. Exactly 5 is enough and
  // leaves 0.
  b.gm->SetGameCurrency(coinType::Diamond, 4);
  rain->SpendDiamondsToActivatePower();
  EXPECT_FALSE(CrateRainPower::isPowerActive);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_EQ(b.gm->Diamonds(), 4);
  b.gm->SetGameCurrency(coinType::Diamond, 5);
  rain->SpendDiamondsToActivatePower();
  EXPECT_TRUE(CrateRainPower::isPowerActive);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(b.gm->Diamonds(), 0);
}

TEST_F(CrateRain, AVideoPaidByASkipperStartsItAndWithoutOneNothingStarts) {
  b.gm->SetGameCurrency(coinType::Skipper, 0);
  rain->WatchAdToActivatePower();  // no skipper, no ad network: nothing
  EXPECT_FALSE(CrateRainPower::isPowerActive);
  EXPECT_TRUE(offer->activeSelf());
  // Added only now, so the first attempt ran without any ads object. The single skipper is used up
  // in place of a video, which leaves 0.
  w.Create("AdsManagement")->AddComponent<AdsManagement>();
  b.gm->SetGameCurrency(coinType::Skipper, 1);
  rain->WatchAdToActivatePower();
  EXPECT_TRUE(CrateRainPower::isPowerActive);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(b.gm->Skippers(), 0);
}

}  // namespace
