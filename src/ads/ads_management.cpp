#include "ads/ads_management.h"

#include "core/coin_type.h"
#include "core/economy_manager.h"
#include "host/log.h"
#include "online/internet_checker.h"
#include "ui/pop_up_manager.h"

void AdsManagement::Awake() {
  if (instance && instance != this) {
    host::Destroy(gameObject());
    return;
  }
  host::PublishInstance(instance, this);
}

void AdsManagement::OnDestroy() {
  host::RetractInstance(instance, this);
}

void AdsManagement::ShowRewardedAd(std::function<void()> rewardCallback, std::function<void()> endCallback) {
  if (!instance) return;
  instance->ShowRewardedVideo(std::move(rewardCallback), std::move(endCallback));
}

void AdsManagement::ShowRewardedVideo(std::function<void()> rewardCallback,
                                      std::function<void()> endCallback) {
  if (EconomyManager::Instance && EconomyManager::Instance->BuyItem(coinType::Skipper, "1")) {
    if (rewardCallback) rewardCallback();
    if (endCallback) endCallback();
    return;
  }
  if (!InternetChecker::IsConnected) {
    // Offline with no skipper the request cannot be served: say so rather than leave the button dead.
    PopUpManager::ShowNotInternetPopUp();
    return;
  }
  // Online, the request would go to the ad network, which the game does not have yet: nothing is
  // granted and the caller's window stays as it is.
  host::Log::Error("ShowRewardedAd: rewarded ads are not available in this version");
}
