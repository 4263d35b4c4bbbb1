/*
 * Starts the ad network once there is a connection and an initialized remote table, then keeps an
 * interstitial and a rewarded adapter loaded for later requests. An ad request wraps the caller's
 * end callback in a finish step that also lifts the overlay and the pause, and hands it to the
 * house-ad player or to a routine waiting for the network ad. That routine stores the callbacks in
 * members just before showing, and the adapter events run them from there. Start-up and waits
 * share this component's routines, so a new wait stops both.
 */
#include "ads/ads_management.h"

#include <charconv>

#include "ads/consent.h"
#include "ads/fake_ads_manager.h"
#include "ads/request_ad_info.h"
#include "core/coin_type.h"
#include "core/economy_manager.h"
#include "core/extensions.h"
#include "host/ad_network.h"
#include "host/log.h"
#include "host/random.h"
#include "host/routine.h"
#include "host/time.h"
#include "online/internet_checker.h"
#include "online/quenfar_analytics.h"
#include "ui/pop_up_manager.h"

namespace {

void Run(const std::function<void()>& action) {
  if (action) action();
}

// A decimal number with a point, whatever the machine's locale.
bool ParseDecimal(const std::string& text, double& out) {
  // The end check refuses leftovers: "2.5x" yields 2.5 but stops before the x, so the result is
  // false even though out has been written.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

void AdsManagement::Awake() {
  if (instance && instance != this) {
    host::Destroy(gameObject());
    return;
  }
  host::PublishInstance(instance, this);
}

void AdsManagement::Start() {
  StartRoutine(StartUp());
}

void AdsManagement::OnDestroy() {
  // The network lives as long as the manager that started it (its events name this object).
  if (instance == this) host::AdNetwork::Install(nullptr);
  host::RetractInstance(instance, this);
}

void AdsManagement::Initialization() {
  StartRoutine(StartUp());
}

// Searches this object first, then the shared instance, and caches the find. A null is not cached,
// so StartUp can poll this until a table exists.
RequestAdInfo* AdsManagement::Table() {
  if (!requestAdInfo) requestAdInfo = gameObject()->GetComponent<RequestAdInfo>();
  if (!requestAdInfo) requestAdInfo = RequestAdInfo::instance;
  return requestAdInfo;
}

bool AdsManagement::Value(const std::string& key, std::string& out) {
  RequestAdInfo* table = Table();
  return table && table->RequestValue(key, out);
}

bool AdsManagement::testMode() {
  std::string v;
  return Value("TestAds-Android", v) && v == "1";
}

void AdsManagement::ShowOverlay(bool on) {
  if (loadingCanvas) loadingCanvas->SetActive(on);
}

// The rating is read from the table, so both waits come first. The rating and child settings are
// applied before InitializeWortise so that the first ad requests already fall under them.
host::Routine AdsManagement::StartUp() {
  host::Log::Info("Waiting for internet connection");
  co_await host::Wait::Until([] { return InternetChecker::IsConnected; });
  co_await host::Wait::Until([this] { return Table() && Table()->initialized; });
  std::string rating = "T";
  std::string value;
  if (Value("WortiseAdsRating", value)) {
    host::Log::Info("WR-DETECTED");
    rating = value;
  }
  auto& network = host::AdNetwork::Current();
  network.SetChildDirected(false);
  network.SetMaxContentRating(rating == "MA" ? host::AdContentRating::MA : host::AdContentRating::T);
  InitializeWortise(wAppId);
}

void AdsManagement::InitializeWortise(const std::string& appId) {
  host::AdNetwork::Current().Initialize(appId, [this] {
    AdsConsent::RequestConsentIfNeeded();
    OnWortiseInitComplete();
  });
  worInterstitial = std::make_unique<WortiseInterstitialAd>();
  worRewardBasedVideo = std::make_unique<WortiseRewardedAd>();
}

void AdsManagement::OnWortiseInitComplete() {
  host::Log::Info("Wortise Ads initialization complete.");
  RequestAllWortiseAds();
}

// adsInitialized means that loads were asked for, not that an ad is ready. The wait routines read
// it to decide whether StartUp must run again.
void AdsManagement::RequestAllWortiseAds() {
  RequestWortiseInterstitial();
  RequestWortiseRewardBasedVideo();
  adsInitialized = true;
}

// Serves the first load and the reloads alike. The handlers are set before LoadAd so that an
// outcome reported during the call finds them.
void AdsManagement::RequestWortiseInterstitial() {
  if (!worInterstitial) return;
  std::string unit = wInterstitialId;
  if (testMode()) {
    unit = "test-interstitial";
    host::Log::Info("Requesting test WORTISE interstitial");
  }
  worInterstitial->OnAdFailedToLoad = [this] { HandleOnAdFailedToLoad(); };
  worInterstitial->OnAdClosed = [this] {
    Extensions::ExecuteInEndOfFrame(this, [this] { HandleOnAdClosed(); });
  };
  worInterstitial->OnAdFailedToShow = [this] { HandleOnAdFailedToShow(); };
  worInterstitial->LoadAd(unit);
}

void AdsManagement::RequestWortiseRewardBasedVideo() {
  if (!worRewardBasedVideo) return;
  std::string unit = wRewardedId;
  if (testMode()) {
    unit = "test-rewarded";
    host::Log::Info("Requesting test WORTISE rewarded");
  }
  worRewardBasedVideo->OnAdFailedToLoad = [this] { HandleRewardBasedVideoFailedToLoad(); };
  worRewardBasedVideo->OnUserEarnedReward = [this] {
    Extensions::ExecuteInEndOfFrame(this, [this] { HandleRewardBasedVideoRewarded(); });
  };
  worRewardBasedVideo->OnAdClosed = [this] {
    Extensions::ExecuteInEndOfFrame(this, [this] { HandleRewardBasedVideoClosed(); });
  };
  worRewardBasedVideo->OnAdFailedToShow = [this] { HandleRewardBasedVideoFailedToShow(); };
  worRewardBasedVideo->LoadAd(unit);
}

void AdsManagement::ShowRewardedAd(std::function<void()> rewardCallback, std::function<void()> endCallback) {
  if (!instance) return;
  instance->ShowRewardedVideo(std::move(rewardCallback), std::move(endCallback));
}

// The order of the checks matters: the Skipper and offline exits come before the overlay and the
// pause, so they have nothing to undo. Offline, neither callback runs.
void AdsManagement::ShowRewardedVideo(std::function<void()> rewardCallback,
                                      std::function<void()> endCallback) {
  if (EconomyManager::Instance && EconomyManager::Instance->BuyItem(coinType::Skipper, "1")) {
    Run(rewardCallback);
    Run(endCallback);
    return;
  }
  if (!InternetChecker::IsConnected) {
    // Offline with no skipper the request cannot be served: say so rather than leave the button dead.
    PopUpManager::ShowNotInternetPopUp();
    return;
  }
  // The random draw is made only when the interstitial is favoured. ShowInterstitial pauses the
  // game itself, so this branch leaves before that is done here.
  if (IsInterBetterThanRewarded() && host::Random::Range(0.0f, 1.0f) < 0.9f) {
    ShowInterstitial([rewardCallback, endCallback] {
      Run(rewardCallback);
      Run(endCallback);
    });
    return;
  }
  ShowOverlay(true);
  host::Time::timeScale = 0.0f;
  // Whichever path ends the ad has to run this, or the game stays paused. The time scale returns
  // to 1, not to its earlier value, and does so after endCallback, overwriting a scale set there.
  std::function<void()> finish = [this, endCallback] {
    Run(endCallback);
    ShowOverlay(false);
    host::Time::timeScale = 1.0f;
  };
  CheckFakeAdFrequency();
  if (host::Random::Range(0.0f, 1.0f) < myAdFrequency && fakeAdsManager &&
      fakeAdsManager->AreFakeAdsAvailable()) {
    fakeAdsManager->PlayRewardedAd(finish, rewardCallback);
    return;
  }
  // An older wait left running could show a second ad. This also stops an unfinished StartUp,
  // which WaitRewarded starts again when it finds no adapter.
  StopAllRoutines();
  StartRoutine(WaitRewarded(std::move(rewardCallback), std::move(finish)));
}

void AdsManagement::ShowInterstitial(std::function<void()> onClosedCallback) {
  ShowOverlay(true);
  host::Time::timeScale = 0.0f;
  std::function<void()> finish = [this, onClosedCallback] {
    Run(onClosedCallback);
    ShowOverlay(false);
    host::Time::timeScale = 1.0f;
  };
  CheckFakeAdFrequency();
  if (host::Random::Range(0.0f, 1.0f) < myAdFrequency && fakeAdsManager &&
      fakeAdsManager->AreFakeAdsAvailable()) {
    fakeAdsManager->endCallback = finish;
    fakeAdsManager->PlayAd(false);
    return;
  }
  StopAllRoutines();
  StartRoutine(WaitInterstitial(std::move(finish)));
}

// Each figure is looked up by country first, then in general: for "ES", "interstitial_ES_ecpm" and
// then "interstitial_ecpm". If either figure is missing in both forms, the rewarded ad is used.
bool AdsManagement::IsInterBetterThanRewarded() {
  if (interstitialOverride) return *interstitialOverride;
  std::string country, inter, rewarded;
  bool hasCountry = Value("country", country);
  if (!(hasCountry && Value("interstitial_" + country + "_ecpm", inter)) &&
      !Value("interstitial_ecpm", inter))
    return false;
  if (!(hasCountry && Value("rewarded_" + country + "_ecpm", rewarded)) && !Value("rewarded_ecpm", rewarded))
    return false;
  double i = 0, r = 0;
  if (!ParseDecimal(inter, i) || !ParseDecimal(rewarded, r)) {
    // A table that is not numbers cannot favour the interstitial: the rewarded path serves.
    host::Log::Error("ECPM values are not numbers; the rewarded ad is used");
    return false;
  }
  // Strictly greater: "2.50" against "1.75" gives true, while equal figures stay with the rewarded
  // ad.
  bool better = i > r;
  host::Log::Info("Interstitial ECPM: " + inter + ", Rewarded ECPM: " + rewarded +
                  ", Interstitial is better: " + (better ? "True" : "False"));
  return better;
}

void AdsManagement::CheckFakeAdFrequency() {
  if (houseShareOverride) {
    myAdFrequency = *houseShareOverride;
    hasCheckedInternetFake = true;
    return;
  }
  if (hasCheckedInternetFake) return;
  // Set before the lookup, so the table is consulted once; after a missing or refused value, later
  // calls also keep the share they find.
  hasCheckedInternetFake = true;
  std::string v;
  if (!Value("FakeAdFrequency", v)) return;
  int percent = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), percent);
  // The whole text must be an integer from 0 to 100: "5" becomes 0.05, while "2.5" stops at the
  // point and is refused.
  if (ec != std::errc() || end != v.data() + v.size() || percent < 0 || percent > 100) {
    host::Log::Error("FakeAdFrequency is not a whole number of percent; the share stays as it was");
    return;
  }
  myAdFrequency = static_cast<float>(percent) / 100.0f;
}

