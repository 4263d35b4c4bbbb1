#pragma once
// Turns the player's pointer into actions in the world: a press picks the first interactable thing
// under it (a tap breaks a crate), and a draggable thing (a Pux) is carried over the ground until the
// release. Does nothing while the pointer is on the interface.
#include <array>

#include "host/event.h"
#include "host/geometry.h"
#include "host/math.h"
#include "host/physics.h"
#include "host/scene.h"

namespace host {
class Camera;
class ParticleSystem;
}  // namespace host
class IInteractable;
class IDraggable;

class MasterHand : public host::Component {
 public:
  static constexpr int kHitSlots = 6;
  // Shared by every ray query of the hand; a query that hits nothing leaves it as it was.
  static inline std::array<host::RaycastHit, kHitSlots> _masterHandHits{};

  host::Event<> OnStartInteract;
  host::Event<> OnEndInteract;
  host::Camera* mainCamera = nullptr;
  int interactableMask = host::Physics::AllLayers;
  int groundMask = host::Physics::AllLayers;
  int uiMask = 0;
  host::ParticleSystem* magnetParticle = nullptr;
  float lerpMoveSpeed = 20.0f;
  IInteractable* _currentInteractable = nullptr;
  IDraggable* _currentDraggable = nullptr;
  host::Vector3 _offset{0.0f};
  host::Ray _screenRay{};
  int _numberOfHits = 0;
  bool _isHolding = false;
  bool _hasFirstClick = false;

  IInteractable* CurrentInteractable() const { return _currentInteractable; }
  bool isHolding() const { return _isHolding; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void HandSteps();
  void Press();
  void PickUp();
  void Carry();
  void Release();
  // Casts the pointer ray against the mask into the shared buffer; the hit count.
  int CastPointer(int mask, host::Ray& ray);
  host::Camera* RayCamera();
};
