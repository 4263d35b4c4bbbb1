/*
 * Shows as many rows as the last evolution discovered, refreshed on enabling and at each evolution
 * reached.
 */
#include "economy/offered_stages.h"

#include <algorithm>

#include "core/game_manager.h"

void OfferedStages::OnEnable() {
  token_ = GameManager::OnEvolutionReached.Add([this](int) { Refresh(); });
  Refresh();
}

void OfferedStages::OnDisable() {
  GameManager::OnEvolutionReached.Remove(token_);
}

void OfferedStages::Refresh() {
  const int last = GameManager::Instance ? GameManager::Instance->lastEvolutionDiscovered : 1;
  // With 3 discovered, rows 0 to 2 show; the first row always does.
  for (size_t s = 0; s < rows.size(); ++s) rows[s]->SetActive(static_cast<int>(s) < std::max(last, 1));
}