host::Routine AdsManagement::WaitRewarded(std::function<void()> rewardCallback,
                                          std::function<void()> endCallback) {
  if (!worRewardBasedVideo) {
    // Asked before the network has started (the wait stopped the start-up routine): a house ad if
    // there is one, else the flow ends without a reward; the start-up runs again.
    host::Log::Error("Rewarded ad asked before the ad network started");
    // PlayRewardedAd takes the end callback first and the reward second, the reverse of this
    // routine. Both have the same type, so a swap would still compile.
    if (fakeAdsManager && fakeAdsManager->AreFakeAdsAvailable())
      fakeAdsManager->PlayRewardedAd(endCallback, rewardCallback);
    else
      Run(endCallback);
    if (!adsInitialized) StartRoutine(StartUp());
    co_return;
  }
  if (worRewardBasedVideo->Failed()) {
    host::Log::Info("Rewarded WORTISE video failed, fallback to FAKE");
    if (fakeAdsManager && fakeAdsManager->AreFakeAdsAvailable())
      fakeAdsManager->PlayRewardedAd(endCallback, rewardCallback);
    else
      RequestWortiseRewardBasedVideo();
    co_return;
  }
  co_await host::Wait::Until([this] { return worRewardBasedVideo->IsLoaded(); });
  host::Log::Info("Rewarded WORTISE video is loaded");
  // The reward and close handlers run these members, so they are filled before Show.
  // _rewardedShowing is also raised first, or a failure reported during the call would be ignored.
  rewardVideoWatchedCallback = std::move(rewardCallback);
  rewardVideoEndCallback = std::move(endCallback);
  _rewardedShowing = true;
  worRewardBasedVideo->Show();
}

