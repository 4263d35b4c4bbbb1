#include "economy/master_hand.h"

#include <algorithm>

#include "creatures/interactable.h"
#include "economy/crate.h"
#include "economy/pux_magnet.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/log.h"
#include "host/particles.h"
#include "host/time.h"
#include "host/ui/event_system.h"
#include "ui/ui_touch_element.h"

void MasterHand::Start() {
  if (!mainCamera) mainCamera = host::Camera::main;
}

host::Camera* MasterHand::RayCamera() {
  return mainCamera ? mainCamera : host::Camera::main;
}

void MasterHand::OnEnable() {
  if (!puxMagnet) return;
  _magnetAlive = puxMagnet->lifetime();
  _magnetTokens[0] = puxMagnet->OnMagnetActive.Add([this] { OnMagnetActive(); });
  _magnetTokens[1] = puxMagnet->OnMagnetInactive.Add([this] { OnMagnetInactive(); });
  _magnetTokens[2] = puxMagnet->OnMagnetStartRefresh.Add([this] { OnMagnetStartRefresh(); });
  _magnetTokens[3] = puxMagnet->OnMagnetEndRefresh.Add([this] { OnMagnetEndRefresh(); });
}

void MasterHand::OnDisable() {
  if (puxMagnet && !_magnetAlive.expired()) {
    puxMagnet->OnMagnetActive.Remove(_magnetTokens[0]);
    puxMagnet->OnMagnetInactive.Remove(_magnetTokens[1]);
    puxMagnet->OnMagnetStartRefresh.Remove(_magnetTokens[2]);
    puxMagnet->OnMagnetEndRefresh.Remove(_magnetTokens[3]);
  }
  _isHolding = false;
  _hasFirstClick = false;
  _currentInteractable = nullptr;
  _currentDraggable = nullptr;
}

void MasterHand::Update() {
  // Any interface element that takes the pointer shields the world, also one without a touch marker
  // (a window's buttons over the board).
  if (UITouchElement::IsTouching() || host::ui::EventSystem::IsPointerOverUI()) {
    // Letting go over a button still ends a press the hand took, or the Pux would stay on the pointer.
    if (_hasFirstClick && host::Input::GetMouseButtonUp(0)) Release();
    return;
  }
  if (isMagnetMode())
    MagnetSteps();
  else
    HandSteps();
}

void MasterHand::HandSteps() {
  if (magnetParticle) magnetParticle->Stop();
  if (host::Input::GetMouseButtonDown(0) && !_hasFirstClick) {
    Press();
    // A tap shorter than a frame: without this the hand would wait for a release that never comes.
    if (host::Input::GetMouseButtonUp(0) && !host::Input::GetMouseButton(0)) Release();
  } else if (host::Input::GetMouseButtonUp(0)) {
    Release();
  }
  if (_isHolding) Carry();
}

int MasterHand::CastPointer(int mask, host::Ray& ray) {
  host::Camera* camera = RayCamera();
  if (!camera) return 0;
  ray = camera->ScreenPointToRay(host::Input::mousePosition());
  return host::Physics::Raycast(ray, _masterHandHits.data(), kHitSlots, host::Physics::Infinity, mask);
}

void MasterHand::Press() {
  _hasFirstClick = true;
  _numberOfHits = CastPointer(interactableMask, _screenRay);
  OnStartInteract.Invoke();
  for (int i = 0; i < _numberOfHits; ++i) {
    host::Collider* c = _masterHandHits[static_cast<size_t>(i)].collider;
    IInteractable* it = c ? FindInteractable(c->gameObject()) : nullptr;
    if (!it || !it->CanInteract()) continue;
    _currentInteractable = it;
    it->Interact();
    if (auto* d = dynamic_cast<IDraggable*>(it)) {
      _currentDraggable = d;
      PickUp();
    }
    return;
  }
}

void MasterHand::PickUp() {
  host::Ray ray;
  if (CastPointer(groundMask, ray) == 0 || !_currentDraggable) return;
  _isHolding = true;
  const host::Vector3 object = _currentDraggable->holdingTransform()->position();
  const host::Vector3 hit = _masterHandHits[0].point;
  _offset = host::Vector3(object.x - hit.x, 0.0f, object.z - hit.z);
}

void MasterHand::Carry() {
  if (!_currentDraggable) return;
  host::Ray ray;
  if (CastPointer(groundMask, ray) == 0) return;
  const host::Vector3 hit = _masterHandHits[0].point;
  if (_currentDraggable->MasterHandDrag()) {
    host::Transform* held = _currentDraggable->holdingTransform();
    const host::Vector3 p = held->position();
    const float t = std::clamp(lerpMoveSpeed * host::Time::deltaTime, 0.0f, 1.0f);
    held->SetPosition({p.x + (hit.x + _offset.x - p.x) * t, p.y, p.z + (hit.z + _offset.z - p.z) * t});
  }
  _currentDraggable->OnDrag();
}

void MasterHand::Release() {
  OnEndInteract.Invoke();
  IDraggable* released = _isHolding ? _currentDraggable : nullptr;
  // Cleared first: the drop may merge the Pux away and start another press handler.
  _isHolding = false;
  _hasFirstClick = false;
  _currentInteractable = nullptr;
  _currentDraggable = nullptr;
  if (released) released->OnEndDrag();
  if (magnetParticle) magnetParticle->Stop();
}

void MasterHand::MagnetSteps() {
  // The point of the latest query that hit anything: normally last frame's ground under the finger.
  const host::Vector3 p = _masterHandHits[0].point;
  if (magnetParticle) {
    magnetParticle->transform()->SetPosition(p);
    magnetParticle->Play();
  }
  const bool held = host::Input::GetMouseButton(0);
  if (held) {
    _numberOfHits = CastPointer(interactableMask, _screenRay);
    // Wooden crates under the finger break; the first thing that is not one ends the run.
    for (int i = 0; i < _numberOfHits; ++i) {
      host::Collider* c = _masterHandHits[static_cast<size_t>(i)].collider;
      _cachedCrate = c ? c->gameObject()->GetComponent<Crate>() : nullptr;
      if (!_cachedCrate) break;
      _cachedCrate->Interact();
    }
    _cachedCrate = nullptr;
  }
  if (_magnetRecentlyUsed) {
    _magnetCooldown += host::Time::deltaTime;
    if (_magnetCooldown >= puxMagnet->CoolDownSeconds) {
      _magnetRecentlyUsed = false;
      host::Log::Info("Magnet CoolDown Ended");
    }
    return;
  }
  if (!held) {
    if (magnetParticle) magnetParticle->Stop();
    return;
  }
  host::Ray ray;
  if (CastPointer(groundMask, ray) > 0 && puxMagnet->Magnetize(p)) {
    _magnetCooldown = 0.0f;
    _magnetRecentlyUsed = true;
  }
}
