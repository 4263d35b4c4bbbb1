#pragma once
// Makes a window grow in with a scale animation and the "openwindow" sound whenever it opens.
#include "host/math.h"
#include "host/scene.h"
#include "host/tween.h"

class WindowUIPopUp : public host::Component {
 public:
  bool triggerOnAwake = true;
  host::Ease transitionType = host::Ease::OutBack;
  host::GameObject* thisGo = nullptr;
  float duration = 0.5f;
  host::Vector3 startScale{0.0f};
  host::Vector3 finalScale{1.0f};

  // The grow animation at any time, without the sound.
  void ForceAnimation();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Grow();
  int _tween = -1;
};
