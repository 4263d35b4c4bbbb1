#pragma once
// The magnet: a free power with a cool-down. Activate() starts the active phase, during which the
// hand merges Puxes by itself around the held point (Magnetize); then the magnet refreshes for a
// while and cannot be started; then it is idle again.
//
//   idle --Activate()--> active (activeTime s) --> refreshing (refreshTime s) --> idle
//
// OnMagnetInactive comes at the end of the refresh, not of the active phase: a press during the
// refresh finds the active routine's handle still set and does nothing.
#include <array>
#include <memory>
#include <vector>

#include "economy/upgrade.h"
#include "host/event.h"
#include "host/math.h"
#include "host/physics.h"
#include "host/routine.h"
#include "host/scene.h"

class Pux;
class CombinationManager;

class PuxMagnet : public host::Component {
 public:
  static constexpr int kColliderSlots = 10;
  // Shared by every search: a search never sees more than ten Puxes, and allocates nothing.
  static inline std::array<host::Collider*, kColliderSlots> puxColliders{};

  host::Event<> OnMagnetActive;
  host::Event<> OnMagnetInactive;
  host::Event<> OnMagnetStartRefresh;
  host::Event<> OnMagnetEndRefresh;

  float refreshTime = 2.0f;
  float magnetRadius = 2.0f;
  float activeTime = 2.0f;  // replaced by the magnetTime holder's value
  float CoolDownSeconds = 2.0f;
  int puxLayer = host::Physics::AllLayers;
  CombinationManager* combinationManager = nullptr;  // the shared instance when not set
  const FloatUpgradeValueHolder* magnetSecondsHolder = nullptr;

  bool IsActive() const { return _isActive; }
  bool IsRefreshing() const { return _isRefreshing; }
  // Seconds spent in the current refresh: counts up from 0 to refreshTime.
  float TimeLeftToRefresh() const { return _timeLeftToRefresh; }
  float RefreshTime() const { return refreshTime; }
  float ActiveTime() const { return activeTime; }
  // Seconds of the active phase still left.
  float CurrentActiveTime() const { return _time; }
  host::Vector3 magnetPos() const { return _magnetPos; }
  // Expires with the magnet: its listeners on other objects may outlive it at a scene's tear-down.
  std::weak_ptr<char> lifetime() const { return _alive; }

  void Activate();
  // One merge search at point: the lowest-stage Pux in range against each of the others in turn.
  bool Magnetize(host::Vector3 point);
  void StartRefresh();
  void Inactive();
  void OnLevelBuyed(Upgrade upgradeType, int newLevel);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::Routine ActiveRoutine();
  host::Routine RefreshRoutine();
  CombinationManager* Combiner() const;

  std::vector<Pux*> _orderedList;  // reserved at creation: searches do not allocate
  Pux* _firstPux = nullptr;
  host::Vector3 _magnetPos{0.0f};
  float _time = 0.0f;
  float _timeLeftToRefresh = 0.0f;
  bool _isActive = false;
  bool _isRefreshing = false;
  host::RoutineHandle _activeCoroutine;
  host::RoutineHandle _refreshCoroutine;
  host::EventToken _levelToken = 0;
  std::shared_ptr<char> _alive = std::make_shared<char>(0);
};
