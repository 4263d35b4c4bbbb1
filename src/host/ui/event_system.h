#pragma once
// Routes the primary pointer to the interface. The topmost raycast target under the pointer (the last
// one drawn: canvas sort order, then hierarchy order) decides; its object or the nearest ancestor that
// handles an event receives it. Components receive events by implementing the handler interfaces.
//
//   press      → IPointerDownHandler on the pressed object
//   release    → IPointerUpHandler on it, then IPointerClickHandler when released over the same object
//   move > dragThreshold while held → IBeginDragHandler, then IDragHandler each move, IEndDragHandler
//   hovering (or touching) → IPointerEnterHandler / IPointerExitHandler
//   a press moves the selection → IDeselectHandler on the old object, ISelectHandler on the new one
// A drag taken by another object than the pressed one cancels the click (a list scrolls, its button
// does not fire).
#include "host/frame_hook.h"
#include "host/math.h"
#include "host/scene.h"
#include "host/ui/ui_tree.h"

namespace host::ui {

struct PointerEventData {
  Vector2 position{0.0f};  // screen pixels, top-left origin
  Vector2 delta{0.0f};     // movement since the last frame
  Vector2 pressPosition{0.0f};
  GameObject* hovered = nullptr;       // the object of the topmost raycast target
  GameObject* pointerPress = nullptr;  // the object that took the press
  GameObject* pointerDrag = nullptr;   // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The selected object (the last pressed one that can be selected, e.g. a text field with focus).
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// One frame of the primary pointer.
struct PointerSample {
  Vector2 position{0.0f};
  bool pressed = false;   // went down this frame
  bool held = false;      // is down (true on the pressed frame too)
  bool released = false;  // went up this frame
  // A finger only exists while it touches; a mouse hovers.
  bool touch = false;
};

class EventSystem : public Component {
 public:
  static inline EventSystem* Instance = nullptr;

  float dragThreshold = 10.0f;  // pixels
  // Reads the pointer from the platform input once per frame (in the input phase); tests turn it off
  // and call Process.
  bool readPlatformInput = true;
  // The platform's pointer is a finger (no hovering); desktop mice hover.
  bool touchPointer = false;

  void Process(const PointerSample& pointer);
  // The object of the topmost raycast target at a screen point, or null.
  GameObject* RaycastTop(Vector2 screenPoint);

  // Whether the pointer was over a raycast target at the last Process.
  static bool IsPointerOverUI();
  const PointerEventData& pointer() const { return data_; }
  const UiFrame& frame() const { return frame_; }
  GameObject* selected() const { return selected_; }
  // Moves the selection (null clears it), with OnDeselect / OnSelect.
  void SetSelected(GameObject* object);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ProcessPlatformInput();
  GameObject* TopAt(Vector2 screenPoint) const;  // in frame_
  void UpdateHover(GameObject* top);
  void ForgetDeadObjects();

  PointerEventData data_;
  UiFrame frame_;
  std::vector<GameObject*> hoverChain_;
  std::vector<GameObject*> chainScratch_;
  GameObject* selected_ = nullptr;
  bool held_ = false;
  bool overUi_ = false;
  FrameHook inputHook_{FramePhase::Input, [this] { ProcessPlatformInput(); }};
};

// Sends an event to the first object at or above start that has a component of interface I; returns
// that object (null when none handles it).
template <class I, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    bool handled = false;
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<I*>(c)) {
        fn(*h);
        handled = true;
      }
    }
    if (handled) return o;
  }
  return nullptr;
}

// The first object at or above start with an enabled component of interface I.
template <class I>
GameObject* FindHandler(GameObject* start) {
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return t->gameObject();
  return nullptr;
}

}  // namespace host::ui
