#pragma once
// The breathing of a Pux picture: its local scale alternately widens and narrows, each Pux out of
// step with the others.
#include "host/math.h"
#include "host/scene.h"

class AnimPux : public host::Component {
 public:
  host::Transform* transformAnimate = nullptr;  // the own transform unless the scene sets one
  float breathingFactor = 1.1f;
  float breathingSeconds = 3.5f;
  bool excited = false;  // breathes 30 times faster
  host::Vector3 _firstLocalScale{1.0f};
  host::Vector3 _lowerScale{1.0f};
  host::Vector3 _higherScale{1.0f};
  float randomOffset = 0.0f;
  float startTime = 0.0f;

  void IsExcited(bool value) { excited = value; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};
