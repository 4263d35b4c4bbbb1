/*
 * Turns two matching Puxes into one result. CanCombine filters the pair by world, stage and
 * watched area; Combine repeats none of those checks. Combine either spawns the next ordinary
 * stage or hands the pair to CombineToEthereal, and both paths first establish that a result is
 * possible before RemovePuxs releases the pair. A stage above the highest one discovered also
 * passes through NewPuxDiscoveredAnimation, which starts the splash and reports the discovery.
 */
#include "creatures/combination_manager.h"

#include <algorithm>

#include "core/achievement.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "core/random_position_returner.h"
#include "core/sfx.h"
#include "core/world_camera_position.h"
#include "creatures/ethereal_pux.h"
#include "creatures/evolution_splash_manager.h"
#include "creatures/pux.h"
#include "creatures/pux_production.h"
#include "creatures/pux_visual_hide.h"
#include "host/log.h"
#include "host/sprite_renderer.h"
#include "ui/complex_ui_anims_manager.h"

namespace {

// Ordinary stages run from 0 to this count minus 1, so with 10 templates stage 9 is the last.
// Without a pool manager the count is 0 and every stage lies past the end.
int OrdinaryStages() {
  return PoolManager::Instance ? static_cast<int>(PoolManager::Instance->objectsToPool.size()) : 0;
}

int EtherealStages() {
  return PoolManager::Instance ? static_cast<int>(PoolManager::Instance->objectsToPoolEthereal.size()) : 0;
}

int AreaBeingWatched() {
  return WorldCameraPosition::instance ? WorldCameraPosition::instance->areaBeingWatched : 0;
}

// The Pux's CoinsGenerator, on its own object.
PuxProduction* GeneratorOf(Pux* pux) {
  return pux->gameObject()->GetComponent<PuxProduction>();
}

int WorldBeingWatched() {
  return WorldCameraPosition::instance ? WorldCameraPosition::instance->worldBeingWatched : 0;
}

}  // namespace

void CombinationManager::Awake() {
  // A second manager destroys its own object and returns before publishing itself, so the first
  // one stays the Instance.
  if (Instance && Instance != this) {
    host::Destroy(gameObject());
    return;
  }
  host::PublishInstance(Instance, this);
}

void CombinationManager::OnDestroy() {
  host::RetractInstance(Instance, this);
}

// Integer division groups consecutive stages: with 6 per area, stages 0 to 5 give area 0 and stage
// 6 gives area 1. A puxPerArea of zero or less gives area 0, which also avoids dividing by zero.
int CombinationManager::AssignPetToArea(int petID) const {
  const int perArea = GameManager::Instance ? GameManager::Instance->puxPerArea : 6;
  return perArea > 0 ? petID / perArea : 0;
}

// True only when the watched world has a stored ethereal Pux whose progress is full. Anything
// missing on the way gives false, which CanCombine takes as room for more merges.
bool CombinationManager::IsEtherealComplete() const {
  GameManager* game = GameManager::Instance;
  if (!game) return false;
  const int world = WorldBeingWatched();
  if (world < 0 || world >= static_cast<int>(game->gameData.worldData.size())) return false;
  const auto& rec = game->gameData.worldData[static_cast<size_t>(world)].StoredEtherealPux;
  if (!rec || !rec->puxEtherealObject) return false;
  const EtherealPux* e = rec->puxEtherealObject->GetComponent<EtherealPux>();
  return e && e->CanEvolve();
}

