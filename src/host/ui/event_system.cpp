/*
 * Turns pointer samples into handler calls on interface objects. The input hook or a direct caller
 * gives Process one sample; it rebuilds frame_, drops remembered objects that left it, finds the
 * topmost target, then deals with hover, press, drag and release in that order. data_ carries the
 * press and drag targets from one call to the next and goes to the pointer handlers by reference,
 * so a change made in a handler is seen by the steps after it.
 */
#include "host/ui/event_system.h"

#include <algorithm>
#include <utility>

#include "host/input.h"
#include "host/ui/graphic.h"

namespace host::ui {
namespace {

// Calls fn on the enabled components of this one object, without climbing to its parents. The
// index and the size re-read on each pass let a handler add components without leaving the loop a
// stale iterator.
template <class I, class Fn>
void Execute(GameObject* o, Fn&& fn) {
  if (!o) return;
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) fn(*h);
  }
}

}  // namespace

void EventSystem::Awake() {
  PublishInstance(Instance, this);
  inputHook_.Attach();
}

// Also hooks in when the loop was made after this object.
void EventSystem::Update() {
  inputHook_.Attach();
}

void EventSystem::OnDestroy() {
  // The hook's callback captures this, so it must not run once the object is gone.
  inputHook_.Detach();
  RetractInstance(Instance, this);
}

void EventSystem::ProcessPlatformInput() {
  // The hook stays attached while the component is disabled, hence the check on each call.
  if (!readPlatformInput || !isActiveAndEnabled()) return;
  Input::ApplyPending();  // the pointer as this frame sees it, whichever hook ran first
  PointerSample s;
  s.position = Input::mousePosition();
  s.pressed = Input::GetMouseButtonDown(0);
  s.held = Input::GetMouseButton(0);
  s.released = Input::GetMouseButtonUp(0);
  s.touch = touchPointer;
  Process(s);
}

bool EventSystem::IsPointerOverUI() {
  return Instance && Instance->overUi_;
}

// Overwrites frame_, but leaves the remembered press, hover and selection alone until the next
// Process.
GameObject* EventSystem::RaycastTop(Vector2 p) {
  BuildUiFrame(frame_);  // the interface as it is now, not as the last Process saw it
  return TopAt(p);
}

// Walks the draw order backwards, so the last drawn wins. A graphic that is no raycast target lets
// the point through to whatever lies below it.
GameObject* EventSystem::TopAt(Vector2 p) const {
  for (auto it = frame_.items.rbegin(); it != frame_.items.rend(); ++it) {
    const DrawItem& d = *it;
    if (!d.graphic->raycastTarget || !d.blocksRaycasts) continue;
    if (d.clipped && !d.clip.Contains(p.x, p.y)) continue;
    if (d.graphic->Raycast(p)) return d.graphic->gameObject();
  }
  return nullptr;
}

// Must follow BuildUiFrame and come before the remembered pointers are used. Objects dropped here
// get no exit, deselect or end-drag call.
void EventSystem::ForgetDeadObjects() {
  // Objects destroyed or deactivated since the last frame are no longer in the walk.
  auto alive = [this](GameObject*& o) {
    if (o && !frame_.Contains(o)) o = nullptr;
  };
  alive(data_.pointerPress);
  alive(data_.pointerDrag);
  alive(selected_);
  std::erase_if(hoverChain_, [this](GameObject* o) { return !frame_.Contains(o); });
  if (!data_.pointerDrag) data_.dragging = false;
}

void EventSystem::SetSelected(GameObject* object) {
  if (object == selected_) return;
  // selected_ already holds the new object when OnDeselect runs.
  GameObject* old = std::exchange(selected_, object);
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(selected_, [](ISelectHandler& h) { h.OnSelect(); });
}

// The chain runs from the target up to its root, so parents count as hovered too. Moving between
// two buttons of one panel exits the first and enters the second; the panel hears nothing.
void EventSystem::UpdateHover(GameObject* top) {
  std::vector<GameObject*>& chain = chainScratch_;
  chain.clear();
  for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
  // Leave the old chain's objects that are not in the new one, innermost first; then enter outermost first.
  for (GameObject* o : hoverChain_)
    if (std::find(chain.begin(), chain.end(), o) == chain.end())
      Execute<IPointerExitHandler>(o, [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (std::find(hoverChain_.begin(), hoverChain_.end(), *it) == hoverChain_.end())
      Execute<IPointerEnterHandler>(*it, [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
  hoverChain_.swap(chain);
}

void EventSystem::Process(const PointerSample& s) {
  BuildUiFrame(frame_);
  ForgetDeadObjects();
  GameObject* top = TopAt(s.position);
  // The release frame still counts for a finger, so the end of a tap is reported as over the
  // interface.
  overUi_ = top != nullptr && (!s.touch || s.held || s.released);
  // Without an earlier held frame there is no movement to report; a new touch far from the last
  // one would otherwise look like a jump.
  data_.delta = held_ ? s.position - data_.position : Vector2(0.0f);
  data_.position = s.position;
  data_.hovered = top;
  if (!s.touch || s.held || s.pressed) UpdateHover(top);

  if (s.pressed) {
    data_.pressPosition = s.position;
    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.delta = Vector2(0.0f);
    GameObject* down = ExecuteHierarchy<IPointerDownHandler>(
        top, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // An object with only a click handler can still take the press.
    data_.pointerPress = down ? down : FindHandler<IPointerClickHandler>(top);
    data_.pointerDrag = FindHandler<IDragHandler>(top);
    // A press on nothing selectable clears the selection.
    SetSelected(FindHandler<ISelectHandler>(top));
  }
  held_ = s.held && !s.released;

  if (s.held && data_.pointerDrag) {
    // Measured from the press point, so slow movement adds up: with a threshold of 10, an offset
    // of (6, 8) starts the drag.
    if (!data_.dragging && glm::length(s.position - data_.pressPosition) >= dragThreshold) {
      data_.dragging = true;
      Execute<IBeginDragHandler>(data_.pointerDrag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
      if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
        Execute<IPointerUpHandler>(data_.pointerPress,
                                   [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.pointerPress = nullptr;
      }
      // An object that takes both press and drag keeps its click.
      data_.eligibleForClick = data_.eligibleForClick && data_.pointerPress != nullptr;
      // The movement that started the drag counts as its first step.
      data_.delta = s.position - data_.pressPosition;
    }
    if (data_.dragging && data_.delta != Vector2(0.0f) && data_.pointerDrag)
      Execute<IDragHandler>(data_.pointerDrag, [this](IDragHandler& h) { h.OnDrag(data_); });
  }

  if (s.released) {
    if (GameObject* press = data_.pointerPress) {
      Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      // The nearest click handler under the release point must be the pressed object itself.
      if (data_.eligibleForClick && FindHandler<IPointerClickHandler>(top) == press)
        Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging && data_.pointerDrag)
      Execute<IEndDragHandler>(data_.pointerDrag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    // Cleared only after the callbacks, which still read these targets through data_.
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
    held_ = false;
    if (s.touch) UpdateHover(nullptr);  // the finger is gone
  }
}

}  // namespace host::ui
