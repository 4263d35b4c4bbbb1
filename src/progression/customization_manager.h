#pragma once
// The customization window: one stage at a time (arrows step through the stages discovered so far),
// its name, a hue slider, the gold look on/off for all Puxes, and one row per cosmetic that buys,
// wears or removes it for the stage. The preview model of the stage shows the result at once.
#include <array>
#include <string>
#include <vector>

#include "core/coin_type.h"
#include "economy/upgrade_value_holder.h"
#include "host/event.h"
#include "host/math.h"
#include "host/routine.h"
#include "host/scene.h"
#include "progression/cosmetic_holder.h"

namespace host::ui {
class Text;
class Button;
class Slider;
}  // namespace host::ui
class Pux;
class CustomizationManager;

// One row of the window: a cosmetic's name, price and currency, and its buy / apply / remove buttons.
class BuyPersonalizationSlot : public host::Component {
 public:
  host::ui::Text* hatName = nullptr;
  host::ui::Text* priceText = nullptr;  // the whole-number price; also the amount charged
  ::coinType coinType = ::coinType::Coin;
  std::array<host::GameObject*, 2> spriteToUseMoney{};  // coin icon, diamond icon
  host::ui::Button* buttonBuy = nullptr;
  host::ui::Button* buttonApply = nullptr;
  host::ui::Button* buttonRemove = nullptr;
  int cosmeticIndex = 0;
  CosmeticPlace cosmeticPlace = CosmeticPlace::Head;
  Pux* _currentPux = nullptr;
  CustomizationManager* _manager = nullptr;

  void Init(CustomizationManager* customizationManager) { _manager = customizationManager; }
  void PopulateWithPux(Pux* pux);
  void Buy();
  void ApplyPersonalization();
  void RemovePersonalization();
  void UpdateSlotData(bool isEquipped, bool wasBought);
  void ShowButton(int buttonIndex);

 protected:
  void OnEnable() override;

 private:
  void ShowCurrencyIcon();
};

class CustomizationManager : public host::Component {
 public:
  static inline CustomizationManager* Instance = nullptr;

  host::ui::Text* puxName = nullptr;
  host::GameObject* customizationSlotParent = nullptr;
  std::vector<BuyPersonalizationSlot*> personalizationSlots;
  int actualEditablePuxEvolution = 0;
  std::vector<Pux*> puxTemplates;  // index = stage
  host::GameObject* goldTurnOff = nullptr;
  host::GameObject* goldTurnOn = nullptr;
  host::ui::Slider* colorSlider = nullptr;
  bool isInitialized = false;

  // lastEvolutionDiscovered of the game manager (0 without one).
  int lastPuxIndex() const;

  void ChangeModifiedPux(bool direction);
  void ChangeModifiedPux(bool direction, bool showDummy);
  void SetGoldMode(bool isGold);
  void SetPuxColor(float sliderValue);
  void UpdateGoldButtons();
  void UpdateAllSlots();
  void ShowPuxDummyRender();
  void HidePuxDummyRender();

  host::Routine StartMethod();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Pux* EditedTemplate() const;
  host::RoutineHandle _startMethod;
};

// The preview model's size follows the area watched, so each area's stages fit the window.
class CustomizationPuxScale : public host::Component {
 public:
  host::Transform* puxTransform = nullptr;
  const FloatUpgradeValueHolder* puxScaleHolder = nullptr;  // by area

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::EventToken token_ = 0;
};
