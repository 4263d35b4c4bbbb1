#pragma once
// Scene objects that appear as stages are discovered: area props, the ethereal area, and the
// mass-evolution offers.
#include <vector>

#include "host/event.h"
#include "host/scene.h"

// Shows its object exactly while the discovered stage is at least evolutionToReach.
class AreaObjectActivator : public host::Component {
 public:
  int evolutionToReach = 0;
  host::GameObject* objectToActivate = nullptr;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Apply(int stage);
  host::EventToken _token = 0;
};

// Shows its object once an ethereal stage is reached, then stops listening for good.
class EtherealObjectActivator : public host::Component {
 public:
  host::GameObject* objectToActivate = nullptr;
  int etherealEvo = 0;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void StopListening();
  host::EventToken _token = 0;
  bool _done = false;
};

struct MassEvUnlocker {
  host::GameObject* objectToUnlock = nullptr;
  int evolutionToUnlock = 0;
};

// Each unlocker's object is shown once the discovered stage is past its evolutionToUnlock.
class MassiveEvolutionObjectActivator : public host::Component {
 public:
  std::vector<MassEvUnlocker> evolutionsToBuy;
  float priceMultiplier = 1.0f;

  void Apply(int reached);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::EventToken _token = 0;
};
