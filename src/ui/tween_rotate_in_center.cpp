#include "ui/tween_rotate_in_center.h"

#include "host/random.h"

void TweenRotateInCenter::Start() {
  if (playMode == PlayOn::PlayOnStart) Play();
}

void TweenRotateInCenter::OnEnable() {
  if (playMode == PlayOn::PlayOnActivation) Play();
}

void TweenRotateInCenter::OnDisable() {
  // Deactivation drops a pending delayed start; a running spin goes on with the object.
  if (delayed_ && leanId == -1) isPlaying = false;
  delayed_ = {};
}

void TweenRotateInCenter::Play() {
  if (timerInSeconds != 0.0f)
    StartMovementWithTimer(timerInSeconds);
  else
    RotateInCenter();
}

void TweenRotateInCenter::StartSpin() {
  // A new start replaces the old spin instead of adding a second one.
  if (leanId != -1) host::Tween::Cancel(gameObject(), leanId);
  leanId = host::Tween::RotateAroundLocal(gameObject(), rotationDirection, 360.0f, rotationVelocity)
               .SetEase(host::Ease::Linear)
               .SetRepeat(-1)
               .id();
}

void TweenRotateInCenter::RotateInCenter() {
  StopRoutine(delayed_);
  isPlaying = true;
  StartSpin();
}

host::Routine TweenRotateInCenter::SpinAfter(float seconds) {
  co_await host::Wait::Seconds(seconds);
  delayed_ = {};
  StartSpin();
}

void TweenRotateInCenter::StartMovementWithTimer(float t) {
  StopRoutine(delayed_);
  isPlaying = true;
  delayed_ = StartRoutine(SpinAfter(t));
}

void TweenRotateInCenter::RotateInCenterWithTimer() {
  StartMovementWithTimer(host::Random::Range(0.1f, 0.5f));
}

void TweenRotateInCenter::StopRotation() {
  if (!isPlaying) return;
  // Stopped while still waiting to start: the spin must not begin afterwards.
  StopRoutine(delayed_);
  if (leanId != -1) {
    host::Tween::Cancel(gameObject(), leanId);
    leanId = -1;
  }
  isPlaying = false;
}
