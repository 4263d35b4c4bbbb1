/*
 * Stores the level of each upgrade, turns levels into values and prices, and runs the shop rows
 * that sell them. The levels live in the settings store under the upgrade's name, with 0 for not
 * bought, and no copy is held here. A purchase goes through BuyUpgrade_Slot::BuyUpgrade, which
 * pays, has the manager save the level and then redraws its row through GetUpgradeData. Saving
 * also raises OnLevelBuyed, by which UpgradeObjectActivator and other listeners follow the change.
 */
#include "economy/upgrade_manager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/abbrevation_utility.h"
#include "core/coin_type.h"
#include "core/economy_manager.h"
#include "core/sfx.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/strings.h"
#include "host/ui/button.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"

namespace {

// In enum order: the value is the index.
constexpr const char* kNames[] = {"Empty",      "boxWaitTime", "coinRecolector",
                                  "cookieTime", "magnetTime",  "specialBoxEvolution"};
// This checks the count, not the order. The names are storage keys, so swapping or renaming
// entries would detach players from the levels they have saved.
static_assert(std::size(kNames) == kUpgradeCount, "one name per Upgrade, in enum order");

void SetText(host::ui::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetInteractable(host::ui::Button* button, bool on) {
  if (button) button->interactable = on;
}

// The unit letter beside a value below the maximum, and at the maximum.
const char* Unit(Upgrade u, bool atMax) {
  if (u == Upgrade::coinRecolector) return atMax ? "h" : "m";
  if (u == Upgrade::specialBoxEvolution) return "e";
  return "s";
}

// What a level gives, as the player reads it. The collector's value is 10 seconds of collected time
// a unit (that is how the collector counts it), so it is shown as the time it really collects, not
// as minutes; the metal crates' ceiling is a stage, and says so. Others: the value and its letter.
std::string IndicatorValue(Upgrade u, float value, bool atMax) {
  if (u == Upgrade::coinRecolector) {
    const long seconds = std::lround(value * 10.0f);
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600 || seconds % 3600 != 0) {
      const long minutes = seconds / 60, rest = seconds % 60;
      return std::to_string(minutes) + " min" + (rest ? " " + std::to_string(rest) + " s" : "");
    }
    return std::to_string(seconds / 3600) + " h";
  }
  if (u == Upgrade::specialBoxEvolution) return "etapa " + host::FloatToString(value);
  return host::FloatToString(value) + Unit(u, atMax);
}

// Null stands for an index outside the list. The pointer leads into the list itself, so it holds
// while the list is not changed.
const std::string* Entry(const std::vector<std::string>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// A value outside the enumeration shares the key "Empty", so a level read or saved for it lands
// there instead of reading past the table.
const char* UpgradeName(Upgrade upgrade) {
  int v = static_cast<int>(upgrade);
  return v >= 0 && v < kUpgradeCount ? kNames[v] : kNames[0];
}

// The match is exact, and "Empty" is accepted as a name. On failure out keeps its former value, so
// the result must be checked before out is used.
bool ParseUpgrade(std::string_view name, Upgrade& out) {
  for (int v = 0; v < kUpgradeCount; ++v)
    if (name == kNames[v]) {
      out = static_cast<Upgrade>(v);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- UpgradeManager

void UpgradeManager::Awake() {
  host::PublishInstance(Instance, this);
}

void UpgradeManager::OnDestroy() {
  host::RetractInstance(Instance, this);
}

int UpgradeManager::GetUpgradeProgress(Upgrade upgradeType) const {
  return host::Prefs::GetInt(UpgradeName(upgradeType), 0);
}

// Takes the level as given, with no check against the maximum.
void UpgradeManager::SaveUpgradeProgress(Upgrade upgradeType, int newProgress) {
  host::Prefs::SetInt(UpgradeName(upgradeType), newProgress);
  // Raised after the store holds the new level, so a listener that reads the level back gets the
  // new one.
  OnLevelBuyed.Invoke(upgradeType, newProgress);
  host::Log::Info(std::string(UpgradeName(upgradeType)) + " " + std::to_string(newProgress));
}

// Raises no OnLevelBuyed, unlike a save: listeners keep the old level until they read the store
// again.
void UpgradeManager::RemoveUpgradeProgress(Upgrade upgradeType) {
  host::Prefs::SetInt(UpgradeName(upgradeType), 0);
}

// Null for Empty and for values outside the enumeration. A new upgrade needs its case here, or its
// value reads as 0 and its row as "OFF".
const FloatUpgradeValueHolder* UpgradeManager::HolderOf(Upgrade upgradeType) const {
  switch (upgradeType) {
    case Upgrade::boxWaitTime:
      return boxSecondsHolder;
    case Upgrade::coinRecolector:
      return recolectorHolder;
    case Upgrade::cookieTime:
      return cookieHolder;
    case Upgrade::magnetTime:
      return magnetHolder;
    case Upgrade::specialBoxEvolution:
      return powerBoxLimiterHolder;
    default:
      return nullptr;
  }
}

float UpgradeManager::GetActualUpgradeInfo(Upgrade upgradeType) const {
  const FloatUpgradeValueHolder* holder = HolderOf(upgradeType);
  int level = GetUpgradeProgress(upgradeType);
  float value = 0.0f;
  // Level 0 gives 0 without asking the holder, even if its table has an entry for that level.
  // GetUpgradeData relies on this to tell an upgrade that is off.
  if (!holder || level == 0 || !holder->TryGetValue(level, value)) return 0.0f;
  return value;
}

// Answers for a level that need not be bought yet, which is how a row previews the next one.
// Unlike GetActualUpgradeInfo it does ask the holder about level 0.
float UpgradeManager::GetSepcificUpgradeInfo(Upgrade upgradeType, int upgradeInt) const {
  const FloatUpgradeValueHolder* holder = HolderOf(upgradeType);
  float value = 0.0f;
  if (holder) holder->TryGetValue(upgradeInt, value);
  host::Log::Info("Returning: " + host::FloatToString(value));
  return value;
}

// Redraws a whole row from the stored level L and the maximum M. An upgrade with no entry in
// maxUpgradeLevel has M = 0, so at level 0 it already takes the "MAX" branch.
void UpgradeManager::GetUpgradeData(Upgrade upgradeType, BuyUpgrade_Slot* slot) {
  if (!slot) return;
  const int u = static_cast<int>(upgradeType);
  const int L = GetUpgradeProgress(upgradeType);
  const int M =
      u >= 0 && u < static_cast<int>(maxUpgradeLevel.size()) ? maxUpgradeLevel[static_cast<size_t>(u)] : 0;
  const float now = GetActualUpgradeInfo(upgradeType);
  float sliderMax = static_cast<float>(M);
  float sliderValue = static_cast<float>(std::min(L, M));
  if (L < M) {
    const UpgradeData* data =
        u < static_cast<int>(upgradeData.size()) ? &upgradeData[static_cast<size_t>(u)] : nullptr;
    // The tables are indexed by the level already bought: at L = 2, entry 2 is the price of level
    // 3. Each list therefore needs M entries, 0 to M - 1.
    const std::string* coin = data ? Entry(data->costInCoins, L) : nullptr;
    const std::string* diamond = data ? Entry(data->costInDiamonds, L) : nullptr;
    if (!coin || !diamond) {
      // The content check refuses such tables; a row without a price cannot be bought.
      host::Log::Error(std::string("upgrade ") + UpgradeName(upgradeType) + " has no price for level " +
                       std::to_string(L + 1));
      SetInteractable(slot->buyButtonCoin, false);
      SetInteractable(slot->buyButtonDiamond, false);
      slot->actualPriceInCoin.clear();
      slot->actualPriceInDiamond.clear();
    } else {
      // Switched on again explicitly, because an earlier pass over the same row may have switched
      // the buttons off.
      SetInteractable(slot->buyButtonCoin, true);
      SetInteractable(slot->buyButtonDiamond, true);
      SetText(slot->priceInCoin, AbbrevationUtility::AbbreviateNumber(*coin));
      SetText(slot->priceInDiamond, AbbrevationUtility::AbbreviateNumber(*diamond));
      // The label gets the abbreviated text and this field the exact one; BuyUpgrade charges the
      // field.
      slot->actualPriceInCoin = *coin;
      slot->actualPriceInDiamond = *diamond;
    }
    sliderValue = static_cast<float>(L);
    // Zero means level 0, or a level for which no value was found; either way there is no present
    // value to set against the next.
    if (now == 0.0f) {
      SetText(slot->upgradeIndicator, "OFF");
    } else {
      const float next = GetSepcificUpgradeInfo(upgradeType, L + 1);
      SetText(slot->upgradeIndicator,
              IndicatorValue(upgradeType, now, false) + " - " + IndicatorValue(upgradeType, next, false));
    }
  } else {
    // The actualPrice strings keep the last price sold, so the disabled buttons are what ends the
    // sale. A PriceTag that is given such a button stops dimming and timing as well.
    SetInteractable(slot->buyButtonCoin, false);
    SetInteractable(slot->buyButtonDiamond, false);
    SetText(slot->priceInCoin, "MAX");
    SetText(slot->priceInDiamond, "MAX");
    sliderValue = sliderMax;
    SetText(slot->upgradeIndicator, "MAX: " + IndicatorValue(upgradeType, now, true));
  }
  if (slot->upgradeSlider) {
    slot->upgradeSlider->maxValue = sliderMax;
    slot->upgradeSlider->SetValueWithoutNotify(sliderValue);
  }
  SetText(slot->sliderValue, host::FloatToString(sliderValue) + "/" + host::FloatToString(sliderMax));
}

// ---------------------------------------------------------------- BuyUpgrade_Slot

void BuyUpgrade_Slot::Awake() {
  if (buyButtonCoin) buyButtonCoin->onClick.Add([this] { BuyUpgrade(0); });
  if (buyButtonDiamond) buyButtonDiamond->onClick.Add([this] { BuyUpgrade(1); });
}

// Redrawn on each enabling, since the level may have changed while the row was hidden. Without a
// manager the row keeps its present texts.
void BuyUpgrade_Slot::OnEnable() {
  if (UpgradeManager::Instance) UpgradeManager::Instance->GetUpgradeData(upgradeType, this);
}

// 0 pays in coins and 1 in diamonds. Both managers are looked up before the payment, so nothing is
// charged when the level could not be saved.
void BuyUpgrade_Slot::BuyUpgrade(int coin) {
  if (coin != 0 && coin != 1) return;
  UpgradeManager* manager = UpgradeManager::Instance;
  EconomyManager* economy = EconomyManager::Instance;
  if (!manager || !economy) return;
  const coinType currency = coin == 0 ? coinType::Coin : coinType::Diamond;
  // A reference to the row's own string, which GetUpgradeData overwrites below: after that call it
  // names the price of the next level, not the one paid.
  const std::string& price = coin == 0 ? actualPriceInCoin : actualPriceInDiamond;
  if (!economy->BuyItem(currency, price)) return;
  const int level = manager->GetUpgradeProgress(upgradeType);
  // Must come before the redraw, which reads the level back from the store; the other way round
  // the row would still offer the level just bought.
  manager->SaveUpgradeProgress(upgradeType, level + 1);
  manager->GetUpgradeData(upgradeType, this);
  PlaySFX("buy");
  if (upgradeBuyedEvent) upgradeBuyedEvent();
}

// ---------------------------------------------------------------- UpgradeObjectActivator

void UpgradeObjectActivator::Start() {
  // Covers levels bought in earlier runs, for which no event comes; the listener added in OnEnable
  // covers those bought from then on.
  Show(UpgradeManager::LevelOf(upgradeToListen));
}

void UpgradeObjectActivator::OnEnable() {
  _token = UpgradeManager::OnLevelBuyed.Add([this](Upgrade u, int level) {
    if (u == upgradeToListen) Show(level);
  });
}

void UpgradeObjectActivator::OnDisable() {
  UpgradeManager::OnLevelBuyed.Remove(_token);
  _token = 0;
}

// Works both ways: a level below unlockAtLimit hides the object, and one equal to it already shows
// it. If the object were the one carrying this component, hiding it would run OnDisable and drop
// the listener that could show it again.
void UpgradeObjectActivator::Show(int level) {
  if (objectToActivate) objectToActivate->SetActive(level >= unlockAtLimit);
}
