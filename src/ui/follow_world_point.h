#pragma once
// Keeps an interface element over a point of the world (a coin's amount, a hint arrow over a crate),
// whatever the camera and the screen size are.
#include "host/math.h"
#include "host/scene.h"

namespace host::ui {
class RectTransform;
}

class FollowWorldPoint : public host::Component {
 public:
  // What to follow: the target's position, or worldPoint when there is no target.
  host::Transform* target = nullptr;
  host::Vector3 worldPoint{0.0f};
  // The element that moves; its own object's when not set.
  host::ui::RectTransform* label = nullptr;
  // Added to the point's screen position, in pixels (top-left origin: negative y is higher up).
  host::Vector2 screenOffset{0.0f};

  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
};
