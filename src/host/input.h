#pragma once
// The primary pointer: mouse button 0 or the first finger. Platform events (and tests) come in through
// Inject*; they are buffered and applied at the start of the frame, in its Input phase, so the whole
// frame sees one consistent state and a press and a release within one frame are both seen.
//
// Only button 0 exists; asking about another button answers false.
#include <cstdint>

#include "host/math.h"

namespace host {

class Input {
 public:
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held now
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector2 mousePosition();              // pixels from the top-left; the last known position
  // Fingers on the screen: 1 while the pointer is held and in the frame it is released, else 0.
  static int touchCount();

  static void InjectPress(float x, float y);
  static void InjectMove(float x, float y);
  static void InjectRelease();

  // Applies the buffered events now. The frame loop's Input phase does this; a platform backend that
  // pumps its events inside that phase may call it again right after. Calling it more than once in a
  // frame keeps what the frame has already seen.
  static void ApplyPending();
  // Forgets every state and buffered event (a new loop starts from a released pointer).
  static void Reset();
};

}  // namespace host
