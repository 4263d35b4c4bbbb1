/*
 * Checks the adapters that turn the events of the ad network into two flags, ready and failed, and
 * a set of callbacks. Each test loads an ad, steps the world until the simulated network answers,
 * and then shows or closes it. Answers arrive only while the world is stepped, so flags are
 * compared both before and after. The last tests cover the text from which the simulated network
 * takes its settings.
 */
#include "ads/network/wortise_ads.h"

#include <gtest/gtest.h>

#include "host/log.h"
#include "host/simulated_ad_network.h"
#include "test_world.h"

namespace {

// Installs a network with short times: half a second to load and one second to watch. The
// destructor removes it again, so no later test finds it installed.
class Adapters : public testing::Test {
 protected:
  Adapters() {
    host::SimulatedAdSettings s;
    s.loadSeconds = 0.5f;
    s.adSeconds = 1.0f;
    host::AdNetwork::Install(std::make_unique<host::SimulatedAdNetwork>(s));
    rewarded.OnAdFailedToLoad = [this] { calls += "failedToLoad;"; };
    rewarded.OnAdFailedToShow = [this] { calls += "failedToShow;"; };
    rewarded.OnAdClosed = [this] { calls += "closed;"; };
    rewarded.OnUserEarnedReward = [this] { calls += "reward;"; };
  }
  ~Adapters() override { host::AdNetwork::Install(nullptr); }
  host::SimulatedAdNetwork& net() { return *host::SimulatedAdNetwork::Active(); }
  // Writes the state as ready/failed with a dash for a flag that is off. "-/-" therefore means
  // that no answer has come yet.
  std::string Flags(const InterstitialAd& ad) {
    return std::string(ad.IsLoaded() ? "ready" : "-") + "/" + (ad.Failed() ? "failed" : "-");
  }
  TestWorld w;
  WortiseRewardedAd rewarded;
  std::string calls;
};

TEST_F(Adapters, FlagsFollowEachEventOfARewardedAd) {
  host::LogCapture log;
  rewarded.LoadAd("unit-r");
  EXPECT_EQ(rewarded.adID, "unit-r");
  EXPECT_EQ(Flags(rewarded), "-/-");
  w.Step(10);
  EXPECT_EQ(Flags(rewarded), "-/-");  // the load takes half a second
  // 40 frames in all, past the 30 that half a second takes.
  w.Step(30);
  EXPECT_EQ(Flags(rewarded), "ready/-");
  EXPECT_TRUE(log.Has("Rewarded Ad loaded!"));
  rewarded.Show();
  EXPECT_EQ(Flags(rewarded), "ready/-");  // showing leaves it ready
  // Just over the one second the ad lasts, so closing it earns the reward, which is reported
  // before the close. The ready flag stays set afterwards, so it does not tell whether the ad has
  // already been used.
  w.Step(61);
  net().CloseShownAd();
  w.Step();
  EXPECT_EQ(calls, "reward;closed;");
  EXPECT_EQ(Flags(rewarded), "ready/-");  // a dismissal leaves the flags
  EXPECT_TRUE(log.Has("Ad rewarded player!"));
  EXPECT_TRUE(log.Has("Ad closed!"));
}

TEST_F(Adapters, AFailedLoadIsRecordedAndShowThenDoesNothing) {
  net().settings.fillRate = 0.0f;
  host::LogCapture log;
  rewarded.LoadAd("unit-r");
  w.Step(40);
  EXPECT_EQ(Flags(rewarded), "-/failed");
  EXPECT_EQ(calls, "failedToLoad;");
  EXPECT_TRUE(log.Has("Failed to load rewarded ad!"));
  // With nothing loaded, Show returns quietly: no ad appears and OnAdFailedToShow is not called
  // either.
  rewarded.Show();
  w.Step(2);
  EXPECT_FALSE(net().shown());
  EXPECT_EQ(calls, "failedToLoad;");
  // A new load clears both flags.
  net().settings.fillRate = 1.0f;
  rewarded.LoadAd("unit-r");
  EXPECT_EQ(Flags(rewarded), "-/-");
}

TEST_F(Adapters, AFailedShowMovesToFailed) {
  rewarded.LoadAd("unit-r");
  w.Step(40);
  // Set once the ad is ready, so the load succeeds and only the showing fails. The adapter then
  // drops ready and raises failed.
  net().settings.showFails = true;
  host::LogCapture log;
  rewarded.Show();
  w.Step();
  EXPECT_EQ(Flags(rewarded), "-/failed");
  EXPECT_EQ(calls, "failedToShow;");
  EXPECT_TRUE(log.Has("Failed to show ad!"));
}

TEST_F(Adapters, AnInterstitialReportsItsOwnLinesAndItsClose) {
  WortiseInterstitialAd inter;
  inter.OnAdClosed = [this] { calls += "closed;"; };
  host::LogCapture log;
  inter.LoadAd("unit-i");
  w.Step(40);
  EXPECT_TRUE(log.Has("Interstitial Ad loaded!"));
  inter.Show();
  ASSERT_TRUE(net().shown());
  EXPECT_EQ(net().shown()->kind, host::AdKind::Interstitial);
  net().CloseShownAd();
  w.Step();
  EXPECT_EQ(calls, "closed;");
  net().settings.fillRate = 0.0f;
  // The same adapter can be loaded again after a close, here to reach the failure line.
  inter.LoadAd("unit-i");
  w.Step(40);
  EXPECT_TRUE(log.Has("Failed to load interstitial ad!"));
}

TEST_F(Adapters, ALoadReplacesTheNetworkObject) {
  rewarded.LoadAd("unit-r");
  // A weak pointer does not keep the object alive, so its expiry shows that the adapter held the
  // last strong reference and let go of it on the second load.
  std::weak_ptr<host::AdObject> first = rewarded.rewardedAd;
  rewarded.LoadAd("unit-r");
  EXPECT_TRUE(first.expired());  // the old object's late answer goes nowhere
  w.Step(40);
  EXPECT_EQ(Flags(rewarded), "ready/-");
}

struct SettingsCase {
  const char* text;
  bool ok;
};

class AdSettingsText : public testing::TestWithParam<SettingsCase> {};

// The reason must be filled in exactly when parsing fails, and left empty on success.
TEST_P(AdSettingsText, ParsesOrSaysWhy) {
  host::SimulatedAdSettings s;
  std::string why;
  EXPECT_EQ(host::SimulatedAdSettings::Parse(GetParam().text, s, why), GetParam().ok) << GetParam().text;
  EXPECT_EQ(why.empty(), GetParam().ok) << why;
}

// Empty text is valid and changes nothing that has to be explained. A fill of 2 or nan, a negative
// latency and an unknown word are refused, and show-fail is a bare switch, so giving it a value is
// an error.
INSTANTIATE_TEST_SUITE_P(Cases, AdSettingsText,
                         testing::Values(SettingsCase{"", true}, SettingsCase{"fill=0", true},
                                         SettingsCase{"fill=0.5,latency=2,show-fail,ad-seconds=3", true},
                                         SettingsCase{"consent=not-required,seed=7,start=0", true},
                                         SettingsCase{"fill=2", false}, SettingsCase{"fill=", false},
                                         SettingsCase{"latency=-1", false},
                                         SettingsCase{"show-fail=1", false},
                                         SettingsCase{"consent=maybe", false},
                                         SettingsCase{"fill=nan", false}, SettingsCase{"bogus", false}));

// The names in the text differ from the fields: latency sets loadSeconds, and consent=not-required
// clears consentRequired.
TEST(AdSettingsValues, TheParsedValuesAreTaken) {
  host::SimulatedAdSettings s;
  std::string why;
  ASSERT_TRUE(host::SimulatedAdSettings::Parse("fill=0.25,latency=2,show-fail,consent=not-required", s, why));
  EXPECT_FLOAT_EQ(s.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(s.loadSeconds, 2.0f);
  EXPECT_TRUE(s.showFails);
  EXPECT_FALSE(s.consentRequired);
}

}  // namespace
