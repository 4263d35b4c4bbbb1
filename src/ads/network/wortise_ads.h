#pragma once
// The two adapters over the ad network's interstitial and rewarded objects (host::AdNetwork). Each
// load replaces the network object; the handlers log one line, set the flags and run the action.
#include <memory>

#include "ads/network/interstitial_ad.h"
#include "host/ad_network.h"

class WortiseInterstitialAd : public InterstitialAd {
 public:
  std::shared_ptr<host::AdObject> interstitialAd;

  void LoadAd(const std::string& ad_id) override;
  void Show() override;

  void OnWortiseAdsAdLoaded();
  void OnWortiseAdsFailedToLoad();
  void OnWortiseAdsShowFailure();
  void OnWortiseAdsShowComplete();
};

class WortiseRewardedAd : public RewardedAd {
 public:
  std::shared_ptr<host::AdObject> rewardedAd;

  void LoadAd(const std::string& ad_id) override;
  void Show() override;

  void OnWortiseAdsAdLoaded();
  void OnWortiseAdsFailedToLoad();
  void OnWortiseAdsShowFailure();
  void OnWortiseAdsShowClosed();
  void OnWortiseAdsShowReward(const host::AdReward& reward);
};
