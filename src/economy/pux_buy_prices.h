#pragma once
// The shop: one row per stage on sale, for coins at a price that grows with the square of the Puxes
// of that stage bought so far, or for a fixed number of diamonds. A full target area refuses the sale.
#include <string>
#include <vector>

#include "host/event.h"
#include "host/scene.h"

namespace host::ui {
class Text;
class Button;
}  // namespace host::ui
class Pux;

class BuyPux_Slot : public host::Component {
 public:
  const Pux* puxPref = nullptr;  // the template of the stage on sale (its name is shown)
  std::string puxPrefName;       // used when there is no template object
  int puxToSpawn = 0;
  int puxArea = 0;
  host::ui::Text* puxName = nullptr;
  host::ui::Text* puxCoinsGenerated = nullptr;
  host::ui::Text* priceInCoin = nullptr;
  host::ui::Text* priceInDiamonds = nullptr;
  std::string initialPrice;
  std::string currentPrice;
  host::ui::Button* coinButton = nullptr;
  host::ui::Button* gemButton = nullptr;

  // 0 coins, 1 diamonds; other values do nothing.
  void Buy(int coin);

 protected:
  void Awake() override;
};

class PuxBuyPrices : public host::Component {
 public:
  static inline PuxBuyPrices* Instance = nullptr;

  std::vector<BuyPux_Slot*> slot;  // slot[i] sells stage i

  void UpdatePrices();
  void EvolutionEvent(int brbrbr);

  // n × n (n = purchases of the stage + 1) times the base price, stopping at the largest balance.
  static uint64_t PriceFor(int boughtKeyValue, int basePrice);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  host::EventToken _buyedToken = 0;
  host::EventToken _evolutionToken = 0;
};
