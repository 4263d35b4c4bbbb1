#pragma once
// Controls that offer something for watching an ad. AdPermissionWindow asks first and grants what
// the scene wired; RewardedMoney (diamonds) and its two kinds (cookies, tickets) credit a fixed
// amount and congratulate the player.
#include <cstdint>
#include <functional>
#include <string>

#include "core/coin_type.h"
#include "host/scene.h"

class AdPermissionWindow : public host::Component {
 public:
  std::function<void()> rewardVideoWatchedEvent;
  void WatchRewardedVideo();
};

class RewardedMoney : public host::Component {
 public:
  int32_t quantity = 1;
  void ShowRewardedAd();

 protected:
  virtual void AddCurrency(int32_t quantity);
  void Grant(coinType currency, const std::string& text, int32_t amount);
};

class RewardedCookie : public RewardedMoney {
 protected:
  void AddCurrency(int32_t quantity) override;
};

class RewardedTicket : public RewardedMoney {
 protected:
  void AddCurrency(int32_t quantity) override;
};
