/*
 * Passes AdsManagement two callbacks, one that gives the reward and one that hides the control's
 * game object. For currencies the reward goes through the virtual AddCurrency, so each kind
 * chooses only its coin type and text while Grant does the crediting and the pop-up.
 */
#include "ads/rewarded_grants.h"

#include "ads/ads_management.h"
#include "core/economy_manager.h"
#include "host/strings.h"
#include "ui/pop_up_manager.h"

void AdPermissionWindow::WatchRewardedVideo() {
  AdsManagement::ShowRewardedAd(
      [this] {
        if (rewardVideoWatchedEvent) rewardVideoWatchedEvent();
      },
      [this] { gameObject()->SetActive(false); });
}

void RewardedMoney::ShowRewardedAd() {
  gameObject()->SetActive(true);
  // `quantity` is read when the reward callback runs, not when the ad is requested.
  AdsManagement::ShowRewardedAd([this] { AddCurrency(quantity); },
                                [this] { gameObject()->SetActive(false); });
}

void RewardedMoney::Grant(coinType currency, const std::string& text, int32_t amount) {
  // The credit and the pop-up are independent: either still happens when the other's manager is
  // absent.
  if (EconomyManager::Instance) EconomyManager::Instance->GiveMoneyQuantity(currency, std::to_string(amount));
  if (PopUpManager::Instance)
    PopUpManager::Instance->ShowSimplePopUp("FELICIDADES!", host::Format(text, {std::to_string(amount)}),
                                            "OK!", "newevolutionshow");
}

void RewardedMoney::AddCurrency(int32_t amount) {
  Grant(coinType::Diamond, "Ganaste {0} DIAMANTES!", amount);
}
void RewardedCookie::AddCurrency(int32_t amount) {
  Grant(coinType::Cookie, "Ganaste {0} GALLETAS NASHE!", amount);
}
void RewardedTicket::AddCurrency(int32_t amount) {
  Grant(coinType::Ticket, "Ganaste {0} TICKETS!", amount);
}
