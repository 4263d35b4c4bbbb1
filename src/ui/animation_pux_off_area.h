#pragma once
// The notice that a new Pux arrived in an area the player is not watching: its picture plays a short
// animation on the interface. After the animation the notice goes back to its pool, so notices are
// reused instead of piling up.
#include <string>

#include "host/routine.h"
#include "host/scene.h"

namespace host {
class SpriteAnimator;
}
namespace host::ui {
class Image;
}
class GenericObject;

class Animation_PuxOffArea : public host::Component {
 public:
  host::SpriteAnimator* animator = nullptr;
  std::string playAnimation;
  host::ui::Image* puxImage = nullptr;
  GenericObject* genericObject = nullptr;

  void PlayAnimation();

 private:
  host::Routine ReturnAfter(float seconds);
};
