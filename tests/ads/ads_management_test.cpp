/*
 * Plays whole ad requests against a simulated ad network and checks what the caller hears, what is
 * on screen and whether the game clock runs again. A typical test fills the settings table with
 * Values, brings the network up with StartNetwork, calls Request and then steps the world frame by
 * frame. The order matters: a request made before the network is up ends without an ad. The
 * caller's callbacks append "reward;" and "end;" to the shared string calls, so one comparison
 * checks both how often and in which order they ran.
 */
#include "ads/ads_management.h"

#include <gtest/gtest.h>

#include "ads_env.h"
#include "core/coin_type.h"
#include "host/device.h"

namespace {

using test::AdsGame;

// Both callbacks have run by the time Request returns, as no frame is stepped in between. The
// balance drops from 2 to 1, and the three frames stepped afterwards show that no ad was queued
// behind the payment.
TEST_F(AdsGame, ASkipperPaysAtOnceRewardFirstAndNothingIsShown) {
  b.gm->SetGameCurrency(coinType::Skipper, 2);
  Values({});
  StartNetwork();
  Request();
  EXPECT_EQ(calls, "reward;end;");
  EXPECT_EQ(b.gm->Skippers(), 1);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
  w.Step(3);
  EXPECT_FALSE(network().shown());
}

// Not even the end callback runs here, so a caller cannot count on hearing back from each request.
TEST_F(AdsGame, OfflineWithoutASkipperNothingHappens) {
  InternetChecker::IsConnected = false;
  Request();
  w.Step(3);
  EXPECT_EQ(calls, "");
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
}

TEST_F(AdsGame, ANetworkRewardedAdWatchedToTheEndGrantsThenEndsAndResumes) {
  Values({});
  StartNetwork();
  // Both units are asked for during start-up, before the first request, so an ad can already be
  // loaded when the player wants one.
  EXPECT_EQ(network().createdUnits(), (std::vector<std::string>{"unit-interstitial", "unit-rewarded"}));
  EXPECT_FALSE(network().childDirected());
  EXPECT_EQ(network().maxContentRating(), host::AdContentRating::T);
  Request();
  // The overlay is up and the clock stopped as soon as Request returns, before the ad itself is on
  // screen.
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 0.0f);
  w.Step(2);
  ASSERT_TRUE(network().shown());
  EXPECT_EQ(network().shown()->kind, host::AdKind::Rewarded);
  w.Step(6 * 60);  // the countdown runs on real time while the game is paused
  network().CloseShownAd();
  w.Step(2);
  EXPECT_EQ(calls, "reward;end;");
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
  // A replacement was asked for at once.
  EXPECT_EQ(network().createdUnits().size(), 3u);
}

// Two frames are far too short for the countdown, so the reward is withheld, yet the end callback
// still runs and lets the caller carry on.
TEST_F(AdsGame, ARewardedAdClosedBeforeItsCountdownEndsOnlyEnds) {
  Values({});
  StartNetwork();
  host::LogCapture log;
  Request();
  w.Step(2);
  network().CloseShownAd();
  w.Step(2);
  EXPECT_EQ(calls, "end;");
  EXPECT_TRUE(log.Has("Ad did NOT reward player!"));
  EXPECT_TRUE(log.Has("Ad closed!"));
}

// The network delivers between frames; the caller's actions wait for the end of that frame.
class Probe : public host::Component {
 public:
  std::string* calls = nullptr;
  std::string seen;
  int frame = 0;

 protected:
  void Update() override {
    ++frame;
    // Notes what the callbacks had written when this frame's updates ran: "2:|" means that the
    // second update still saw an empty string.
    seen += std::to_string(frame) + ":" + *calls + "|";
  }
};

// The frame counter is not reset when seen is cleared, so the frame under test is number 2. Had
// the callbacks run before the updates, the probe would have noted "2:reward;end;|" instead.
TEST_F(AdsGame, RewardsAndClosesRunAtTheEndOfTheFrame) {
  Values({});
  StartNetwork();
  Request();
  w.Step(2);
  w.Step(6 * 60);
  Probe* probe = w.Create("Probe")->AddComponentWith<Probe>([&](Probe& p) { p.calls = &calls; });
  w.Step();  // the probe starts
  probe->seen.clear();
  network().CloseShownAd();  // delivered in the next frame's network phase
  w.Step();
  EXPECT_EQ(probe->seen, "2:|");  // the frame's updates ran before the reward
  EXPECT_EQ(calls, "reward;end;");
}

