#include "progression/cosmetic_holder.h"

#include <algorithm>
#include <utility>

#include "core/game_manager.h"
#include "creatures/pux.h"

namespace {

GameData* Data() {
  return GameManager::Instance ? &GameManager::Instance->gameData : nullptr;
}

CosmeticIndexes* WornOf(GameData& d, CosmeticPlace place) {
  return place == CosmeticPlace::Head ? &d.headCosmeticIndexes : &d.handCosmeticIndexes;
}
CosmeticUnlockTable* UnlockedOf(GameData& d, CosmeticPlace place) {
  return place == CosmeticPlace::Head ? &d.headCosmetickUnlocked : &d.handCosmetickUnlocked;
}

bool StageInRange(int puxIndex, size_t size) {
  return puxIndex >= 0 && static_cast<size_t>(puxIndex) < size;
}

void Save() {
  if (GameManager::Instance) GameManager::Instance->SaveGameData();
}

}  // namespace

void CosmeticHolder::Awake() {
  holders.push_back(this);
  ShowStored();
}

void CosmeticHolder::OnEnable() {
  ShowStored();
}

void CosmeticHolder::OnDestroy() {
  std::erase(holders, this);
}

void CosmeticHolder::ShowStored() {
  int stage = Stage();
  if (stage < 0) return;
  std::optional<int> stored = GetCurrentPuxCosmetic(stage, cosmeticPlace);
  // A stored index this model has no object for shows nothing (a save from a larger set).
  if (stored && (*stored < 0 || *stored >= static_cast<int>(puxCosmetics.size()))) stored.reset();
  for (host::GameObject* c : puxCosmetics)
    if (c) c->SetActive(false);
  _currentCosmeticIndex = stored;
  UpdateCosmetic(stage, cosmeticPlace, stored);
}

int CosmeticHolder::Stage() const {
  return puxScript ? puxScript->evolutionIndex : -1;
}

void CosmeticHolder::UpdateAllPuxCosmetics(int puxIndex, CosmeticPlace place,
                                           std::optional<int> newCosmeticIndex) {
  bool matched = false;
  for (CosmeticHolder* h : holders) {
    if (h->cosmeticPlace != place || h->Stage() != puxIndex) continue;
    matched = true;
    h->SetCurrentCosmetic(puxIndex, place, newCosmeticIndex);
    SetHolderVariable(*h);
  }
  if (!matched) {
    if (newCosmeticIndex && !IsCosmeticUnlocked(puxIndex, place, *newCosmeticIndex)) return;
    SetHolderVariable(puxIndex, place, newCosmeticIndex);
  }
  Save();
}

void CosmeticHolder::UpdateAllPuxCosmetics(const Pux& pux, CosmeticPlace place,
                                           std::optional<int> newCosmeticIndex) {
  UpdateAllPuxCosmetics(pux.evolutionIndex, place, newCosmeticIndex);
}

void CosmeticHolder::SetCurrentCosmetic(int puxIndex, CosmeticPlace place,
                                        std::optional<int> newCosmeticIndex) {
  if (!newCosmeticIndex) {
    UpdateCosmetic(puxIndex, place, std::nullopt);
    return;
  }
  int i = *newCosmeticIndex;
  if (i >= 0 && i < static_cast<int>(puxCosmetics.size()) && IsCosmeticUnlocked(puxIndex, place, i))
    UpdateCosmetic(puxIndex, place, i);
}

void CosmeticHolder::UpdateCosmetic(int, CosmeticPlace, std::optional<int> cosmeticIndex) {
  if (!cosmeticIndex) {
    DeActiveCosmetic();
    return;
  }
  auto objectAt = [this](int i) -> host::GameObject* {
    return i >= 0 && i < static_cast<int>(puxCosmetics.size()) ? puxCosmetics[static_cast<size_t>(i)]
                                                               : nullptr;
  };
  if (_currentCosmeticIndex)
    if (host::GameObject* old = objectAt(*_currentCosmeticIndex)) old->SetActive(false);
  if (host::GameObject* shown = objectAt(*cosmeticIndex)) {
    if (placeItems) std::exchange(placeItems, nullptr)();
    shown->SetActive(true);
  }
  _currentCosmeticIndex = cosmeticIndex;
}

void CosmeticHolder::DeActiveCosmetic() {
  if (_currentCosmeticIndex) {
    int i = *_currentCosmeticIndex;
    if (i >= 0 && i < static_cast<int>(puxCosmetics.size()) && puxCosmetics[static_cast<size_t>(i)])
      puxCosmetics[static_cast<size_t>(i)]->SetActive(false);
  }
  _currentCosmeticIndex.reset();
}

void CosmeticHolder::SetHolderVariable(int puxIndex, CosmeticPlace place,
                                       std::optional<int> currentCosmeticIndex) {
  GameData* d = Data();
  if (!d) return;
  CosmeticIndexes& worn = *WornOf(*d, place);
  if (StageInRange(puxIndex, worn.size())) worn[static_cast<size_t>(puxIndex)] = currentCosmeticIndex;
}

void CosmeticHolder::SetHolderVariable(const CosmeticHolder& holder) {
  SetHolderVariable(holder.Stage(), holder.cosmeticPlace, holder._currentCosmeticIndex);
}

void CosmeticHolder::UnlockCosmetic(int puxIndex, CosmeticPlace place, int cosmeticIndexToUnlock) {
  GameData* d = Data();
  if (!d || cosmeticIndexToUnlock < 0) return;
  CosmeticUnlockTable& table = *UnlockedOf(*d, place);
  if (!StageInRange(puxIndex, table.size()) || !table[static_cast<size_t>(puxIndex)]) return;
  std::vector<bool>& flags = *table[static_cast<size_t>(puxIndex)];
  if (static_cast<size_t>(cosmeticIndexToUnlock) >= flags.size() ||
      flags[static_cast<size_t>(cosmeticIndexToUnlock)])
    return;
  flags[static_cast<size_t>(cosmeticIndexToUnlock)] = true;
  Save();
}

bool CosmeticHolder::IsCosmeticUnlocked(int puxIndex, CosmeticPlace place, int currentCosmeticIndex) {
  GameData* d = Data();
  if (!d || currentCosmeticIndex < 0) return false;
  const CosmeticUnlockTable& table = *UnlockedOf(*d, place);
  if (!StageInRange(puxIndex, table.size()) || !table[static_cast<size_t>(puxIndex)]) return false;
  const std::vector<bool>& flags = *table[static_cast<size_t>(puxIndex)];
  return static_cast<size_t>(currentCosmeticIndex) < flags.size() &&
         flags[static_cast<size_t>(currentCosmeticIndex)];
}

bool CosmeticHolder::IsCosmeticUnlocked(const Pux& pux, CosmeticPlace place, int currentCosmeticIndex) {
  return IsCosmeticUnlocked(pux.evolutionIndex, place, currentCosmeticIndex);
}

std::optional<int> CosmeticHolder::GetCurrentPuxCosmetic(int puxIndex, CosmeticPlace place) {
  GameData* d = Data();
  if (!d) return std::nullopt;
  const CosmeticIndexes& worn = *WornOf(*d, place);
  return StageInRange(puxIndex, worn.size()) ? worn[static_cast<size_t>(puxIndex)] : std::nullopt;
}

std::optional<int> CosmeticHolder::GetCurrentPuxCosmetic(const Pux& pux, CosmeticPlace place) {
  return GetCurrentPuxCosmetic(pux.evolutionIndex, place);
}
