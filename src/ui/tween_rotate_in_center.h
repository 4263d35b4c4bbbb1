#pragma once
// An endless spin around a local axis at a constant speed, started on start, on every activation or
// by a control.
#include "host/math.h"
#include "host/routine.h"
#include "host/scene.h"
#include "host/tween.h"

enum class PlayOn { PlayOnCall = 0, PlayOnStart = 1, PlayOnActivation = 2 };

class TweenRotateInCenter : public host::Component {
 public:
  PlayOn playMode = PlayOn::PlayOnStart;
  float rotationVelocity = 2.0f;  // seconds per full turn
  host::Vector3 rotationDirection{0.0f, 0.0f, -1.0f};
  host::Ease transitionType = host::Ease::Linear;  // not used by the spin
  float timerInSeconds = 0.0f;
  bool isPlaying = false;
  int leanId = -1;

  void RotateInCenter();
  void StartMovementWithTimer(float t);
  void RotateInCenterWithTimer();
  void StopRotation();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Play();
  void StartSpin();
  host::Routine SpinAfter(float seconds);
  host::RoutineHandle delayed_;
};
