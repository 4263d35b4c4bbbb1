/*
 * Keeps one selected stage index and hands that stage's template to each cosmetic row. The first
 * opening waits for the game to finish loading, then collects the rows and selects a stage; later
 * openings reuse that state and only bring the preview back. A row's button acts on the economy
 * and cosmetic code first, then asks the manager to repopulate the rows so their buttons agree
 * with the new choice. Hue and gold edits go straight to the colour code without touching the
 * rows. The preview's scale is handled apart from this, by a listener on world movement.
 */
#include "progression/customization_manager.h"

#include <algorithm>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/world_camera_position.h"
#include "creatures/pux.h"
#include "creatures/pux_color_and_effects.h"
#include "creatures/pux_dummy_prefs.h"
#include "host/ui/button.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "ui/pop_up_manager.h"

// ---------------------------------------------------------------- BuyPersonalizationSlot

void BuyPersonalizationSlot::OnEnable() {
  ShowCurrencyIcon();
}

void BuyPersonalizationSlot::ShowCurrencyIcon() {
  const bool coin = coinType == ::coinType::Coin;
  if (spriteToUseMoney[0]) spriteToUseMoney[0]->SetActive(coin);
  if (spriteToUseMoney[1]) spriteToUseMoney[1]->SetActive(!coin);
}

void BuyPersonalizationSlot::PopulateWithPux(Pux* pux) {
  // Stored before the null check, so with no template the buy, apply and remove actions return
  // early instead of acting on the previous stage.
  _currentPux = pux;
  if (!pux) return;
  // A worn cosmetic counts as bought without asking for its unlock state.
  if (CosmeticHolder::GetCurrentPuxCosmetic(*pux, cosmeticPlace) == cosmeticIndex)
    UpdateSlotData(true, true);
  else
    UpdateSlotData(false, CosmeticHolder::IsCosmeticUnlocked(*pux, cosmeticPlace, cosmeticIndex));
}

void BuyPersonalizationSlot::UpdateSlotData(bool isEquipped, bool wasBought) {
  // Not bought wins over equipped: (false, false) gives 0, buy; (false, true) gives 1, apply;
  // (true, true) gives 2, remove.
  ShowButton(!wasBought ? 0 : (isEquipped ? 2 : 1));
  ShowCurrencyIcon();
}

void BuyPersonalizationSlot::ShowButton(int buttonIndex) {
  host::ui::Button* buttons[] = {buttonBuy, buttonApply, buttonRemove};
  for (int i = 0; i < 3; ++i)
    if (buttons[i]) buttons[i]->gameObject()->SetActive(i == buttonIndex);
}

void BuyPersonalizationSlot::Buy() {
  if (!_currentPux || !priceText || !EconomyManager::Instance) return;
  if (!EconomyManager::Instance->BuyItem(coinType, priceText->text())) {
    PopUpManager::ShowNotEnoughMoneyPopUp(coinType);
    return;
  }
  // Reached only once the payment has gone through; applying right after puts the cosmetic on
  // without a second press.
  CosmeticHolder::UnlockCosmetic(_currentPux->evolutionIndex, cosmeticPlace, cosmeticIndex);
  ApplyPersonalization();
}

void BuyPersonalizationSlot::ApplyPersonalization() {
  if (!_currentPux) return;
  CosmeticHolder::UpdateAllPuxCosmetics(*_currentPux, cosmeticPlace, cosmeticIndex);
  // Every row is refreshed, not just this one: a place holds one current cosmetic, so the row worn
  // before must go back from remove to apply.
  if (_manager) _manager->UpdateAllSlots();
}

void BuyPersonalizationSlot::RemovePersonalization() {
  if (!_currentPux) return;
  // An empty optional clears the place; the unlock is not touched here.
  CosmeticHolder::UpdateAllPuxCosmetics(*_currentPux, cosmeticPlace, std::nullopt);
  if (_manager) _manager->UpdateAllSlots();
}

// ---------------------------------------------------------------- CustomizationManager

void CustomizationManager::Awake() {
  host::PublishInstance(Instance, this);
}

void CustomizationManager::OnDestroy() {
  host::RetractInstance(Instance, this);
}

void CustomizationManager::OnEnable() {
  host::PublishInstance(Instance, this);
  // A start still waiting for loading from an earlier opening is dropped, so two of them cannot
  // both run the set-up.
  StopRoutine(_startMethod);
  _startMethod = StartRoutine(StartMethod());
}

void CustomizationManager::OnDisable() {
  HidePuxDummyRender();
}