bool CombinationManager::CanCombine(Pux* pux1, Pux* pux2) {
  if (!pux1 || !pux2 || pux1 == pux2 || !GameManager::Instance) return false;
  if (pux1->worldIndex != pux2->worldIndex) return false;
  if (pux1->evolutionIndex != pux2->evolutionIndex) return false;
  const int stages = OrdinaryStages();
  const int ethereal = EtherealStages();
  if (pux1->evolutionIndex >= stages - 1 && ethereal == 0) {
    // Nothing to feed: merging would only lose the two Puxes.
    host::Log::Error("CanCombine: the game has no ethereal stages; Puxes of the last stage cannot merge");
    return false;
  }
  // For a pair that got this far, the refusal below needs three things at once: the last ordinary
  // stage, the last ethereal stage discovered, and a full ethereal Pux in the watched world. With
  // 10 ordinary and 3 ethereal stages that is stage 9, lastEtherealDiscovered at 2 and full
  // progress. Otherwise the watched area alone decides.
  if (pux1->evolutionIndex < stages - 1 || GameManager::Instance->lastEtherealDiscovered < ethereal - 1 ||
      !IsEtherealComplete())
    return AreaBeingWatched() == pux1->areaIndex;
  host::Log::Info("No hay mas evoluciones ethereas");
  return false;
}

void CombinationManager::Combine(Pux* pux1, Pux* pux2) {
  GameManager* game = GameManager::Instance;
  if (!pux1 || !pux2 || !game) return;
  combinationEvent.Invoke();
  const int maxEvolution = std::max(pux1->evolutionIndex, pux2->evolutionIndex);
  const int a = maxEvolution + 1;
  // With 10 ordinary stages, two Puxes of stage 9 give a = 10, which has no ordinary template, so
  // the ethereal line takes them.
  if (a >= OrdinaryStages()) {
    CombineToEthereal(pux1, pux2, maxEvolution);
    return;
  }
  host::GameObject* newObject = game->SpawnNewPux(pux1->worldIndex, a);
  if (!newObject) {
    // Removing the two without a result would lose them.
    host::Log::Error("Combine: no Pux of stage " + std::to_string(a) + " could be made; the two stay");
    return;
  }
  _cachedPux = newObject->GetComponent<Pux>();
  if (_cachedPux) {
    // Reads the production state of the two, so it runs before RemovePuxs releases them.
    InheritFromPuxs(pux1, pux2);
    if (a > game->lastEvolutionDiscovered) NewPuxDiscoveredAnimation(pux1, pux2, _cachedPux, maxEvolution);
  }
  // The result can belong to a later area than its parents. With 6 per area, two of stage 5 in
  // area 0 give stage 6 and target 1, so it gets a random place there and its sprite goes to the
  // UI animation. Two of stage 2 give stage 3 and target 0, so it appears midway between them.
  const int target = AssignPetToArea(a);
  host::Vector3 effectPosition(0.0f);
  if (target > pux1->areaIndex) {
    if (ComplexUIAnimsManager::instance) {
      host::Sprite sprite;
      if (_cachedPux && _cachedPux->newRenderer) sprite = _cachedPux->newRenderer->sprite;
      ComplexUIAnimsManager::instance->OffAreaAnimationTrigger(sprite);
    }
    if (RandomPositionReturner::instance)
      newObject->transform()->SetPosition(
          RandomPositionReturner::instance->GetRandomPosition(WorldBeingWatched(), target, newObject));
  } else if (target == pux1->areaIndex) {
    effectPosition = (pux1->transform()->position() + pux2->transform()->position()) * 0.5f;
    newObject->transform()->SetPosition(effectPosition);
  }
  if (PoolManagerProps::Instance)
    if (host::GameObject* effect = PoolManagerProps::Instance->GetPooledObject(PROP_MERGE_EFFECT))
      effect->transform()->SetPosition(effectPosition);
  PlaySFX("evosound2");
  RemovePuxs(pux1, pux2);
  CountAchievement(Achievement::CombinePuxs);
}

