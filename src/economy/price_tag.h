#pragma once
// What a price button tells at a glance: dimmed while the player cannot pay it, and, for a coin
// price, how long until the present income pays it ("en 2 min"). The button stays pressable: a
// press still answers with the not-enough box.
//
//   tag->currency = coinType::Coin; tag->price = &slot->currentPrice; tag->dimmed = {image, label};
#include <string>
#include <vector>

#include "core/coin_type.h"
#include "host/math.h"
#include "host/scene.h"

namespace host::ui {
class Graphic;
class Selectable;
class Text;
}  // namespace host::ui

class PriceTag : public host::Component {
 public:
  coinType currency = coinType::Coin;
  const std::string* price = nullptr;  // whole number in decimal; anything else ("MAX") is never dimmed
  // A button that does not take presses (an upgrade at its last level) is neither dimmed nor timed.
  const host::ui::Selectable* button = nullptr;
  std::vector<host::ui::Graphic*> dimmed;
  host::ui::Text* waitText = nullptr;  // may be null

  // "en 45 s", "en 2 min", "en 3 h"; empty when it will not be paid at that income.
  static std::string WaitText(double missing, double perSecond);
  bool affordable() const { return affordable_; }
  void Refresh();

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<host::Color> colours_;  // of the dimmed graphics as built
  bool affordable_ = true;
  float nextRefresh_ = 0.0f;
};
