/*
 * Runs a timed power on one static flag, isPowerActive. Both offers, the ad and the diamond
 * purchase, end in ActivatePower, which raises the flag and starts FillPower; that routine moves
 * the counter each frame, then frees the button and lowers the flag. Being static, the flag
 * outlives the component, so Awake and OnDestroy clear it too.
 */
#include "economy/crate_rain_power.h"

#include "ads/ads_management.h"
#include "core/economy_manager.h"
#include "host/time.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "ui/pop_up_manager.h"

void CrateRainPower::Awake() {
  isPowerActive = false;
}

void CrateRainPower::OnDisable() {
  // Its routine stops with it: a rain must not go on for good with nothing left to end it.
  if (isPowerActive) {
    isPowerActive = false;
    SetFill(1.0f);
    SetButton(true);
  }
}

void CrateRainPower::OnDestroy() {
  isPowerActive = false;
}

void CrateRainPower::WatchAdToActivatePower() {
  AdsManagement::ShowRewardedAd(
      [this] {
        ActivatePower();
        if (powerOffer) powerOffer->SetActive(false);
      },
      [] {});
}

void CrateRainPower::SpendDiamondsToActivatePower() {
  if (!EconomyManager::Instance || !EconomyManager::Instance->BuyItem(coinType::Diamond, kDiamondPrice)) {
    PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Diamond);
    return;
  }
  ActivatePower();
  if (powerOffer) powerOffer->SetActive(false);
}

void CrateRainPower::ActivatePower() {
  SetFill(0.0f);
  SetButton(false);
  isPowerActive = true;
  // An earlier fill must stop first: restarted at 40 seconds, the old routine would otherwise end
  // the new run after only 20.
  StopAllRoutines();
  StartRoutine(FillPower());
}

host::Routine CrateRainPower::FillPower() {
  float t = 0.0f;
  SetFill(0.0f);
  co_await host::Wait::NextFrame();
  while (true) {
    // Summed frame time gives the fill: 15 of 60 seconds shows 0.25.
    t += host::Time::deltaTime;
    if (t >= kPowerSeconds) break;
    SetFill(t / kPowerSeconds);
    co_await host::Wait::NextFrame();
  }
  SetFill(1.0f);
  SetButton(true);
  isPowerActive = false;
}

void CrateRainPower::SetFill(float amount) {
  if (counterFill) counterFill->fillAmount = amount;
}

void CrateRainPower::SetButton(bool interactable) {
  if (activateButton) activateButton->interactable = interactable;
}
