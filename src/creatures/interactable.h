#pragma once
// How touchable things meet the master hand: something that can be picked (a crate), something that
// can also be carried with the finger (a Pux, the cookie). The hand finds these on the objects its
// pointer ray hits.
#include "host/ui/event_system.h"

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

// Dragged as an interface element by the event system instead of by the hand: its pointer drag events
// become the drag of IDraggable.
class IDraggable_UI : public IDraggable,
                      public host::ui::IBeginDragHandler,
                      public host::ui::IDragHandler,
                      public host::ui::IEndDragHandler {
 public:
  using IDraggable::OnBeginDrag;
  using IDraggable::OnDrag;
  using IDraggable::OnEndDrag;
  void OnBeginDrag(host::ui::PointerEventData&) override { OnBeginDrag(); }
  void OnDrag(host::ui::PointerEventData&) override { OnDrag(); }
  void OnEndDrag(host::ui::PointerEventData&) override { OnEndDrag(); }
};

// The first enabled component of the object that is an IInteractable, or null.
IInteractable* FindInteractable(host::GameObject* object);
