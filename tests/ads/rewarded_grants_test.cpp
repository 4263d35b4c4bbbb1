/*
 * Checks what a rewarded ad request hands out, both from the reward controls and from the
 * permission window. A granted request is paid with a Skipper, so the reward is there as soon as
 * the call returns and no ad has to play. A dropped one is made by switching the connection off,
 * and must leave both the balance and the control as they were.
 */
#include "ads/rewarded_grants.h"

#include <gtest/gtest.h>

#include "ads_env.h"
#include "ui/pop_up_manager.h"

namespace {

using test::AdsGame;

class RewardedGrants : public AdsGame {
 protected:
  // The object is inactive while the component is added, so quantity is set before the control
  // wakes up.
  template <typename T>
  T* Control(int quantity) {
    host::GameObject* go = w.Create("Rewarded");
    go->SetActive(false);
    return go->AddComponentWith<T>([&](T& c) { c.quantity = quantity; });
  }
};

TEST_F(RewardedGrants, ACookieControlPaidWithASkipperCreditsAndHidesItself) {
  b.gm->SetGameCurrency(coinType::Skipper, 1);
  const int cookies = b.gm->Cookies();
  RewardedCookie* c = Control<RewardedCookie>(3);
  c->ShowRewardedAd();
  EXPECT_EQ(b.gm->Cookies(), cookies + 3);
  EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(RewardedGrants, EachKindCreditsItsOwnCurrency) {
  // Two Skippers, one for each of the two requests below.
  b.gm->SetGameCurrency(coinType::Skipper, 2);
  const int diamonds = b.gm->Diamonds(), tickets = b.gm->Tickets();
  Control<RewardedMoney>(4)->ShowRewardedAd();
  Control<RewardedTicket>(2)->ShowRewardedAd();
  EXPECT_EQ(b.gm->Diamonds(), diamonds + 4);
  EXPECT_EQ(b.gm->Tickets(), tickets + 2);
}

TEST_F(RewardedGrants, ADroppedRequestCreditsNothingAndLeavesTheControlShown) {
  InternetChecker::IsConnected = false;
  const int cookies = b.gm->Cookies();
  RewardedCookie* c = Control<RewardedCookie>(3);
  c->ShowRewardedAd();
  // A few frames, so that a reward granted late would show up too.
  w.Step(3);
  EXPECT_EQ(b.gm->Cookies(), cookies);
  EXPECT_TRUE(c->gameObject()->activeSelf());
}

TEST_F(RewardedGrants, ThePermissionWindowGrantsWhatItWasGivenAndCloses) {
  b.gm->SetGameCurrency(coinType::Skipper, 1);
  host::GameObject* go = w.Create("AdPermissionWindow");
  int granted = 0;
  AdPermissionWindow* window = go->AddComponentWith<AdPermissionWindow>(
      [&](AdPermissionWindow& p) { p.rewardVideoWatchedEvent = [&] { ++granted; }; });
  window->WatchRewardedVideo();
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(go->activeSelf());

  // The window closed itself after the grant, so it is opened again. The one Skipper is spent and
  // the connection is off: the second request is dropped, granted stays at 1 and the window stays
  // open.
  go->SetActive(true);
  InternetChecker::IsConnected = false;
  window->WatchRewardedVideo();
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(go->activeSelf());
}

}  // namespace
