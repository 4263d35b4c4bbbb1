#pragma once
// The adapters' shape: the ad network's events become two flags a waiting routine polls once per
// frame (ready, failed) and plain actions the orchestration sets before each load.
#include <functional>
#include <string>

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  std::function<void()> OnAdFailedToLoad;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdFailedToShow;
  std::string adID;

  virtual void LoadAd(const std::string& ad_id) = 0;
  virtual void Show() = 0;
  bool IsLoaded() const { return ready; }
  bool Failed() const { return failed; }

 protected:
  bool ready = false;
  bool failed = false;
};

class RewardedAd : public InterstitialAd {
 public:
  std::function<void()> OnUserEarnedReward;
};
