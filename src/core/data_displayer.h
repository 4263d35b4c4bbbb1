#pragma once
// The currency bar (coins abbreviated, diamonds, tickets, skippers), the two crate bars, and the
// game's interface canvases.
#include <array>
#include <cstdint>
#include <vector>

#include "host/scene.h"

namespace host::ui {
class Text;
class Image;
}  // namespace host::ui
class GameManager;

class DataDisplayer : public host::Component {
 public:
  GameManager* gameManager = nullptr;
  std::array<host::ui::Text*, 4> displayText{};  // [0] coins, [1] diamonds, [2] tickets, [3] skippers
  host::ui::Image* fillbar_powerbox = nullptr;
  host::ui::Image* fillbar_box = nullptr;
  host::GameObject* fullPowerBox = nullptr;
  host::GameObject* fullBox = nullptr;
  std::vector<host::GameObject*> allCanvas;  // [0] and [1] form the gameplay interface

  void UpdateAllCurrencies(uint64_t coin, int diamonds, int tickets, int skippers);
  void UpdatePowerBoxBar(float setToValue, float maximumValue, bool isFull);
  void UpdateBoxBar(float setToValue, float maximumValue, bool isFull);
  void HideAllCanvas();
  void ActivateGameplayCanvas();
};
