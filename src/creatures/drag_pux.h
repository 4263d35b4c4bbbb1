#pragma once
// What a drop of a carried Pux means: inside its own area it looks for an equal Pux close by and
// merges with it; outside, the Pux glides back into its area; a release without any movement is a
// tap and pays a small coin reward (at most one per _secondsBetweenRewards of game time). While it is
// carried, the Pux it would merge with if dropped now shows its highlight.
#include <array>
#include <limits>

#include "creatures/interactable.h"
#include "host/event.h"
#include "host/math.h"
#include "host/physics.h"
#include "host/routine.h"
#include "host/scene.h"

class Pux;
class PuxProduction;

class DragPux : public host::Component, public IDraggable {
 public:
  static constexpr int kOverlapSlots = 16;
  // Shared by every Pux: filled and read inside one merge search.
  static inline std::array<host::Collider*, kOverlapSlots> overlapColliders{};

  bool _isMerging = false;
  Pux* puxScript = nullptr;
  PuxProduction* coinsGenerator = nullptr;  // the Pux's CoinsGenerator
  float lerpDropSpeed = 10.0f;
  float puxCombinationRadius = 1.0f;
  int puxMask = host::Physics::AllLayers;
  host::Transform* _transform = nullptr;
  float _distanceEpsilon = std::numeric_limits<float>::denorm_min();
  float _secondsBetweenRewards = 0.1f;
  host::Vector3 _initialPos{0.0f};
  bool _canReward = false;
  // Shown while a carried twin hovers close enough to merge with this Pux; none: no highlight.
  host::GameObject* twinHighlight = nullptr;

  bool CanInteract() const override { return !_isMerging; }
  host::Transform* holdingTransform() override { return _transform ? _transform : transform(); }
  void OnBeginDrag() override;
  void OnDrag() override;
  void OnEndDrag() override;
  void WaitTimeReward() { _canReward = true; }

  void CheckForCombination();
  // The Pux a drop here would merge with, if any.
  Pux* FindTwin();
  bool highlighted() const { return twinHighlight && twinHighlight->activeSelf(); }
  void DropPuxInsideCage();
  bool isReturning() const { return IsRunning(_returnMove); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Resolve();
  void ShowTwin(Pux* twin);
  void SetHighlighted(bool on);
  host::Routine ReturnInsideCage(host::Vector3 target);

  host::RoutineHandle _returnMove;
  host::EventToken _mergingToken = 0;
  Pux* _subscribed = nullptr;
  DragPux* _twin = nullptr;  // whose highlight this carried Pux turned on
};
