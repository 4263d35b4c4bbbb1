// The game manager's part of the ethereal line: feeding it, creating its stages, and putting a stored
// ethereal Pux back on the board at start.
#include <string>

#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "core/world_camera_position.h"
#include "creatures/ethereal_pux.h"
#include "host/log.h"

namespace {

// Ethereal stages have their own numbering from 0. Without a pool manager the count is 0 and no
// stage is in range.
int EtherealStages() {
  return PoolManager::Instance ? static_cast<int>(PoolManager::Instance->objectsToPoolEthereal.size()) : 0;
}

// Needed to turn an ethereal Pux's evolutionIndex, which counts on after the ordinary stages, into
// an ethereal stage.
int OrdinaryStages() {
  return PoolManager::Instance ? static_cast<int>(PoolManager::Instance->objectsToPool.size()) : 0;
}

// An ethereal Pux of that stage at its template's place, or null.
EtherealPux* TakeEthereal(int evolution) {
  if (!PoolManager::Instance || evolution < 0 || evolution >= EtherealStages()) return nullptr;
  host::GameObject* object = PoolManager::Instance->GetPooledObjectETH(evolution);
  if (!object) return nullptr;
  EtherealPux* e = object->GetComponent<EtherealPux>();
  if (!e) {
    host::Log::Error("ethereal stage " + std::to_string(evolution) + " has no EtherealPux on its template");
    // The object has already been taken from the pool, so it is switched off again rather than
    // left on the board.
    object->SetActive(false);
    return nullptr;
  }
  object->transform()->SetPosition(
      PoolManager::Instance->objectsToPoolEthereal[static_cast<size_t>(evolution)].objectToPool.position);
  return e;
}

}  // namespace

// Tells, without changing anything, whether a merge can be used: either an ethereal Pux is on the
// board, or the stage to be created is in range. With no record that stage is 0. CombineToEthereal
// asks this before it releases its pair.
bool GameManager::CanTakeEtherealProgress() const {
  if (currentWorld < 0 || currentWorld >= static_cast<int>(gameData.worldData.size())) return false;
  const std::optional<EtherealPuxData>& rec =
      gameData.worldData[static_cast<size_t>(currentWorld)].StoredEtherealPux;
  if (rec && rec->puxEtherealObject && rec->puxEtherealObject->GetComponent<EtherealPux>()) return true;
  const int stage = rec ? rec->etherealEvolutionIndex : 0;
  return stage >= 0 && stage < EtherealStages();
}

// True means the line moved on to a new stage; false covers both a point merely added and a
// failure. The out pointer starts as null and can still be null on true if the spawn failed, so
// callers test both.
bool GameManager::AddProgressToEthereal(EtherealPux*& etherealPux) {
  etherealPux = nullptr;
  if (currentWorld < 0 || currentWorld >= static_cast<int>(gameData.worldData.size())) return false;
  std::optional<EtherealPuxData>& rec =
      gameData.worldData[static_cast<size_t>(currentWorld)].StoredEtherealPux;
  EtherealPux* e =
      rec && rec->puxEtherealObject ? rec->puxEtherealObject->GetComponent<EtherealPux>() : nullptr;
  if (!e) {
    // With no ethereal Pux on the board, this merge creates one at the recorded stage, or at stage
    // 0 without a record. It adds no point: the new Pux starts at 0.
    etherealPux = SpawnNewPuxEthereal(currentWorld, rec ? rec->etherealEvolutionIndex : 0);
    return etherealPux != nullptr;
  }
  e->AddEvolution();
  // The Pux stays while it is not full, and on the last stage even when full. With a maximum of 2,
  // the first point gives 1 and it stays; the second gives 2 and it is replaced. With 10 ordinary
  // and 3 ethereal stages, evolutionIndex 12 gives 12 - 10 = 2, the last stage, so it stays.
  if (!e->CanEvolve() || e->evolutionIndex - OrdinaryStages() >= EtherealStages() - 1) {
    rec->etherealEvolutionProgress = e->currentEvolutions;
    SaveGameData();
    return false;
  }
  // Taken from the record before the spawn, which overwrites that record.
  const int next = rec->etherealEvolutionIndex + 1;
  e->Release();
  etherealPux = SpawnNewPuxEthereal(currentWorld, next);
  return true;
}

EtherealPux* GameManager::SpawnNewPuxEthereal(int world, int evolution) {
  if (evolution >= EtherealStages()) return nullptr;
  if (world < 0 || world >= static_cast<int>(gameData.worldData.size())) return nullptr;
  EtherealPux* e = TakeEthereal(evolution);
  if (!e) return nullptr;
  // The record starts at 0: a copy used before must not bring its old progress along.
  e->currentEvolutions = 0;
  gameData.worldData[static_cast<size_t>(world)].StoredEtherealPux =
      EtherealPuxData{e->gameObject(), evolution, 0};
  SetEtherealDiscovered(evolution);
  if (WorldCameraPosition* view = WorldCameraPosition::instance)
    view->ChangeWorldView(view->worldBeingWatched, 3);
  SaveGameData();
  return e;
}

// Unlike SpawnNewPuxEthereal, this keeps the given progress, and it neither reports a discovery
// nor moves the view.
EtherealPux* GameManager::SpawnEtherealPuxFromLoad(int world, int evolution, int progressEvo) {
  if (world < 0 || world >= static_cast<int>(gameData.worldData.size())) return nullptr;
  EtherealPux* e = TakeEthereal(evolution);
  if (!e) return nullptr;
  e->currentEvolutions = progressEvo;
  gameData.worldData[static_cast<size_t>(world)].StoredEtherealPux =
      EtherealPuxData{e->gameObject(), evolution, progressEvo};
  SaveGameData();
  return e;
}

void GameManager::CreateEtherealPuxsFromWorldArea(GameData& loadedData, int world, int area) {
  (void)area;
  if (world < 0 || world >= static_cast<int>(loadedData.worldData.size())) return;
  std::optional<EtherealPuxData>& rec = loadedData.worldData[static_cast<size_t>(world)].StoredEtherealPux;
  if (!rec) return;
  const int evolution = rec->etherealEvolutionIndex;
  if (evolution < 0 || evolution >= EtherealStages()) {
    host::Log::Error("save file: ethereal stage " + std::to_string(evolution) +
                     " does not exist; it is dropped");
    // An out-of-range stage with no object would make CanTakeEtherealProgress refuse merges;
    // without a record the line starts again at stage 0.
    rec.reset();
    return;
  }
  // A damaged file with a negative progress starts the stage from 0.
  int progress = rec->etherealEvolutionProgress < 0 ? 0 : rec->etherealEvolutionProgress;
  // Stage and progress are passed as copies, so rewriting the stored record during the spawn
  // cannot disturb them.
  SpawnEtherealPuxFromLoad(world, evolution, progress);
}

void GameManager::RemovePuxEthereal(EtherealPux* etherealPux) {
  if (etherealPux) etherealPux->Release();
}