TEST_F(AdsGame, NoFillFallsBackToAHouseAdWhoseSkipGrants) {
  // Set before StartNetwork, so the loads made at start-up find no ad either.
  network().settings.fillRate = 0.0f;
  Values({});
  StoreHouseAd("trailer-a");
  StartNetwork();
  host::LogCapture log;
  Request();
  w.Step(2);
  EXPECT_TRUE(log.Has("Rewarded WORTISE video failed, fallback to FAKE"));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(house->currentAd().id, "trailer-a");
  // 31 seconds at 60 frames each, just past the thirty for which a rewarded house ad keeps its
  // skip button hidden. The callbacks then run inside Press, without waiting for a frame as they
  // do for a network ad.
  w.Step(31 * 60);
  ASSERT_TRUE(skipPress->gameObject()->activeInHierarchy());
  skipPress->Press();
  EXPECT_EQ(calls, "reward;end;");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
}

TEST_F(AdsGame, NoFillAndNoHouseAdWaitsOnTheOverlayUntilCancelled) {
  network().settings.fillRate = 0.0f;
  Values({});
  StartNetwork();
  Request();
  w.Step(9 * 60);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FALSE(cancel->activeSelf());
  // 540 and 61 frames make 601, just over ten seconds, which is when cancel appears. Cancelling
  // runs neither callback, so calls stays empty.
  w.Step(61);
  ASSERT_TRUE(cancel->activeSelf());
  EXPECT_EQ(overlayText->text(), "LOADING AD...\n10");
  banner->CancelAd();
  w.Step(3);
  EXPECT_EQ(calls, "");
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
}

TEST_F(AdsGame, TestModeUsesThePublishedUnitsAndSaysSo) {
  Values({{"TestAds-Android", "1"}, {"WortiseAdsRating", "MA"}});
  // Made before StartNetwork because the lines looked for below are written during start-up.
  host::LogCapture log;
  StartNetwork();
  EXPECT_EQ(network().createdUnits(), (std::vector<std::string>{"test-interstitial", "test-rewarded"}));
  EXPECT_TRUE(log.Has("Requesting test WORTISE interstitial"));
  EXPECT_TRUE(log.Has("Requesting test WORTISE rewarded"));
  EXPECT_TRUE(log.Has("WR-DETECTED"));
  EXPECT_TRUE(log.Has("Wortise Ads initialization complete."));
  EXPECT_EQ(network().maxContentRating(), host::AdContentRating::MA);
  EXPECT_TRUE(network().hasAppKey());
  // The network must have received its key, but no captured line may contain that text; a line
  // that does is printed with the failure.
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("app-key"), std::string::npos) << line.text;
}

struct EcpmCase {
  std::map<std::string, std::string> values;
  bool better;
  const char* logLine;  // null: no comparison is logged
};

// Takes WithParamInterface rather than TestWithParam, since AdsGame already brings in
// testing::Test and a second copy of that base would be ambiguous.
class Ecpm : public AdsGame, public testing::WithParamInterface<EcpmCase> {};

// Each side tries its country key first and the global key second, independently of the other.
// With country AR, interstitial_AR_ecpm 2.0 hides the global 9, while rewarded has no AR key and
// uses 1.5, so the interstitial wins. The comparison is strict: 3.5 against 3.5 is false. A side
// that is missing or not a number gives false and logs no comparison.
TEST_P(Ecpm, ComparesPerCountryThenGlobalEachSideOnItsOwn) {
  Values(GetParam().values);
  host::LogCapture log;
  EXPECT_EQ(ads->IsInterBetterThanRewarded(), GetParam().better);
  if (GetParam().logLine)
    EXPECT_TRUE(log.Has(GetParam().logLine)) << GetParam().logLine;
  else
    EXPECT_FALSE(log.Has("Interstitial ECPM"));
}

// Cases are named by position, Table0 to Table6, so inserting one in the middle renames those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Tables, Ecpm,
    testing::Values(EcpmCase{{{"interstitial_ecpm", "3.5"}, {"rewarded_ecpm", "3.5"}},
                             false,
                             "Interstitial ECPM: 3.5, Rewarded ECPM: 3.5, Interstitial is better: False"},
                    EcpmCase{{{"interstitial_ecpm", "3.6"}, {"rewarded_ecpm", "3.5"}},
                             true,
                             "Interstitial ECPM: 3.6, Rewarded ECPM: 3.5, Interstitial is better: True"},
                    EcpmCase{{{"country", "AR"},
                              {"interstitial_AR_ecpm", "2.0"},
                              {"interstitial_ecpm", "9"},
                              {"rewarded_ecpm", "1.5"}},
                             true,
                             "Interstitial ECPM: 2.0, Rewarded ECPM: 1.5, Interstitial is better: True"},
                    EcpmCase{{{"country", "AR"},
                              {"interstitial_ecpm", "1"},
                              {"rewarded_AR_ecpm", "4"},
                              {"rewarded_ecpm", "0.5"}},
                             false,
                             "Interstitial ECPM: 1, Rewarded ECPM: 4, Interstitial is better: False"},
                    EcpmCase{{{"interstitial_ecpm", "3.6"}}, false, nullptr},
                    EcpmCase{{{"rewarded_ecpm", "3.6"}}, false, nullptr},
                    EcpmCase{{{"interstitial_ecpm", "x"}, {"rewarded_ecpm", "1"}}, false, nullptr}),
    [](const testing::TestParamInfo<EcpmCase>& info) { return "Table" + std::to_string(info.index); });

