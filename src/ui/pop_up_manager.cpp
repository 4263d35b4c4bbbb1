/*
 * Fills one shared box and shows it, each call overwriting the texts and click handlers it uses.
 * The currency event of EconomyManager leads to ShowNotEnoughMoneyPopUp, which chooses by currency
 * between a plain box, a way into the cookie store and the offer of a rewarded ad. The static
 * entry points go through Instance and do nothing without one.
 */
#include "ui/pop_up_manager.h"

#include "ads/ads_management.h"
#include "core/economy_manager.h"
#include "core/sfx.h"
#include "host/strings.h"
#include "host/ui/button.h"
#include "host/ui/text.h"

void PopUpManager::Awake() {
  host::PublishInstance(Instance, this);
  notEnoughToken_ = EconomyManager::OnNotEnoughCurrency.Add([this](coinType c) {
    // Only the published instance answers, so a second manager that also listens does not open the
    // box again for the same event.
    if (Instance == this) ShowNotEnoughMoneyPopUp(c);
  });
}

void PopUpManager::OnDestroy() {
  // The listener captures this, so it must not outlive the object.
  EconomyManager::OnNotEnoughCurrency.Remove(notEnoughToken_);
  host::RetractInstance(Instance, this);
}

void PopUpManager::ClosePopUp() {
  if (popUp) popUp->SetActive(false);
}

bool PopUpManager::isOpen() const {
  return popUp && popUp->activeSelf();
}

void PopUpManager::ShowPopUp(const std::string& titleText, const std::string& desc,
                             const std::string& caption, const std::string& sfxName,
                             std::function<void()> buttonAction, std::function<void()> closeButtonAction,
                             bool okButtonIsAd, bool closeButtonActive) {
  PlaySFX(sfxName);
  if (title) title->SetText(titleText);
  if (message) message->SetText(desc);
  for (host::ui::Text* t : buttonText)
    if (t) t->SetText(caption);
  // With okButtonIsAd true, button[1] is filled and shown and button[0] is hidden; with false it
  // is the other way round.
  host::ui::Button* chosen = button[okButtonIsAd ? 1 : 0];
  host::ui::Button* other = button[okButtonIsAd ? 0 : 1];
  if (chosen) {
    // Without the clearing, one press would also run the action of the box shown before.
    chosen->onClick.Clear();
    chosen->onClick.Add([buttonAction] {
      if (buttonAction) buttonAction();
    });
    chosen->gameObject()->SetActive(true);
  }
  if (other) other->gameObject()->SetActive(false);
  if (closeButton) {
    closeButton->gameObject()->SetActive(closeButtonActive);
    if (closeButtonActive) {
      closeButton->onClick.Clear();
      closeButton->onClick.Add([closeButtonAction] {
        if (closeButtonAction) closeButtonAction();
      });
      // The close button closes the box by itself, whatever the caller's action is, even a null
      // one; the main button does not.
      closeButton->onClick.Add([this] { ClosePopUp(); });
    }
  }
  if (popUp) popUp->SetActive(true);
}

void PopUpManager::ShowSimplePopUp(const std::string& titleText, const std::string& desc,
                                   const std::string& caption, const std::string& sfxName) {
  ShowPopUp(
      titleText, desc, caption, sfxName, [this] { ClosePopUp(); }, nullptr, false, false);
}

// Gives the singular. The "not enough" box appends "S" for its title, so Coin becomes "MONEDAS".
std::string PopUpManager::CurrencyWord(coinType type) {
  switch (type) {
    case coinType::Coin:
      return "MONEDA";
    case coinType::Diamond:
      return "DIAMANTE";
    case coinType::Ticket:
      return "TICKET";
    case coinType::Cookie:
      return "GALLETA";
    case coinType::Skipper:
      return "SKIPPER";
  }
  return "CURRENCY";
}

int PopUpManager::RewardedAmount(coinType type) {
  switch (type) {
    case coinType::Coin:
      return 100;
    case coinType::Diamond:
      return 1;
    case coinType::Ticket:
      return 1;
    case coinType::Cookie:
      return 2;
    case coinType::Skipper:
      return 1;
  }
  return 0;
}

void PopUpManager::ShowNotEnoughMoneyPopUp(coinType rewardType) {
  PopUpManager* self = Instance;
  if (!self) return;
  const std::string word = CurrencyWord(rewardType);
  const int amount = RewardedAmount(rewardType);
  const std::string titleText = host::Format("{0} INSUFICIENTES!", {word + "S"});
  std::string desc = host::Format("No tienes suficientes {0}!", {word + "S"});
  if (rewardType == coinType::Coin) {
    self->ShowPopUp(
        titleText, desc, "OK", "error", [self] { self->ClosePopUp(); }, nullptr, false, false);
    return;
  }
  if (rewardType == coinType::Cookie) {
    self->ShowPopUp(
        titleText, desc, "OK", "error",
        [self] {
          if (self->cookieStore) self->cookieStore->SetActive(true);
          self->ClosePopUp();
        },
        nullptr, false, false);
    return;
  }
  // Two or more takes the plural: Diamond grants 1, so the question ends in "1 DIAMANTE?".
  const std::string amountWord = word + (amount >= 2 ? "S" : "");
  desc += " Quieres ganar " + std::to_string(amount) + host::Format(" {0}?", {amountWord});
  // Holds copies of the values and no pointer to the manager, because it runs later, from the ad's
  // callback; both instances are looked up again at that moment.
  auto reward = [rewardType, amount, amountWord] {
    if (EconomyManager::Instance)
      EconomyManager::Instance->GiveMoneyQuantity(rewardType, std::to_string(amount));
    if (Instance)
      Instance->ShowSimplePopUp("FELICIDADES!",
                                host::Format("Ganaste {0} {1}", {std::to_string(amount), amountWord}) + "!",
                                "OK", "newevolutionshow");
  };
  // The main button asks for the ad without closing the box. A granted reward then replaces the
  // content with the congratulations, while the close button leaves without an ad.
  self->ShowPopUp(
      titleText, desc, "VER ANUNCIO", "error", [reward] { AdsManagement::ShowRewardedAd(reward, [] {}); },
      nullptr, true, true);
}

void PopUpManager::ShowNotInternetPopUp() {
  if (Instance) Instance->ShowSimplePopUp("ERROR!", "No tienes conexión a internet!", "OK", "error");
}
