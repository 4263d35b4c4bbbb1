/*
 * Runs the codes window from typed text to reward. Update keeps the field within its limit, Ok
 * normalizes and looks up the code, RedeemCode asks for confirmation, and ShowAdToRedeem grants
 * the quantity once the ad's reward arrives. The steps share the list held by RequestCodes and a
 * stored "redeemed" key per code, and they pass the code text along rather than a pointer into the
 * list.
 */
#include "online/pux_code_ask.h"

#include <charconv>

#include "ads/ads_management.h"
#include "core/economy_manager.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/ui/button.h"
#include "host/ui/text_field.h"
#include "online/request_codes.h"
#include "ui/pop_up_manager.h"

namespace {

void SimplePopUp(const std::string& title, const std::string& text, const std::string& sfx) {
  if (PopUpManager::Instance) PopUpManager::Instance->ShowSimplePopUp(title, text, "OK", sfx);
}

// The listed quantity as a whole number in decimal; false (logged) for anything else, so a bad list
// line grants nothing rather than a wrong amount.
bool Quantity(const CodeData& codeInfo, std::string& out) {
  // Going through a number also gives the text one form: "0050" comes out as "50", while "50x",
  // "12.5" and values beyond long long are refused.
  long long n = 0;
  const std::string& d = codeInfo.data;
  auto [ptr, ec] = std::from_chars(d.data(), d.data() + d.size(), n);
  if (ec != std::errc() || ptr != d.data() + d.size() || d.empty()) {
    host::Log::Error("Code " + codeInfo.code + ": the quantity '" + d.substr(0, 20) +
                     "' is not a whole number");
    return false;
  }
  out = std::to_string(n);
  return true;
}

// Quantity runs first, so a bad quantity is logged even when there is no economy manager.
void Grant(const CodeData& codeInfo, coinType type) {
  std::string quantity;
  if (Quantity(codeInfo, quantity) && EconomyManager::Instance)
    EconomyManager::Instance->GiveMoneyQuantity(type, quantity);
}

}  // namespace

void PuxCodeAsk::OpenCodesMenu() {
  if (!RequestCodes::instance || !RequestCodes::instance->initialized) {
    PopUpManager::ShowNotInternetPopUp();
    return;
  }
  if (puxCodePanel) puxCodePanel->SetActive(true);
  if (okButton) {
    // Cleared before adding, because the window can be opened many times and each opening would
    // otherwise leave one more handler, running Ok several times per press.
    okButton->onClick.Clear();
    okButton->onClick.Add([this] { Ok(); });
  }
}

void PuxCodeAsk::Update() {
  if (!puxCodePanel || !puxCodePanel->activeInHierarchy() || !inputField) return;
  // The limit applies to the raw text, so leading spaces use up some of the 15 characters. Spaces
  // alone also enable the button, since they are trimmed later, in Ok.
  std::string cut = CutCodeInput(inputField->text());
  // Writes back only on a change, so the field is not set again in each frame.
  if (cut != inputField->text()) inputField->SetText(cut);
  if (okButton) okButton->interactable = !cut.empty();
}

void PuxCodeAsk::Ok() {
  std::string code = NormalizeCode(inputField ? inputField->text() : std::string());
  CodeData found;
  if (!RequestCodes::instance || !RequestCodes::instance->RequestValue(code, found)) {
    SimplePopUp("CODIGO INVALIDO!", "El codigo " + code + " no es válido!", "error");
    return;
  }
  // The window stays open when the code was already used, so the player can type another.
  if (RedeemCode(code) && puxCodePanel) puxCodePanel->SetActive(false);
}

// Looks the code up itself instead of relying on Ok, as it is public and can be called directly.
// True means that the code may be redeemed, not that anything has been granted yet.
bool PuxCodeAsk::RedeemCode(const std::string& code) {
  CodeData found;
  if (!RequestCodes::instance || !RequestCodes::instance->RequestValue(code, found)) return false;
  if (host::Prefs::HasKey("redeemed" + found.code)) {
    SimplePopUp("CODIGO INVALIDO!", "El codigo " + code + " ya ha sido utilizado!", "error");
    return false;
  }
  if (PopUpManager::Instance)
    PopUpManager::Instance->ShowPopUp(
        "CODIGO ENCONTRADO!", "Canjea " + found.GetRewardString() + " ahora!", "CANJEAR!", "newevolutionshow",
        [this, code] { ShowAdToRedeem(code); }, [] {}, true, true);
  return true;
}

// The callback copies the code, since the caller's string may be gone when the ad ends, and holds
// this, so the component must still exist by then. List and key are checked again because both
// were last read before the ad.
void PuxCodeAsk::ShowAdToRedeem(const std::string& code) {
  AdsManagement::ShowRewardedAd(
      [this, code] {
        CodeData found;
        if (!RequestCodes::instance || !RequestCodes::instance->RequestValue(code, found)) return;
        // A second reward for a code already paid (a double press that raced the ad) grants nothing.
        if (host::Prefs::HasKey("redeemed" + found.code)) return;
        switch (found.type) {
          case CodeType::money:
            MoneyRedeem(found);
            break;
          case CodeType::tickets:
            TicketsRedeem(found);
            break;
          case CodeType::skippers:
            SkippersRedeem(found);
            break;
          case CodeType::skin:
            break;
        }
        // The key that RedeemCode and the check above look for; set after the grant, it makes a
        // later callback for the same code return early.
        host::Prefs::SetInt("redeemed" + found.code, 1);
        SimplePopUp("CANJEADO!", "Codigo canjeado con exito!", "newevolutionshow");
        if (puxCodePanel) puxCodePanel->SetActive(false);
      },
      [] {});
}

void PuxCodeAsk::MoneyRedeem(const CodeData& codeInfo) {
  Grant(codeInfo, coinType::Diamond);
}
void PuxCodeAsk::TicketsRedeem(const CodeData& codeInfo) {
  Grant(codeInfo, coinType::Ticket);
}
void PuxCodeAsk::SkippersRedeem(const CodeData& codeInfo) {
  Grant(codeInfo, coinType::Skipper);
}