int CustomizationManager::lastPuxIndex() const {
  return GameManager::Instance ? GameManager::Instance->lastEvolutionDiscovered : 0;
}

Pux* CustomizationManager::EditedTemplate() const {
  // The index is -1 until a stage is selected, and the list may be empty; both give null.
  int s = actualEditablePuxEvolution;
  return s >= 0 && s < static_cast<int>(puxTemplates.size()) ? puxTemplates[static_cast<size_t>(s)] : nullptr;
}

host::Routine CustomizationManager::StartMethod() {
  if (isInitialized) {
    // Reopened: the stage kept, its preview shown again.
    ShowPuxDummyRender();
    co_return;
  }
  co_await host::Wait::Until(
      [] { return GameManager::Instance && GameManager::Instance->hasFinishedLoading; });
  personalizationSlots.clear();
  if (customizationSlotParent)
    customizationSlotParent->GetComponentsInChildren<BuyPersonalizationSlot>(personalizationSlots, true);
  for (BuyPersonalizationSlot* slot : personalizationSlots) slot->Init(this);
  // Starting from -1 lets the ordinary forward step land on stage 0 and fill the name, slider and
  // rows. The preview is left out of that step because it is shown once at the end.
  actualEditablePuxEvolution = -1;
  ChangeModifiedPux(true, false);
  UpdateGoldButtons();
  isInitialized = true;
  ShowPuxDummyRender();
  _startMethod = {};
}

void CustomizationManager::ChangeModifiedPux(bool direction) {
  ChangeModifiedPux(direction, true);
}

// The next arrow reaches the last discovered stage itself: that stage is already on the board and is
// as much the player's to dress as the others (stopping one short left it out).
void CustomizationManager::ChangeModifiedPux(bool direction, bool showDummy) {
  // The smaller limit wins: with 5 as the last discovered stage and 4 templates, last is min(5, 3)
  // = 3. With no templates it is -1 and a fresh index stays at -1.
  const int last = std::min(lastPuxIndex(), static_cast<int>(puxTemplates.size()) - 1);
  if (!direction) {
    if (actualEditablePuxEvolution > 0) --actualEditablePuxEvolution;
  } else if (actualEditablePuxEvolution < last) {
    ++actualEditablePuxEvolution;
  }
  // Set without notifying, so loading a stage's saved hue is not taken for an edit by the player.
  if (colorSlider)
    colorSlider->SetValueWithoutNotify(PuxColorAndEffects::GetSavedHue(actualEditablePuxEvolution));
  if (Pux* t = EditedTemplate(); t && puxName) puxName->SetText(t->puxName);
  UpdateAllSlots();
  if (showDummy) ShowPuxDummyRender();
}

void CustomizationManager::SetGoldMode(bool isGold) {
  PuxColorAndEffects::SetGoldSkin(isGold);
  UpdateGoldButtons();
}

void CustomizationManager::SetPuxColor(float sliderValue) {
  PuxColorAndEffects::SetHue(actualEditablePuxEvolution, std::clamp(sliderValue, 0.0f, 1.0f));
}

void CustomizationManager::UpdateGoldButtons() {
  const bool gold = PuxColorAndEffects::GetSavedGold();
  if (goldTurnOff) goldTurnOff->SetActive(gold);
  if (goldTurnOn) goldTurnOn->SetActive(!gold);
}

void CustomizationManager::UpdateAllSlots() {
  Pux* t = EditedTemplate();
  for (BuyPersonalizationSlot* slot : personalizationSlots) slot->PopulateWithPux(t);
}

void CustomizationManager::ShowPuxDummyRender() {
  if (PuxDummyPrefs::Instance) PuxDummyPrefs::Instance->SetActive(actualEditablePuxEvolution);
}

void CustomizationManager::HidePuxDummyRender() {
  if (PuxDummyPrefs::Instance) PuxDummyPrefs::Instance->Disable();
}

// ---------------------------------------------------------------- CustomizationPuxScale

void CustomizationPuxScale::OnEnable() {
  token_ = WorldCameraPosition::OnWorldStartedMoving.Add([this](int, int area) {
    float scale = 0.0f;
    // An area without an entry leaves the current scale as it is.
    if (puxTransform && puxScaleHolder && puxScaleHolder->TryGetValue(area, scale))
      puxTransform->localScale = host::Vector3(scale);
  });
}

void CustomizationPuxScale::OnDisable() {
  // The listener captures this object, so it must not stay registered after disabling.
  WorldCameraPosition::OnWorldStartedMoving.Remove(token_);
}
