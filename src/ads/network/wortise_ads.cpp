/*
 * Wraps an interstitial and a rewarded network ad in the same load-then-show cycle. LoadAd clears
 * the flags, creates a new network object, hooks its callbacks to the handlers here and only then
 * starts the load. The handlers move `ready` and `failed`, and those for failures, closing and
 * rewards also run the owner's action. Show does nothing until the loaded handler has set `ready`,
 * so a caller must load first and wait.
 */
#include "ads/network/wortise_ads.h"

#include "host/log.h"

namespace {
// An unset action is skipped, because calling an empty std::function throws.
void Run(const std::function<void()>& action) {
  if (action) action();
}
}  // namespace

void WortiseInterstitialAd::LoadAd(const std::string& ad_id) {
  ready = false;
  failed = false;
  adID = ad_id;
  interstitialAd = host::AdNetwork::Current().CreateAd(host::AdKind::Interstitial, ad_id);
  // The callbacks hold a bare `this`, so the adapter must outlive any call the network object can
  // still make.
  interstitialAd->onLoaded = [this] { OnWortiseAdsAdLoaded(); };
  interstitialAd->onFailedToLoad = [this] { OnWortiseAdsFailedToLoad(); };
  interstitialAd->onShowFailure = [this] { OnWortiseAdsShowFailure(); };
  interstitialAd->onDismissed = [this] { OnWortiseAdsShowComplete(); };
  // Load comes last so that a result arriving at once already finds its handler.
  interstitialAd->Load();
}

void WortiseInterstitialAd::Show() {
  // `ready` only records that a load finished, so availability is asked again at the moment of
  // showing. A refused call is silent and runs no action.
  if (ready && interstitialAd && interstitialAd->IsAvailable()) interstitialAd->Show();
}

void WortiseInterstitialAd::OnWortiseAdsAdLoaded() {
  host::Log::Info("Interstitial Ad loaded!");
  ready = true;
}

void WortiseInterstitialAd::OnWortiseAdsFailedToLoad() {
  host::Log::Info("Failed to load interstitial ad!");
  ready = false;
  failed = true;
  Run(OnAdFailedToLoad);
}

void WortiseInterstitialAd::OnWortiseAdsShowFailure() {
  host::Log::Info("Failed to show ad!");
  ready = false;
  failed = true;
  Run(OnAdFailedToShow);
}

void WortiseInterstitialAd::OnWortiseAdsShowComplete() {
  host::Log::Info("Ad closed!");
  Run(OnAdClosed);
}

void WortiseRewardedAd::LoadAd(const std::string& ad_id) {
  ready = false;
  failed = false;
  adID = ad_id;
  rewardedAd = host::AdNetwork::Current().CreateAd(host::AdKind::Rewarded, ad_id);
  rewardedAd->onLoaded = [this] { OnWortiseAdsAdLoaded(); };
  rewardedAd->onFailedToLoad = [this] { OnWortiseAdsFailedToLoad(); };
  rewardedAd->onShowFailure = [this] { OnWortiseAdsShowFailure(); };
  rewardedAd->onDismissed = [this] { OnWortiseAdsShowClosed(); };
  rewardedAd->onCompleted = [this](const host::AdReward& reward) { OnWortiseAdsShowReward(reward); };
  rewardedAd->Load();
}

void WortiseRewardedAd::Show() {
  if (ready && rewardedAd && rewardedAd->IsAvailable()) rewardedAd->Show();
}

void WortiseRewardedAd::OnWortiseAdsAdLoaded() {
  host::Log::Info("Rewarded Ad loaded!");
  ready = true;
}

void WortiseRewardedAd::OnWortiseAdsFailedToLoad() {
  host::Log::Info("Failed to load rewarded ad!");
  ready = false;
  failed = true;
  Run(OnAdFailedToLoad);
}

void WortiseRewardedAd::OnWortiseAdsShowFailure() {
  host::Log::Info("Failed to show ad!");
  ready = false;
  failed = true;
  Run(OnAdFailedToShow);
}

void WortiseRewardedAd::OnWortiseAdsShowClosed() {
  host::Log::Info("Ad closed!");
  Run(OnAdClosed);
}

void WortiseRewardedAd::OnWortiseAdsShowReward(const host::AdReward& reward) {
  // Closing is reported separately through OnAdClosed, so an owner must not take a close for a
  // reward.
  if (!reward.success) {
    host::Log::Info("Ad did NOT reward player!");
    return;
  }
  host::Log::Info("Ad rewarded player!");
  Run(OnUserEarnedReward);
}
