/*
 * Queues pointer events as they are injected and folds them into one shared state when
 * ApplyPending runs. The getters read only that state, so an injected event stays unseen until the
 * next ApplyPending. Injecting or asking also attaches the frame hook, through which the Input
 * phase comes to drain the queue.
 */
#include "host/input.h"

#include <vector>

#include "host/frame_hook.h"
#include "host/time.h"

namespace host {

namespace {

enum class PointerEvent : uint8_t { Press, Move, Release };

struct Pending {
  PointerEvent kind;
  Vector2 at;
};

struct PointerState {
  bool held = false;
  bool down = false;
  bool up = false;
  Vector2 position{0.0f};
  int appliedFrame = -1;
  std::vector<Pending> queue;
};

PointerState& State() {
  static PointerState state = [] {
    PointerState s;
    s.queue.reserve(16);  // a frame's events, so the first of them does not allocate in a frame
    return s;
  }();
  return state;
}

FrameHook& Hook() {
  static FrameHook hook(FramePhase::Input, &Input::ApplyPending, &Input::Reset);
  return hook;
}

void Push(PointerEvent kind, Vector2 at) {
  Hook().Attach();
  State().queue.push_back({kind, at});
}

bool IsPrimary(int button) {
  Hook().Attach();
  return button == 0;
}

}  // namespace

void Input::ApplyPending() {
  PointerState& s = State();
  // Only the first call in a frame clears the edges. A press applied in frame 7 survives a second
  // call in frame 7 and is dropped by the first one in frame 8.
  if (s.appliedFrame != Time::frameCount) {
    s.appliedFrame = Time::frameCount;
    s.down = s.up = false;
  }
  for (const Pending& e : s.queue) {
    switch (e.kind) {
      case PointerEvent::Press:
        s.position = e.at;
        // A repeated press while held moves the pointer but raises no second edge.
        if (!s.held) s.down = true;
        s.held = true;
        break;
      case PointerEvent::Move:
        s.position = e.at;
        break;
      case PointerEvent::Release:
        // Press and release in one batch leave down and up both true with held false; a release
        // without a press changes nothing.
        if (s.held) s.up = true;
        s.held = false;
        break;
    }
  }
  s.queue.clear();
}

void Input::Reset() {
  PointerState& s = State();
  s.held = s.down = s.up = false;
  s.position = Vector2(0.0f);
  s.appliedFrame = -1;
  s.queue.clear();
}

bool Input::GetMouseButtonDown(int button) {
  return IsPrimary(button) && State().down;
}
bool Input::GetMouseButton(int button) {
  return IsPrimary(button) && State().held;
}
bool Input::GetMouseButtonUp(int button) {
  return IsPrimary(button) && State().up;
}

Vector2 Input::mousePosition() {
  Hook().Attach();
  return State().position;
}

int Input::touchCount() {
  Hook().Attach();
  const PointerState& s = State();
  return s.held || s.up ? 1 : 0;
}

void Input::InjectPress(float x, float y) {
  Push(PointerEvent::Press, {x, y});
}
void Input::InjectMove(float x, float y) {
  Push(PointerEvent::Move, {x, y});
}
void Input::InjectRelease() {
  // ApplyPending ignores a release's position, so the pointer stays at the last press or move.
  Push(PointerEvent::Release, State().position);
}

}  // namespace host