// FakeAdFrequency 0 keeps house ads out, so each of the 300 requests must show a network ad. The
// tolerance accepts from 255 to 285 interstitials. Waiting six seconds before closing lets both
// kinds grant the reward, so calls reads the same in each round.
TEST_F(AdsGame, NineInTenFavouredRequestsBecomeInterstitialsWhoseCloseGrants) {
  Values({{"interstitial_ecpm", "3.6"}, {"rewarded_ecpm", "3.5"}, {"FakeAdFrequency", "0"}});
  StartNetwork();
  int interstitials = 0;
  const int requests = 300;
  for (int i = 0; i < requests; ++i) {
    calls.clear();
    Request();
    w.Step(2);
    ASSERT_TRUE(network().shown()) << i;
    interstitials += network().shown()->kind == host::AdKind::Interstitial ? 1 : 0;
    w.Step(6 * 60);
    network().CloseShownAd();
    w.Step(2);
    ASSERT_EQ(calls, "reward;end;") << i;
  }
  EXPECT_NEAR(static_cast<double>(interstitials) / requests, 0.9, 0.05);
}

// The first call finds no table and settles the share at 0.01. The second call no longer looks, or
// the 100 in the table would have made it 1.0.
TEST_F(AdsGame, TheHouseShareIsFixedByTheFirstRequest) {
  StoreHouseAd("trailer-a");
  ads->CheckFakeAdFrequency();  // before the table is ready
  Values({{"FakeAdFrequency", "100"}});
  ads->CheckFakeAdFrequency();
  EXPECT_FLOAT_EQ(ads->myAdFrequency, 0.01f);
  EXPECT_TRUE(ads->hasCheckedInternetFake);
}

TEST_F(AdsGame, AHundredPercentShareMakesEveryRequestAHouseAdAndZeroNone) {
  Values({{"FakeAdFrequency", "100"}});
  StoreHouseAd("trailer-a");
  StartNetwork();
  for (int i = 0; i < 20; ++i) {
    Request();
    ASSERT_TRUE(panel->activeSelf()) << i;
    // Called directly so that the twenty rounds need not each wait for the skip button to unlock.
    house->OnSkip(true);
  }
  EXPECT_FLOAT_EQ(ads->myAdFrequency, 1.0f);

  // Without clearing this flag the share would stay at 1.0 and the new table would be ignored.
  ads->hasCheckedInternetFake = false;
  Values({{"FakeAdFrequency", "0"}});
  Request();
  EXPECT_FALSE(panel->activeSelf());
  w.Step(2);
  EXPECT_TRUE(network().shown());
}

// The parameter pairs a region with whether consent is expected there. The region override is
// global state, so it is removed after each case and cannot reach the tests that follow.
class ConsentAtStart : public AdsGame, public testing::WithParamInterface<std::pair<const char*, bool>> {
 protected:
  void TearDown() override {
    host::Device::SetRegionOverride(std::nullopt);
    AdsGame::TearDown();
  }
};

TEST_P(ConsentAtStart, AnEuropeanStartAsksForConsentOthersDoNot) {
  host::Device::SetRegionOverride(GetParam().first);
  Values({});
  StartNetwork();
  EXPECT_EQ(network().consentRequests(), GetParam().second ? 1 : 0);
  EXPECT_EQ(network().consentFormShown(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Regions, ConsentAtStart,
                         testing::Values(std::pair{"ES", true}, std::pair{"AR", false},
                                         std::pair{"GR", true}));

// The early request gets its end callback without a reward, and the overlay and clock are
// restored. The start-up itself is not abandoned: once the table arrives it completes within four
// frames.
TEST_F(AdsGame, ARequestBeforeTheNetworkStartedEndsAndTheStartRunsAgain) {
  Request();  // the table is not ready: the start-up is still waiting, no adapters exist
  w.Step(2);
  EXPECT_EQ(calls, "end;");
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
  Values({});
  w.Step(4);
  EXPECT_TRUE(ads->adsInitialized);
}

TEST_F(AdsGame, AReadyAdThatFailsToShowEndsTheFlowWithoutReward) {
  Values({});
  StartNetwork();
  // Set only after start-up, so that the ad loads normally and the failure comes from showing it.
  network().settings.showFails = true;
  Request();
  w.Step(3);
  EXPECT_EQ(calls, "end;");
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
}

}  // namespace
