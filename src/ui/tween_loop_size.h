#pragma once
// A breathing scale: from startScale to finalScale and back, for as long as the object is active.
#include "host/math.h"
#include "host/scene.h"
#include "host/tween.h"

class Tween_LoopSize : public host::Component {
 public:
  int animationId = -1;
  host::Ease transitionType = host::Ease::InOutSine;
  float duration = 0.5f;
  host::Vector3 startScale{1.0f, 1.0f, 1.0f};
  host::Vector3 finalScale{0.8f, 0.8f, 0.8f};
  host::GameObject* thisGo = nullptr;  // the object to scale; this one when not set

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
