/*
 * Keeps the coin price of each shop row in step with the purchases of its stage, and carries out
 * the sale. The panel reprices its rows when it is enabled and on the purchase and evolution
 * events; a press on a row then charges the currentPrice left there. Each row holds its base price
 * in initialPrice, first read from the coin label, and the exact amount due in currentPrice. Once
 * repriced, the coin label shows an abbreviated amount and no longer serves as a source of the
 * price.
 */
#include "economy/pux_buy_prices.h"

#include <cmath>
#include <limits>

#include "core/abbrevation_utility.h"
#include "core/economy_manager.h"
#include "core/extensions.h"
#include "core/game_manager.h"
#include "core/number_text.h"
#include "core/sfx.h"
#include "creatures/pux.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "ui/pop_up_manager.h"

namespace {

std::string TextOf(const host::ui::Text* text) {
  return text ? text->text() : std::string();
}

// Keeps digits, dots and spaces only.
std::string Scrub(const std::string& text) {
  std::string out;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '.' || c == ' ') out += c;
  return out;
}

// Looks at world 0. Answers false when the manager, the world or the area is absent, so missing
// data does not block a sale.
bool AreaFull(int area) {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->gameData.worldData.empty()) return false;
  const auto& areas = gm->gameData.worldData[0].AreaData;
  if (area < 0 || area >= static_cast<int>(areas.size())) return false;
  return static_cast<int>(areas[static_cast<size_t>(area)].StoredPux.size()) >= gm->puxLimitPerArea;
}

}  // namespace

// ---------------------------------------------------------------- row

void BuyPux_Slot::Awake() {
  // Has to happen before UpdatePrices writes to the label: an abbreviated price there would be
  // taken for the base.
  initialPrice = TextOf(priceInCoin);
  currentPrice = initialPrice;
  if (puxName) puxName->SetText(puxPref ? puxPref->puxName : puxPrefName);
  if (coinButton) coinButton->onClick.Add([this] { Buy(0); });
  if (gemButton) gemButton->onClick.Add([this] { Buy(1); });
}

// area counts from 0 and the player's text from 1: area 0 reads "El Área 1".
std::string BuyPux_Slot::AreaFullMessage(int area, int limit) {
  return "El Área " + std::to_string(area + 1) + " ya tiene " + std::to_string(limit) +
         " Puxes. Fusiona dos iguales para hacer sitio, o compra uno de otra área.";
}

void BuyPux_Slot::Buy(int coin) {
  if (AreaFull(puxArea)) {
    // Said, not only sounded: with the sound alone a player with coins to spend does not know why
    // nothing happens, nor that a merge makes room.
    if (PopUpManager::Instance && GameManager::Instance)
      PopUpManager::Instance->ShowSimplePopUp(
          kAreaFullTitle, AreaFullMessage(puxArea, GameManager::Instance->puxLimitPerArea), "OK", "error");
    else
      PlaySFX("error");
    return;
  }
  coinType currency;
  std::string cost;
  if (coin == 1) {
    currency = coinType::Diamond;
    // The diamond price has no separate field: the label's own text is what gets charged, so it
    // must stay a full, unabbreviated number.
    cost = TextOf(priceInDiamonds);
  } else if (coin == 0) {
    currency = coinType::Coin;
    cost = currentPrice;
  } else {
    return;
  }
  // The payment decides: a refused one ends here, before anything is spawned.
  if (!EconomyManager::Instance || !EconomyManager::Instance->BuyItem(currency, cost)) return;
  if (GameManager::Instance) GameManager::Instance->SpawnBoughtPux(0, puxToSpawn);
}

// ---------------------------------------------------------------- panel

uint64_t PuxBuyPrices::PriceFor(int boughtKeyValue, int basePrice) {
  const float n = static_cast<float>(boughtKeyValue);
  // With n = 3 and a base of 100 the factor is 9 and the price 900; n = 0 would make the price 0.
  // The square is taken in float, so it is exact up to n = 4096 and may be rounded beyond. A
  // negative base would become huge in the cast below, which is why UpdatePrices screens it first.
  const uint64_t factor = static_cast<uint64_t>(std::nearbyint(n * n));
  const uint64_t base = static_cast<uint64_t>(static_cast<int64_t>(basePrice));
  // Stops at the largest balance rather than wrapping to a cheap price.
  uint64_t price = 0;
  if (__builtin_mul_overflow(factor, base, &price)) return std::numeric_limits<uint64_t>::max();
  return price;
}

void PuxBuyPrices::Awake() {
  host::PublishInstance(Instance, this);
}

void PuxBuyPrices::OnDestroy() {
  host::RetractInstance(Instance, this);
}

void PuxBuyPrices::OnEnable() {
  _buyedToken = GameManager::OnPuxBuyed.Add([this] { UpdatePrices(); });
  _evolutionToken = GameManager::OnEvolutionReached.Add([this](int e) { EvolutionEvent(e); });
  UpdatePrices();
  // Gives a row that failed the first pass another try, now with the initialPrice that the failed
  // step took from its label.
  Extensions::ExecuteInNextFrame(this, [this] { UpdatePrices(); });
}

void PuxBuyPrices::OnDisable() {
  GameManager::OnPuxBuyed.Remove(_buyedToken);
  GameManager::OnEvolutionReached.Remove(_evolutionToken);
  _buyedToken = _evolutionToken = 0;
}

void PuxBuyPrices::EvolutionEvent(int brbrbr) {
  (void)brbrbr;
  UpdatePrices();
}

void PuxBuyPrices::UpdatePrices() {
  for (size_t i = 0; i < slot.size(); ++i) {
    BuyPux_Slot* row = slot[i];
    if (!row) continue;
    const int n = GameManager::ReadBoughtCount(static_cast<int>(i));
    int base = 0;
    // A negative count or base would wrap round to an enormous price; treat it as a failed step.
    if (!ParseInt32(row->initialPrice, base) || base < 0 || n < 0) {
      // The label itself is left as it stands, so a later read still finds its text, and one
      // failing row does not stop the rest.
      row->initialPrice = Scrub(TextOf(row->priceInCoin));
      row->currentPrice = row->initialPrice;
      host::Log::Error("Failed to update price on slot " + std::to_string(i));
      continue;
    }
    const uint64_t price = PriceFor(n, base);
    row->currentPrice = std::to_string(price);
    if (row->priceInCoin) row->priceInCoin->SetText(AbbrevationUtility::AbbreviateNumber(row->currentPrice));
  }
}
