#pragma once
// The crates in the map. A wooden crate breaks on a tap into a first-stage Pux; a metal crate runs the
// lootbox draw and releases the drawn stage when the player claims it.
#include <functional>

#include "creatures/interactable.h"
#include "host/scene.h"

class BoxSender;

class Crate : public host::Component, public IInteractable {
 public:
  BoxSender* boxSender = nullptr;
  host::Transform* particleSpawnPoint = nullptr;
  host::Transform* puxSpawnPoint = nullptr;

  // The press of the player's finger (or of the magnet's hand) on the crate.
  void Interact() override;

 protected:
  void OnEnable() override;
  // Breaks the crate that the sender lists as listed: Pux, effect, sound, counters, back to the pool.
  void BreakCrate(Crate* listed);
};

class PowerCrate : public host::Component, public IInteractable {
 public:
  // The lootbox show (progression) registers itself: it shows the draw and grants the stage at its
  // end, and answers false when it cannot show. Without it the draw is granted at once.
  using LootboxOpener = bool (*)(int upper, int chosen, std::function<void(int)> grant);
  static inline LootboxOpener lootboxOpener = nullptr;

  BoxSender* boxSender = nullptr;
  int evolutionLimit = 9;
  host::Transform* particleSpawnPoint = nullptr;
  host::Transform* puxSpawnPoint = nullptr;

  void SetEvolutionSpawnLimit(int newValue) { evolutionLimit = newValue; }
  void Interact() override;
  void SpawnPux(int selectedEvo);
  // The stage drawn for a tap: [1, upper) with upper = min(last, evolutionLimit + 1); a draw equal to
  // last becomes last − 1. upper is returned for the lootbox show.
  static int DrawStage(int lastEvolutionDiscovered, int evolutionLimit, int& upper);

 protected:
  void OnEnable() override;

 private:
  host::Vector3 _puxSpawnPosition{0.0f};  // kept: the crate is back in its pool before the claim
  BoxSender* _sender = nullptr;
};
