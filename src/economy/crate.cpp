/*
 * Turns a tap on a crate into a Pux, then takes the crate off its sender's list and returns it to
 * the pool. The wooden crate spawns directly; the metal one draws a stage and hands it to
 * lootboxOpener with a callback, or grants it itself if there is no opener or it declines. Since
 * that callback may run after the crate is gone from the map, the sender and the position are
 * stored beforehand.
 */
#include "economy/crate.h"

#include <algorithm>

#include "core/achievement.h"
#include "core/game_manager.h"
#include "core/generic_object.h"
#include "core/pool_manager.h"
#include "core/random_position_returner.h"
#include "core/sfx.h"
#include "creatures/pux.h"
#include "economy/box_sender.h"
#include "host/log.h"
#include "host/random.h"
#include "host/sprite_renderer.h"
#include "ui/complex_ui_anims_manager.h"

namespace {

void PlaceEffect(int propId, host::Transform* at, host::Transform* fallback) {
  if (!PoolManagerProps::Instance) return;
  if (host::GameObject* effect = PoolManagerProps::Instance->GetPooledObject(propId))
    effect->transform()->SetPosition((at ? at : fallback)->position());
}

// A crate without a GenericObject has no pool to go to and is only switched off.
void GiveBack(host::Component* crate) {
  if (GenericObject* pooled = crate->gameObject()->GetComponent<GenericObject>())
    pooled->Release();
  else
    crate->gameObject()->SetActive(false);
}

bool WatchingAreaZero() {
  return GameManager::Instance && GameManager::Instance->GetActualAreaVisibility() == 0;
}

}  // namespace

// ---------------------------------------------------------------- wooden crate

void Crate::OnEnable() {
  if (WatchingAreaZero()) PlaySFX("fallwoodcrate");
}

void Crate::Interact() {
  BreakCrate(this);
}

void Crate::BreakCrate(Crate* listed) {
  PlaceEffect(PROP_CRATE_OPEN_EFFECT, particleSpawnPoint, transform());
  GameManager* gm = GameManager::Instance;
  const int world = boxSender ? boxSender->worldIndex : 0;
  if (gm) {
    // If no Pux can be spawned, the crate still breaks, counts and leaves the map.
    if (host::GameObject* pux = gm->SpawnNewPux(world, 0))
      pux->transform()->SetPosition((puxSpawnPoint ? puxSpawnPoint : transform())->position());
  }
  // Frees a place under the sender's boxLimitInMap, so a later expiry can drop another crate.
  if (boxSender) std::erase(boxSender->crateList, listed);
  PlaySFX("breakwoodcrate");
  CountAchievement(Achievement::OpenBoxes);
  GiveBack(this);
}

// ---------------------------------------------------------------- metal crate

void PowerCrate::OnEnable() {
  if (WatchingAreaZero()) PlaySFX("fallmetalcrate");
}

int PowerCrate::DrawStage(int lastEvolutionDiscovered, int evolutionLimit, int& upper) {
  // The upper bound is exclusive. With last = 6 and a limit of 9, upper is 6 and the draw is 1 to
  // 5; with last = 12, upper is 10 and the draw is 1 to 9.
  upper = std::min(lastEvolutionDiscovered, evolutionLimit + 1);
  int a = upper <= 1 ? 1 : host::Random::Range(1, upper);
  // Matters when last is 1: the range is empty, a starts as 1 and becomes stage 0.
  if (a == lastEvolutionDiscovered) a = a - 1;
  return a;
}

void PowerCrate::Interact() {
  GameManager* gm = GameManager::Instance;
  const int last = gm ? gm->lastEvolutionDiscovered : 1;
  int upper = 1;
  const int chosen = DrawStage(last, evolutionLimit, upper);
  // Stored before the opener is called, because it receives a callback that reads both fields. The
  // callback also holds this, so the crate may be pooled but must not be destroyed before the
  // claim.
  _sender = boxSender;
  _puxSpawnPosition = (puxSpawnPoint ? puxSpawnPoint : transform())->position();
  // Without the window the draw is granted at once, so a crate never swallows its Pux.
  if (!lootboxOpener || !lootboxOpener(upper, chosen, [this](int selectedEvo) { SpawnPux(selectedEvo); }))
    SpawnPux(chosen);
  PlaceEffect(PROP_POWER_CRATE_OPEN_EFFECT, particleSpawnPoint, transform());
  if (boxSender) std::erase(boxSender->crateListPower, this);
  PlaySFX("breakmetalcrate");
  GiveBack(this);
}

void PowerCrate::SpawnPux(int selectedEvo) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const int world = _sender ? _sender->worldIndex : boxSender ? boxSender->worldIndex : 0;
  host::GameObject* object = gm->SpawnNewPux(world, selectedEvo);
  if (!object) return;
  Pux* pux = object->GetComponent<Pux>();
  // A missing Pux component counts as area 0, so the branch for other areas can use pux without a
  // test.
  const int area = pux ? pux->areaIndex : 0;
  host::Log::Info(std::to_string(area) + " PUX AREA INDEX POWERBOX");
  // The crate's spot belongs to area 0; a Pux of another area gets a random position there
  // instead.
  if (area != 0 && gm->randomPositionReturner)
    object->transform()->SetPosition(
        gm->randomPositionReturner->GetRandomPosition(pux->worldIndex, area, object));
  else
    object->transform()->SetPosition(_puxSpawnPosition);
  // Shown only if the Pux landed in a higher area than the visible one, such as area 1 while area
  // 0 is on screen.
  if (gm->GetActualAreaVisibility() < area && ComplexUIAnimsManager::instance)
    ComplexUIAnimsManager::instance->OffAreaAnimationTrigger(
        pux && pux->newRenderer ? pux->newRenderer->sprite : host::Sprite{});
}
