#pragma once
// The crate rain: for 60 seconds of game time crates arrive four times as fast. Started from its offer,
// by a rewarded video or for 5 diamonds; while it runs its button is disabled and the counter fills
// from empty to full. The crate sender reads isPowerActive.
#include "host/routine.h"
#include "host/scene.h"

namespace host::ui {
class Button;
class Image;
}  // namespace host::ui

class CrateRainPower : public host::Component {
 public:
  static constexpr float kPowerSeconds = 60.0f;
  static constexpr const char* kDiamondPrice = "5";

  host::ui::Image* counterFill = nullptr;
  host::ui::Button* activateButton = nullptr;
  host::GameObject* powerOffer = nullptr;
  static inline bool isPowerActive = false;

  void WatchAdToActivatePower();
  void SpendDiamondsToActivatePower();
  void ActivatePower();

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  host::Routine FillPower();
  void SetFill(float amount);
  void SetButton(bool interactable);
};
