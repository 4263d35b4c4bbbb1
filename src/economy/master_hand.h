#pragma once
// Turns the player's pointer into actions in the world: a press picks the first interactable thing
// under it (a tap breaks a crate), and a draggable thing (a Pux) is carried over the ground until the
// release. While the magnet's active phase runs it is in magnet mode instead: holding the pointer
// breaks the wooden crates under it and merges the Puxes round the held point, with a pause after
// each merge. Does nothing while the pointer is on the interface.
#include <array>
#include <memory>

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
class Crate;
class PuxMagnet;

class MasterHand : public host::Component {
 public:
  static constexpr int kHitSlots = 6;
  // Shared by every ray query of the hand; a query that hits nothing leaves it as it was.
  static inline std::array<host::RaycastHit, kHitSlots> _masterHandHits{};
  static inline Crate* _cachedCrate = nullptr;

  host::Event<> OnStartInteract;
  host::Event<> OnEndInteract;
  host::Camera* mainCamera = nullptr;
  int interactableMask = host::Physics::AllLayers;
  int groundMask = host::Physics::AllLayers;
  int uiMask = 0;
  host::ParticleSystem* magnetParticle = nullptr;
  float lerpMoveSpeed = 20.0f;
  PuxMagnet* puxMagnet = nullptr;
  IInteractable* _currentInteractable = nullptr;
  IDraggable* _currentDraggable = nullptr;
  host::Vector3 _offset{0.0f};
  host::Ray _screenRay{};
  int _numberOfHits = 0;
  bool _isHolding = false;
  bool _hasFirstClick = false;
  bool _isMagnetActive = false;
  bool _isMagnetRefreshing = false;
  bool _magnetRecentlyUsed = false;
  float _magnetCooldown = 0.0f;  // game seconds since the last magnet merge

  IInteractable* CurrentInteractable() const { return _currentInteractable; }
  bool isHolding() const { return _isHolding; }
  bool isMagnetMode() const { return _isMagnetActive && !_isMagnetRefreshing; }

  void OnMagnetActive() { _isMagnetActive = true; }
  void OnMagnetInactive() { _isMagnetActive = false; }
  void OnMagnetStartRefresh() { _isMagnetRefreshing = true; }
  void OnMagnetEndRefresh() { _isMagnetRefreshing = false; }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandSteps();
  void MagnetSteps();
  void Press();
  void PickUp();
  void Carry();
  void Release();
  // Casts the pointer ray against the mask into the shared buffer; the hit count.
  int CastPointer(int mask, host::Ray& ray);
  host::Camera* RayCamera();

  host::EventToken _magnetTokens[4] = {};
  std::weak_ptr<char> _magnetAlive;
};
