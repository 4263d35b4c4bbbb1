#pragma once
// The upgrade levels (kept in the settings store), their prices and the value holders; one row of the
// upgrade panel; and an object shown once an upgrade reaches a level.
#include <functional>
#include <string>
#include <vector>

#include "economy/upgrade.h"
#include "host/event.h"
#include "host/scene.h"

namespace host::ui {
class Text;
class Image;
class Slider;
class Button;
}  // namespace host::ui
class BuyUpgrade_Slot;

struct UpgradeData {
  std::string upgradeName;
  // Entry L is the price of going from level L to L + 1 (whole numbers in decimal).
  std::vector<std::string> costInCoins;
  std::vector<std::string> costInDiamonds;
};

class UpgradeManager : public host::Component {
 public:
  static inline UpgradeManager* Instance = nullptr;
  // (upgrade, new level).
  static inline host::Event<Upgrade, int> OnLevelBuyed;

  std::vector<int> maxUpgradeLevel;      // index = Upgrade value
  std::vector<UpgradeData> upgradeData;  // index = Upgrade value (entry 0 belongs to Empty)
  const FloatUpgradeValueHolder* boxSecondsHolder = nullptr;
  const FloatUpgradeValueHolder* recolectorHolder = nullptr;
  const FloatUpgradeValueHolder* cookieHolder = nullptr;
  const FloatUpgradeValueHolder* magnetHolder = nullptr;
  const FloatUpgradeValueHolder* powerBoxLimiterHolder = nullptr;

  int GetUpgradeProgress(Upgrade upgradeType) const;
  void SaveUpgradeProgress(Upgrade upgradeType, int newProgress);
  void RemoveUpgradeProgress(Upgrade upgradeType);
  float GetActualUpgradeInfo(Upgrade upgradeType) const;
  float GetSepcificUpgradeInfo(Upgrade upgradeType, int upgradeInt) const;
  void GetUpgradeData(Upgrade upgradeType, BuyUpgrade_Slot* slot);

  // The level with no manager in the scene: 0, the feature is off.
  static int LevelOf(Upgrade upgradeType) { return Instance ? Instance->GetUpgradeProgress(upgradeType) : 0; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  const FloatUpgradeValueHolder* HolderOf(Upgrade upgradeType) const;
};

class BuyUpgrade_Slot : public host::Component {
 public:
  std::function<void()> upgradeBuyedEvent;
  Upgrade upgradeType = Upgrade::Empty;
  host::ui::Text* upgradeName = nullptr;
  host::ui::Text* upgradeIndicator = nullptr;
  host::ui::Text* upgradeDescription = nullptr;
  host::ui::Text* priceInCoin = nullptr;
  host::ui::Text* priceInDiamond = nullptr;
  std::string actualPriceInCoin;
  std::string actualPriceInDiamond;
  host::ui::Text* sliderValue = nullptr;
  host::ui::Image* upgradeImage = nullptr;
  host::ui::Slider* upgradeSlider = nullptr;
  host::ui::Button* buyButtonCoin = nullptr;
  host::ui::Button* buyButtonDiamond = nullptr;

  // 0 coins, 1 diamonds; other values do nothing.
  void BuyUpgrade(int coin);

 protected:
  void Awake() override;
  void OnEnable() override;
};

class UpgradeObjectActivator : public host::Component {
 public:
  Upgrade upgradeToListen = Upgrade::Empty;
  int unlockAtLimit = 1;
  host::GameObject* objectToActivate = nullptr;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(int level);
  host::EventToken _token = 0;
};
