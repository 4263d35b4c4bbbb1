#pragma once
// The one place the game asks for a rewarded ad. A held Skipper pays for the reward at once (no ad);
// otherwise an offline device gets nothing. Serving real ads is not part of the game yet.
#include <functional>

#include "host/scene.h"

class AdsManagement : public host::Component {
 public:
  static inline AdsManagement* instance = nullptr;

  // rewardCallback grants the reward, endCallback runs when the flow has ended (reward first).
  static void ShowRewardedAd(std::function<void()> rewardCallback, std::function<void()> endCallback);
  void ShowRewardedVideo(std::function<void()> rewardCallback, std::function<void()> endCallback);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
