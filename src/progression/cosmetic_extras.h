#pragma once
// The small pieces round the cosmetics: the depth offset of an item's parts against the Pux picture,
// the exclusive items shown in place of their placeholders, the design-time sort of the slot rows by
// price, and the stage list for menus.
#include <string>
#include <utility>
#include <vector>

#include "host/math.h"
#include "host/scene.h"

namespace host {
class Texture;
}
class BuyPersonalizationSlot;

// On a cosmetic's attachment object: pushes its direct children in front of or behind the Pux
// picture by their depth in the picture's space, times offsetMultiplier.
class CosmeticsOffsetZ : public host::Component {
 public:
  host::Transform* puxSprite = nullptr;
  float offsetMultiplier = 1.0f;

 protected:
  void Awake() override;

 private:
  std::vector<std::pair<host::Transform*, host::Vector3>> _children;  // with their local positions
};

// Whenever it becomes active, each entry's placeholder is hidden and its item shown.
class ExclusiveItems : public host::Component {
 public:
  struct Entry {
    host::GameObject* item = nullptr;
    host::GameObject* placeholder = nullptr;  // optional
  };
  std::vector<Entry> items;

 protected:
  void OnEnable() override;
};

// Design-time: sorts the slot rows under `parent` by price, cheapest first (adjacent swaps on the
// parsed price), and puts them in that display order. The game never runs it.
class OrderPersonalSlotByPrice {
 public:
  static void Order(host::GameObject* parent);
};

// A stage as menus show it; no logic reads it.
struct DataPuxUI {
  std::string PuxName;
  const host::Texture* sprite = nullptr;
};
struct PuxDataForUI {
  std::vector<DataPuxUI> dataPuxs;
};
