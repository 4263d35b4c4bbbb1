#pragma once
// What each stage wears: at most one head and one hand cosmetic, bought once per stage and place and
// then worn, swapped and removed freely. Every Pux model carries one holder per place; a change for a
// stage reaches every holder of that stage at once. Ownership and the worn index live in the save
// record (GameData), so the board and the customization preview agree after a restart.
//
//   CosmeticHolder::UnlockCosmetic(3, CosmeticPlace::Head, 2);        // bought
//   CosmeticHolder::UpdateAllPuxCosmetics(3, CosmeticPlace::Head, 2); // every stage-3 Pux wears it
//   CosmeticHolder::UpdateAllPuxCosmetics(3, CosmeticPlace::Head, std::nullopt);  // removed
#include <functional>
#include <optional>
#include <vector>

#include "host/scene.h"

class Pux;

enum class CosmeticPlace { Head = 0, Hand = 1 };

class CosmeticHolder : public host::Component {
 public:
  // Every holder created and not yet destroyed, active or not.
  static inline std::vector<CosmeticHolder*> holders;

  CosmeticPlace cosmeticPlace = CosmeticPlace::Head;
  std::vector<host::GameObject*> puxCosmetics;  // index = cosmetic index
  Pux* puxScript = nullptr;
  std::optional<int> _currentCosmeticIndex;
  // Sets the items where this model wears them. Run once, just before the first item is shown: the
  // spot is read from the model's picture, and a model that wears nothing never reads it (may be empty).
  std::function<void()> placeItems;

  static void UpdateAllPuxCosmetics(int puxIndex, CosmeticPlace place, std::optional<int> newCosmeticIndex);
  static void UpdateAllPuxCosmetics(const Pux& pux, CosmeticPlace place, std::optional<int> newCosmeticIndex);
  void SetCurrentCosmetic(int puxIndex, CosmeticPlace place, std::optional<int> newCosmeticIndex);
  void UpdateCosmetic(int puxIndex, CosmeticPlace place, std::optional<int> cosmeticIndex);
  void DeActiveCosmetic();

  static void SetHolderVariable(int puxIndex, CosmeticPlace place, std::optional<int> currentCosmeticIndex);
  static void SetHolderVariable(const CosmeticHolder& holder);
  static void UnlockCosmetic(int puxIndex, CosmeticPlace place, int cosmeticIndexToUnlock);
  static bool IsCosmeticUnlocked(int puxIndex, CosmeticPlace place, int currentCosmeticIndex);
  static bool IsCosmeticUnlocked(const Pux& pux, CosmeticPlace place, int currentCosmeticIndex);
  static std::optional<int> GetCurrentPuxCosmetic(int puxIndex, CosmeticPlace place);
  static std::optional<int> GetCurrentPuxCosmetic(const Pux& pux, CosmeticPlace place);

  // The holder's stage (its Pux's), or -1 without one.
  int Stage() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ShowStored();
};

// Markers of the attachment points on a model; no behaviour.
class HeadCosmeticsHolder : public host::Component {};
class HandCosmeticsHolder : public host::Component {};
