/*
 * Switches scene objects on and off from the stage events of GameManager. The components subscribe
 * when enabled and unsubscribe by token when disabled. A subscription hears only later events, so
 * each also looks up the stage already reached, in Start or in OnEnable.
 */
#include "core/object_activators.h"

#include "core/game_manager.h"
#include "host/settings_store.h"

// ---- AreaObjectActivator

void AreaObjectActivator::OnEnable() {
  _token = GameManager::OnEvolutionReached.Add([this](int stage) { Apply(stage); });
}

void AreaObjectActivator::Start() {
  if (GameManager::Instance) Apply(GameManager::Instance->EvolutionDiscovered());
}

void AreaObjectActivator::OnDisable() {
  GameManager::OnEvolutionReached.Remove(_token);
  _token = 0;
}

void AreaObjectActivator::Apply(int stage) {
  // Works both ways: a lower stage hides the object again.
  if (objectToActivate) objectToActivate->SetActive(stage >= evolutionToReach);
}

// ---- EtherealObjectActivator

void EtherealObjectActivator::OnEnable() {
  // _done survives a disable, so enabling again after the object was shown does not subscribe
  // again.
  if (_done) return;
  _token = GameManager::OnEtherealEvoUnlocked.Add([this](int stage) {
    if (stage < etherealEvo) return;
    if (objectToActivate) objectToActivate->SetActive(true);
    StopListening();
  });
}

void EtherealObjectActivator::Start() {
  if (_done || !GameManager::Instance) return;
  if (GameManager::Instance->EtherealDiscovered() < 0) {
    if (objectToActivate) objectToActivate->SetActive(false);
    return;
  }
  if (objectToActivate) objectToActivate->SetActive(true);
  StopListening();
}

void EtherealObjectActivator::OnDisable() {
  GameManager::OnEtherealEvoUnlocked.Remove(_token);
  _token = 0;
}

void EtherealObjectActivator::StopListening() {
  _done = true;
  GameManager::OnEtherealEvoUnlocked.Remove(_token);
  _token = 0;
}

// ---- MassiveEvolutionObjectActivator

void MassiveEvolutionObjectActivator::OnEnable() {
  // Reads the stored stage, 1 when there is none, so no GameManager instance is needed here.
  Apply(host::Prefs::GetInt("lastEvolutionDiscovered", 1));
  _token = GameManager::OnEvolutionReached.Add([this](int stage) { Apply(stage); });
}

void MassiveEvolutionObjectActivator::OnDisable() {
  GameManager::OnEvolutionReached.Remove(_token);
  _token = 0;
}

void MassiveEvolutionObjectActivator::Apply(int reached) {
  // The comparison is strict: an evolutionToUnlock of 3 stays hidden at stage 3 and shows at stage
  // 4.
  for (const MassEvUnlocker& u : evolutionsToBuy)
    if (u.objectToUnlock) u.objectToUnlock->SetActive(u.evolutionToUnlock < reached);
}
