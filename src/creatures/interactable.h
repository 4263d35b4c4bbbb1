#pragma once
// How touchable things meet the master hand: something that can be picked (a crate), something that
// can also be carried with the finger (a Pux, the cookie). The hand finds these on the objects its
// pointer ray hits.
namespace host {
class GameObject;
class Transform;
}  // namespace host

class IInteractable {
 public:
  virtual ~IInteractable() = default;
  // Whether the hand may pick this now.
  virtual bool CanInteract() const { return true; }
  // Once, when picked on the press.
  virtual void Interact() = 0;
};

class IDraggable : public IInteractable {
 public:
  // Whether the hand moves holdingTransform with the finger.
  virtual bool MasterHandDrag() const { return true; }
  virtual host::Transform* holdingTransform() = 0;
  void Interact() override { OnBeginDrag(); }
  virtual void OnBeginDrag() = 0;
  // Every frame while held.
  virtual void OnDrag() = 0;
  virtual void OnEndDrag() = 0;
};

// The first enabled component of the object that is an IInteractable, or null.
IInteractable* FindInteractable(host::GameObject* object);
