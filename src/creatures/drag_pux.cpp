/*
 * Runs the drag of one Pux from press to release. OnBeginDrag stores the starting position, OnDrag
 * keeps the highlight on whatever FindTwin returns, and OnEndDrag uses the distance moved to
 * choose between a merge search, a glide back and a tap reward. Highlight and merge share
 * FindTwin, so both follow the same rule. The subscription made in OnEnable blocks picking once a
 * merge starts and is dropped in OnDisable.
 */
#include "creatures/drag_pux.h"

#include <algorithm>

#include "core/random_position_returner.h"
#include "creatures/combination_manager.h"
#include "creatures/pux.h"
#include "creatures/pux_production.h"
#include "host/log.h"
#include "host/time.h"

void DragPux::Awake() {
  Resolve();
}

void DragPux::Start() {
  Resolve();
}

// Fills only fields that are still null, so values set beforehand win and repeated calls do no
// harm.
void DragPux::Resolve() {
  if (!puxScript) puxScript = gameObject()->GetComponent<Pux>();
  if (!coinsGenerator) coinsGenerator = gameObject()->GetComponent<PuxProduction>();
  if (!_transform) _transform = transform();
}

void DragPux::OnEnable() {
  Resolve();
  _isMerging = false;
  _canReward = true;
  if (puxScript) {
    // Remembered separately so that OnDisable removes the token from this same Pux even if
    // puxScript has changed since.
    _subscribed = puxScript;
    _mergingToken = puxScript->OnStartMerging.Add([this] { _isMerging = true; });
  }
}

void DragPux::OnDisable() {
  ShowTwin(nullptr);
  SetHighlighted(false);
  if (_subscribed) _subscribed->OnStartMerging.Remove(_mergingToken);
  _subscribed = nullptr;
  _mergingToken = 0;
  // The glide ended with the object.
  _returnMove = {};
}

void DragPux::OnBeginDrag() {
  _initialPos = holdingTransform()->position();
}

void DragPux::OnDrag() {
  ShowTwin(FindTwin());
}

void DragPux::ShowTwin(Pux* twin) {
  DragPux* next = twin ? twin->gameObject()->GetComponent<DragPux>() : nullptr;
  // OnDrag calls this every frame; an unchanged twin ends here, so highlights are touched only on
  // a change.
  if (next == _twin) return;
  if (_twin) _twin->SetHighlighted(false);
  _twin = next;
  if (_twin) _twin->SetHighlighted(true);
}

void DragPux::SetHighlighted(bool on) {
  if (twinHighlight && twinHighlight->activeSelf() != on) twinHighlight->SetActive(on);
}

void DragPux::OnEndDrag() {
  ShowTwin(nullptr);
  if (!puxScript) return;
  const host::Vector3 position = holdingTransform()->position();
  const float d = glm::distance(_initialPos, position);
  // The default epsilon is the smallest positive float, so a measured distance of exactly 0 is a
  // tap and anything more is a drag.
  if (d >= _distanceEpsilon) {
    RandomPositionReturner* areas = RandomPositionReturner::instance;
    if (!areas) {
      host::Log::Error("DragPux: no area volumes in the scene; the Pux stays where it was dropped");
      return;
    }
    if (areas->IsInside(position, puxScript->worldIndex, puxScript->areaIndex, false))
      CheckForCombination();
    else
      DropPuxInsideCage();
    return;
  }
  if (!_canReward) return;
  if (coinsGenerator) coinsGenerator->SpawnMinimumReward();
  _canReward = false;
  Invoke("WaitTimeReward", _secondsBetweenRewards, [this] { WaitTimeReward(); });
}

void DragPux::CheckForCombination() {
  // FindTwin returns null when there is no CombinationManager, so Instance is set whenever a twin
  // was found.
  if (Pux* other = FindTwin()) CombinationManager::Instance->Combine(puxScript, other);
}

Pux* DragPux::FindTwin() {
  CombinationManager* merger = CombinationManager::Instance;
  if (!merger || !puxScript) return nullptr;
  // At most 16 colliders are considered, and the first one that passes wins, not the nearest.
  const int found = host::Physics::OverlapSphere(holdingTransform()->position(), puxCombinationRadius,
                                                 overlapColliders.data(), kOverlapSlots, puxMask);
  for (int i = 0; i < found; ++i) {
    host::Collider* c = overlapColliders[static_cast<size_t>(i)];
    if (!c || !c->CompareTag("Pux") || c->gameObject() == gameObject()) continue;
    Pux* other = c->gameObject()->GetComponent<Pux>();
    if (other && merger->CanCombine(puxScript, other)) return other;
  }
  return nullptr;
}

void DragPux::DropPuxInsideCage() {
  // An older glide must stop first, or two routines would pull the Pux towards different targets.
  StopRoutine(_returnMove);
  RandomPositionReturner* areas = RandomPositionReturner::instance;
  if (!areas || !puxScript) return;
  const host::Vector3 target =
      areas->GetRandomPosition(puxScript->worldIndex, puxScript->areaIndex, gameObject());
  host::RoutineHandle started = StartRoutine(ReturnInsideCage(target));
  if (IsRunning(started)) _returnMove = started;
}

host::Routine DragPux::ReturnInsideCage(host::Vector3 target) {
  host::Transform* moving = holdingTransform();
  while (glm::distance(moving->position(), target) > 0.05f) {
    const host::Vector3 p = moving->position();
    // Each frame covers a share of the remaining distance: speed 10 and a frame of 0.02 s give t =
    // 0.2, a fifth of the gap. The clamp prevents overshooting on long frames.
    const float t = std::clamp(lerpDropSpeed * host::Time::deltaTime, 0.0f, 1.0f);
    moving->SetPosition(p + (target - p) * t);
    co_await host::Wait::NextFrame();
  }
  _returnMove = {};
}