host::Routine AdsManagement::WaitInterstitial(std::function<void()> callback) {
  if (!worInterstitial) {
    host::Log::Error("Interstitial asked before the ad network started");
    if (fakeAdsManager && fakeAdsManager->AreFakeAdsAvailable()) {
      // callback is the finish step built by ShowInterstitial, so pressing skip on the house ad
      // also hides the overlay and restarts time.
      fakeAdsManager->endCallback = callback;
      fakeAdsManager->PlayAd(false);
    } else {
      Run(callback);
    }
    if (!adsInitialized) StartRoutine(StartUp());
    co_return;
  }
  if (worInterstitial->Failed()) {
    host::Log::Info("Interstitial WORTISE video failed, fallback to FAKE");
    if (fakeAdsManager && fakeAdsManager->AreFakeAdsAvailable()) {
      fakeAdsManager->endCallback = callback;
      fakeAdsManager->PlayAd(false);
    } else {
      RequestWortiseInterstitial();
    }
    co_return;
  }
  co_await host::Wait::Until([this] { return worInterstitial->IsLoaded(); });
  host::Log::Info("Interstitial WORTISE video is loaded");
  interstitialClosedCallback = std::move(callback);
  worInterstitial->Show();
}

void AdsManagement::HandleRewardBasedVideoRewarded() {
  Run(rewardVideoWatchedCallback);
}

// The next load is requested before the end callback runs. The ad is reported as watched on each
// close, whether or not the reward event came.
void AdsManagement::HandleRewardBasedVideoClosed() {
  _rewardedShowing = false;
  RequestWortiseRewardBasedVideo();
  Run(rewardVideoEndCallback);
  if (auto* analytics = QuenfarAnalytics::Instance()) analytics->PlayerWatchedAd("Rewarded");
}

void AdsManagement::HandleOnAdClosed() {
  Run(interstitialClosedCallback);
  RequestWortiseInterstitial();
  if (auto* analytics = QuenfarAnalytics::Instance()) analytics->PlayerWatchedAd("Interstitial");
}

// A ready ad that fails to show would leave the game paused behind the overlay: the flow ends as a
// close without reward, and a fresh ad is asked for.
void AdsManagement::HandleRewardBasedVideoFailedToShow() {
  // A failure that arrives after the close is ignored. The flag is cleared now, not in the
  // deferred step, so a repeated event in the same frame is ignored too.
  if (!_rewardedShowing) return;
  _rewardedShowing = false;
  Extensions::ExecuteInEndOfFrame(this, [this] {
    RequestWortiseRewardBasedVideo();
    Run(rewardVideoEndCallback);
  });
}
