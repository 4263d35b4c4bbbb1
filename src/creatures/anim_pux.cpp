/*
 * Makes a transform breathe by swinging its scale along a sine between two extremes. Awake takes
 * the resting scale and derives both from it; enabling and disabling return to it.
 */
#include "creatures/anim_pux.h"

#include <algorithm>
#include <cmath>

#include "host/random.h"
#include "host/time.h"

void AnimPux::Awake() {
  if (!transformAnimate) transformAnimate = transform();
  _firstLocalScale = transformAnimate->localScale;
  // A third of the excess over 1: a breathingFactor of 1.3 gives 1.1. One axis is multiplied by it
  // and the other divided, so x times y is the same at both extremes.
  const float f = (breathingFactor - 1.0f) / 3.0f + 1.0f;
  const host::Vector3 first = _firstLocalScale;
  _lowerScale = {first.x / f, first.y * f, first.z};
  _higherScale = {first.x * f, first.y / f, first.z};
}

void AnimPux::OnEnable() {
  transformAnimate->localScale = _firstLocalScale;
  startTime = host::Time::time;
  randomOffset = host::Random::Range(0.0f, 6.2831855f);
}

void AnimPux::Update() {
  const float k = excited ? 30.0f : 1.0f;
  const float s = std::sin((host::Time::time - startTime + randomOffset) * 4.0f / (breathingSeconds / k));
  const float t = std::clamp((s + 1.0f) * 0.5f, 0.0f, 1.0f);
  transformAnimate->localScale = _lowerScale + (_higherScale - _lowerScale) * t;
}

void AnimPux::OnDisable() {
  transformAnimate->localScale = _firstLocalScale;
}
