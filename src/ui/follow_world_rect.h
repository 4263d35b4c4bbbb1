#pragma once
// Lays an interface rectangle over a rectangle of the world: the face of the discovery card, whose
// name and description must sit on the card at every screen size instead of at fixed canvas spots.
// The world rectangle is `size` wide and tall round `centre`, in the local units of `target`, in
// its plane. The element's parent must cover the whole screen (a root canvas).
//
//   auto* f = canvas->AddComponent<FollowWorldRect>();
//   f->target = card->transform(); f->centre = {0, -1.09f}; f->size = {1.7f, 0.37f}; f->label = plate;
#include "host/math.h"
#include "host/scene.h"

namespace host::ui {
class RectTransform;
}

class FollowWorldRect : public host::Component {
 public:
  host::Transform* target = nullptr;
  host::Vector2 centre{0.0f};
  host::Vector2 size{1.0f};
  host::ui::RectTransform* label = nullptr;  // its own object's when not set

  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  // Late in the frame would be better still; the card moves in routines, which run after Update,
  // so the texts are drawn where the card was a frame earlier at most, and it is still by then.
  void Update() override { Refresh(); }
};
