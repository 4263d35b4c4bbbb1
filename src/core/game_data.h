#pragma once
// The save record: the board (which Puxes stand in which area of which world, and each world's
// ethereal Pux) and the cosmetics. Written to the save file by SaveSystem, in this field order.
#include <optional>
#include <string>
#include <vector>

namespace host {
class GameObject;
}

// One Pux on the board. The live object is never written to the file.
struct PuxData {
  host::GameObject* puxObject = nullptr;
  int evolutionIndex = 0;
};

// A world's ethereal Pux.
struct EtherealPuxData {
  host::GameObject* puxEtherealObject = nullptr;
  int etherealEvolutionIndex = 0;
  int etherealEvolutionProgress = 0;
};

struct AreaData {
  std::vector<PuxData> StoredPux;  // in the order they were added
};

struct WorldsData {
  std::optional<std::string> worldName;  // never set by the game
  std::vector<::AreaData> AreaData;      // index = area
  std::optional<EtherealPuxData> StoredEtherealPux;
};

// Absent entries and rows are written as null.
using CosmeticIndexes = std::vector<std::optional<int>>;
using CosmeticUnlockTable = std::vector<std::optional<std::vector<bool>>>;

struct GameData {
  static constexpr int kStages = 22;     // GameManager::MAX_PUX_EVOLUTIONS
  static constexpr int kCosmetics = 32;  // GameManager::MAX_COSMETICS

  float cookiePowerDuration = 5.0f;
  float magnetPowerDuration = 5.0f;
  float boxSpawnRate = 6.0f;
  CosmeticIndexes headCosmeticIndexes = CosmeticIndexes(kStages);
  CosmeticIndexes handCosmeticIndexes = CosmeticIndexes(kStages);
  std::vector<WorldsData> worldData;  // index = world
  CosmeticUnlockTable headCosmetickUnlocked = CosmeticUnlockTable(kStages);
  CosmeticUnlockTable handCosmetickUnlocked = CosmeticUnlockTable(kStages);
};
