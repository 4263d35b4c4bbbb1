#pragma once
// All spending and granting of currency: the affordability check (with the not-enough prompt), the
// payment with its sound, and grants. Amounts are decimal text.
#include <string>

#include "core/coin_type.h"
#include "host/event.h"
#include "host/scene.h"

class EconomyManager : public host::Component {
 public:
  static inline EconomyManager* Instance = nullptr;
  // A check that refused (skippers aside), with the currency: the pop-up manager shows its prompt.
  static inline host::Event<coinType> OnNotEnoughCurrency;

  // A cost that is not a decimal number cannot be paid (logged).
  bool CanBuyItem(coinType coinType, const std::string& Cost);
  bool BuyItem(coinType coinType, const std::string& Cost);
  void GiveMoneyQuantity(coinType coinType, const std::string& quantity);
  int GetCurrentTickets() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
