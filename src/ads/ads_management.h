#pragma once
// The one place the game asks for a rewarded ad. A held Skipper pays at once (no ad); offline the
// request is dropped; otherwise it becomes a network interstitial when the eCPM tables favour it
// (90 % of those requests), a house trailer in a small remote share of requests or when the network
// has no ad, or the network's rewarded ad. The game is paused behind the ad-wait overlay meanwhile.
// The network is reached through the adapters of ads/network/ over host::AdNetwork.
//
//   AdsManagement::ShowRewardedAd([] { Grant(); }, [] { CloseWindow(); });
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/network/wortise_ads.h"
#include "host/scene.h"

class FakeAdsManager;
class RequestAdInfo;

class AdsManagement : public host::Component {
 public:
  static inline AdsManagement* instance = nullptr;

  host::GameObject* loadingCanvas = nullptr;
  FakeAdsManager* fakeAdsManager = nullptr;
  float myAdFrequency = 0.01f;
  bool hasCheckedInternetFake = false;
  // Configuration (content/services.json); never logged.
  std::string wAppId;
  std::string wInterstitialId;
  std::string wRewardedId;
  std::unique_ptr<WortiseInterstitialAd> worInterstitial;
  std::unique_ptr<WortiseRewardedAd> worRewardBasedVideo;
  bool adsInitialized = false;
  RequestAdInfo* requestAdInfo = nullptr;
  std::function<void()> rewardVideoWatchedCallback;
  std::function<void()> rewardVideoEndCallback;
  std::function<void()> interstitialClosedCallback;

  // Automation (--ads house=P / interstitial=yes|no) pins what the remote tables would decide.
  static inline std::optional<float> houseShareOverride;
  static inline std::optional<bool> interstitialOverride;

  bool testMode();

  // rewardCallback grants the reward, endCallback runs when the flow has ended (reward first).
  static void ShowRewardedAd(std::function<void()> rewardCallback, std::function<void()> endCallback);
  void ShowRewardedVideo(std::function<void()> rewardCallback, std::function<void()> endCallback);
  void ShowInterstitial(std::function<void()> onClosedCallback);
  bool IsInterBetterThanRewarded();
  void CheckFakeAdFrequency();
  void Initialization();
  void InitializeWortise(const std::string& appId);
  void OnWortiseInitComplete();
  void RequestAllWortiseAds();
  void RequestWortiseInterstitial();
  void RequestWortiseRewardBasedVideo();
  host::Routine WaitRewarded(std::function<void()> rewardCallback, std::function<void()> endCallback);
  host::Routine WaitInterstitial(std::function<void()> callback);

  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleOnAdClosed();
  void HandleRewardBasedVideoFailedToLoad() {}
  void HandleRewardBasedVideoFailedToShow();
  void HandleOnAdFailedToLoad() {}
  void HandleOnAdFailedToShow() {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  host::Routine StartUp();
  RequestAdInfo* Table();
  bool Value(const std::string& key, std::string& out);
  void ShowOverlay(bool on);
  // A shown rewarded ad whose close has not come yet (a failed show then ends the flow).
  bool _rewardedShowing = false;
};
