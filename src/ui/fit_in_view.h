#pragma once
// Keeps a rectangle held in front of the camera inside a part of the screen, whatever the view's
// field of view (it changes per area, and with the screen's shape) and the screen's size: the
// discovery card, whose fixed world size ran off narrow screens and under the currency counters.
// Each frame it scales its object in x and y, never in z, to the largest scale at which the
// rectangle fits: its angular size follows the view while its distance from the camera, and with it
// its place among the world's drawings, stays.
//
// The object faces the camera (a child of it, or of something turned with it). The rectangle is
// `size` round `centre` in the object's own units, in its plane `depth` in front of it; the scale
// acts round the object's origin, so a rectangle off the view's axis moves as it shrinks.
//
//   auto* fit = splash->AddComponent<FitInView>();
//   fit->camera = camera;
//   fit->centre = {0.0f, 0.5f}; fit->size = {2.6f, 3.4f}; fit->depth = 6.0f;
//   fit->space = cardSpace;  // a rectangle of a root canvas: the safe area less the counters
#include "host/math.h"
#include "host/scene.h"

namespace host {
class Camera;
}
namespace host::ui {
class RectTransform;
}

class FitInView : public host::Component {
 public:
  host::Camera* camera = nullptr;  // the main camera when not set
  host::Vector2 centre{0.0f};
  host::Vector2 size{1.0f};
  float depth = 1.0f;
  // Where on screen the rectangle must stay: this rectangle of the interface, or the whole screen.
  host::ui::RectTransform* space = nullptr;

  // The largest scale at which the rectangle lies inside the space in this frame's view; 0 when
  // none does (no camera, the rectangle behind it, or the point it is scaled round outside the space).
  float FitScale() const;
  // Applies FitScale to the object's x and y scale; a 0 leaves the scale as it was.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
};
