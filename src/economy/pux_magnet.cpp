#include "economy/pux_magnet.h"

#include "core/achievement.h"
#include "creatures/combination_manager.h"
#include "creatures/pux.h"
#include "economy/upgrade_manager.h"
#include "host/time.h"

void PuxMagnet::Awake() {
  _orderedList.reserve(kColliderSlots);
}

void PuxMagnet::OnEnable() {
  float seconds = 0.0f;
  if (magnetSecondsHolder &&
      magnetSecondsHolder->TryGetValue(UpgradeManager::LevelOf(Upgrade::magnetTime), seconds))
    activeTime = seconds;
  _levelToken = UpgradeManager::OnLevelBuyed.Add([this](Upgrade u, int level) { OnLevelBuyed(u, level); });
}

void PuxMagnet::OnDisable() {
  UpgradeManager::OnLevelBuyed.Remove(_levelToken);
  _levelToken = 0;
  // Deactivation stops the routines: the magnet is idle when it comes back.
  _activeCoroutine = {};
  _refreshCoroutine = {};
  _isActive = false;
  _isRefreshing = false;
}

void PuxMagnet::OnLevelBuyed(Upgrade upgradeType, int newLevel) {
  if (upgradeType != Upgrade::magnetTime) return;
  float seconds = 0.0f;
  if (magnetSecondsHolder && magnetSecondsHolder->TryGetValue(newLevel, seconds)) activeTime = seconds;
}

void PuxMagnet::Activate() {
  if (_activeCoroutine) return;
  // Set before the routine's first step: a phase of no length goes straight to the refresh inside
  // the call, and must not leave the magnet marked active through it.
  _isActive = true;
  _activeCoroutine = StartRoutine(ActiveRoutine());
  if (_isActive) OnMagnetActive.Invoke();
}

host::Routine PuxMagnet::ActiveRoutine() {
  _time = activeTime;
  while (_time > 0.0f) {
    _time -= host::Time::deltaTime;
    co_await host::Wait::NextFrame();
  }
  _isActive = false;
  StartRefresh();
}

void PuxMagnet::StartRefresh() {
  _isRefreshing = true;
  OnMagnetStartRefresh.Invoke();
  _refreshCoroutine = StartRoutine(RefreshRoutine());
  if (!IsRunning(_refreshCoroutine)) _refreshCoroutine = {};  // a refresh of no length is over already
}

host::Routine PuxMagnet::RefreshRoutine() {
  _timeLeftToRefresh = 0.0f;
  while (_timeLeftToRefresh < refreshTime) {
    _timeLeftToRefresh += host::Time::deltaTime;
    co_await host::Wait::NextFrame();
  }
  _refreshCoroutine = {};
  OnMagnetEndRefresh.Invoke();
  _isRefreshing = false;
  Inactive();
}

void PuxMagnet::Inactive() {
  _activeCoroutine = {};
  _isActive = false;
  OnMagnetInactive.Invoke();
}

CombinationManager* PuxMagnet::Combiner() const {
  return combinationManager ? combinationManager : CombinationManager::Instance;
}

bool PuxMagnet::Magnetize(host::Vector3 point) {
  _magnetPos = point;
  const int n =
      host::Physics::OverlapSphere(point, magnetRadius, puxColliders.data(), kColliderSlots, puxLayer);
  if (n < 1) return false;
  _orderedList.clear();
  for (int i = 0; i < n; ++i) {
    host::Collider* c = puxColliders[static_cast<size_t>(i)];
    if (Pux* p = c ? c->gameObject()->GetComponent<Pux>() : nullptr) _orderedList.push_back(p);
  }
  // Lowest stage first, Puxes of one stage in the order found: an insertion sort, stable and free of
  // the temporary buffer std::stable_sort takes (this runs every frame the finger is held).
  for (size_t i = 1; i < _orderedList.size(); ++i) {
    Pux* p = _orderedList[i];
    size_t j = i;
    for (; j > 0 && _orderedList[j - 1]->evolutionIndex > p->evolutionIndex; --j)
      _orderedList[j] = _orderedList[j - 1];
    _orderedList[j] = p;
  }
  CombinationManager* combiner = Combiner();
  _firstPux = nullptr;
  for (Pux* p : _orderedList) {
    if (!_firstPux) {
      _firstPux = p;
      continue;
    }
    if (combiner && combiner->CanCombine(_firstPux, p)) {
      combiner->Combine(_firstPux, p);
      _firstPux = nullptr;
      _orderedList.clear();  // the merge has given both Puxes back
      CountAchievement(Achievement::MagnetMerge);
      return true;
    }
  }
  _firstPux = nullptr;
  return false;
}