void CombinationManager::CombineToEthereal(Pux* pux1, Pux* pux2, int maxEvolution) {
  GameManager* game = GameManager::Instance;
  if (!game || !game->CanTakeEtherealProgress()) {
    // As in an ordinary merge without a result: removing the two would lose them.
    host::Log::Error("Combine: the ethereal line of world " +
                     std::to_string(game ? game->CurrentWorld() : 0) + " cannot take Puxes of stage " +
                     std::to_string(maxEvolution) + "; the two stay");
    return;
  }
  RemovePuxs(pux1, pux2);
  EtherealPux* created = nullptr;
  // False is also the normal answer when a point was just added to an existing ethereal Pux, so it
  // is not reported as an error. Only a newly created stage gets a splash.
  if (game->AddProgressToEthereal(created) && created) {
    _cachedEthereal = created;
    NewPuxDiscoveredAnimation(pux1, pux2, created, maxEvolution);
  }
  host::Log::Info("Max evolution reached");
}

void CombinationManager::NewPuxDiscoveredAnimation(Pux* pux1, Pux* pux2, Pux* newPux, int maxEvolution) {
  GameManager* game = GameManager::Instance;
  if (!game || !newPux) return;
  EvolutionSplashManager* splash = game->evolutionSplashManager;
  PuxVisualHide* hide = newPux->gameObject()->GetComponent<PuxVisualHide>();
  if (!hide) hide = newPux->gameObject()->GetComponentInChildren<PuxVisualHide>(true);
  // A discovery that comes while a splash runs gets no reveal of its own: it is never hidden.
  if (hide && splash && !splash->evolutionInProgress) hide->HideVisuals();
  const host::Vector3 mid = (pux1->transform()->position() + pux2->transform()->position()) * 0.5f;
  if (splash) {
    host::Sprite sprite;
    host::Color colour = host::Color::White();
    if (newPux->newRenderer) {
      sprite = newPux->newRenderer->sprite;
      colour = newPux->newRenderer->color;
    }
    splash->NewEvolutionDiscovered(
        [hide] {
          if (hide) hide->ShowVisuals();
        },
        mid, sprite, colour, newPux->puxName, newPux->puxDescription);
  }
  // Reported even when no splash manager exists or another splash is running, because the
  // discovery does not depend on being shown. In an ordinary merge maxEvolution + 1 is the new
  // stage: two of stage 4 report 5.
  game->SetEvolutionDiscovered(maxEvolution + 1);
}

// Neither Pux may be null. The game manager is told of each removal while the Pux still holds its
// area, and only then are both released; without a game manager they are released all the same.
void CombinationManager::RemovePuxs(Pux* pux1, Pux* pux2) {
  GameManager* game = GameManager::Instance;
  if (game) {
    game->RemovePux(0, pux1->areaIndex, pux1->gameObject());
    game->RemovePux(0, pux2->areaIndex, pux2->gameObject());
  }
  pux1->Release();
  pux2->Release();
}

void CombinationManager::InheritFromPuxs(Pux* pux1, Pux* pux2) {
  PuxProduction* result = _cachedPux ? GeneratorOf(_cachedPux) : nullptr;
  PuxProduction* g1 = GeneratorOf(pux1);
  PuxProduction* g2 = GeneratorOf(pux2);
  if (!result || !g1 || !g2) return;
  // The larger of the two values wins, so parents at 3 and 8 give the result 8. If any of the
  // three lacks a PuxProduction, nothing is inherited at all.
  result->SetSecondsForNextReward(std::max(g1->SecondsForNextReward(), g2->SecondsForNextReward()));
  if (!g1->isCurrentlyHoldingPowerUp() && !g2->isCurrentlyHoldingPowerUp()) return;
  // One parent holding a power-up is enough to get here. The larger value is read before both
  // coroutines are ended and then handed on: 4 and 10 pass on 10.
  const float t = std::max(g1->trascurredPowerUpSeconds(), g2->trascurredPowerUpSeconds());
  g1->EndNasheCookieCoroutine();
  g2->EndNasheCookieCoroutine();
  CountAchievement(Achievement::NasheCookieMerge);
  result->InheritTranscurredPowerUpSeconds(t);
}
