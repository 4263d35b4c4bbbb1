/*
 * Checks, charges and grants currencies against the balances that GameManager holds. BuyItem
 * always goes through CanBuyItem and pays only when it agrees, so a refused purchase raises the
 * same prompt as a plain check. Without a GameManager the five currencies cannot pay for anything,
 * and grants are dropped silently.
 */
#include "core/economy_manager.h"

#include "core/game_manager.h"
#include "core/number_text.h"
#include "core/sfx.h"
#include "host/log.h"

// Calls into features that are not in the game yet are marked "SEAM(<feature>)".

void EconomyManager::Awake() {
  host::PublishInstance(Instance, this);
}

void EconomyManager::OnDestroy() {
  host::RetractInstance(Instance, this);
}

bool EconomyManager::CanBuyItem(coinType coinType, const std::string& Cost) {
  GameManager* gm = GameManager::Instance;
  bool answer = false;
  switch (coinType) {
    case coinType::Coin: {
      uint64_t cost = 0;
      // A malformed cost returns at once, so it is logged without raising the not-enough prompt.
      if (!ParseUInt64(Cost, cost)) {
        host::Log::Error("CanBuyItem: the cost \"" + Cost + "\" is not a number");
        return false;
      }
      answer = gm && gm->Coins() >= cost;
      break;
    }
    case coinType::Diamond:
    case coinType::Ticket:
    case coinType::Cookie:
    case coinType::Skipper: {
      int cost = 0;
      // A negative cost must be refused, because any balance of 0 or more would cover it and
      // BuyItem would put a second minus sign in front.
      if (!ParseInt32(Cost, cost) || cost < 0) {
        host::Log::Error("CanBuyItem: the cost \"" + Cost + "\" is not a 32-bit number of 0 or more");
        return false;
      }
      int held = !gm                             ? 0
                 : coinType == coinType::Diamond ? gm->Diamonds()
                 : coinType == coinType::Ticket  ? gm->Tickets()
                 : coinType == coinType::Cookie  ? gm->Cookies()
                                                 : gm->Skippers();
      answer = gm && held >= cost;
      break;
    }
    default: {
      int64_t cost = 0;
      // A value outside the enumeration has no balance to compare, so only a cost of zero or less
      // passes.
      answer = ParseInt64(Cost, cost) && cost <= 0;
      break;
    }
  }
  if (!answer && coinType != coinType::Skipper) {
    OnNotEnoughCurrency.Invoke(coinType);
  }
  return answer;
}

bool EconomyManager::BuyItem(coinType coinType, const std::string& Cost) {
  bool ok = CanBuyItem(coinType, Cost);
  if (ok) {
    PlaySFX("buy");
    std::string_view digits(Cost);
    // A leading '+' is dropped before the minus goes on: "+50" is charged as "-50", not "-+50".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (GameManager::Instance) GameManager::Instance->AddGameCurrency(coinType, "-" + std::string(digits));
  }
  return ok;
}

void EconomyManager::GiveMoneyQuantity(coinType coinType, const std::string& quantity) {
  if (GameManager::Instance) GameManager::Instance->AddGameCurrency(coinType, quantity);
}

int EconomyManager::GetCurrentTickets() const {
  return GameManager::Instance ? GameManager::Instance->Tickets() : 0;
}
