/*
 * Keeps ActivePuxs in step with enabling and disabling, and grows each Pux from zero to its own
 * scale when it appears. OnEnable puts ScaleIn off to the end of the frame; ScaleIn starts the
 * tween and a routine that starts it over if the scale was not reached.
 */
#include "creatures/pux.h"

#include <algorithm>

#include "core/extensions.h"
#include "host/log.h"
#include "host/scene.h"
#include "host/tween.h"

void Pux::Awake() {
  // Must be read before the first ScaleIn sets the scale to zero.
  ogScale = transform()->localScale;
}

void Pux::OnEnable() {
  _isMerging = false;
  ActivePuxs.push_back(this);
  // At the end of the frame: whoever took the Pux from its pool has placed it by then.
  Extensions::ExecuteInEndOfFrame(this, [this] { ScaleIn(); });
}

void Pux::OnDisable() {
  host::Tween::Cancel(animationInt);
  animationInt = -1;
  std::erase(ActivePuxs, this);
}

void Pux::StartMerging() {
  if (_isMerging) return;
  _isMerging = true;
  OnStartMerging.Invoke();
}

void Pux::ScaleIn() {
  host::Tween::Cancel(animationInt);
  transform()->localScale = host::Vector3(0.0f);
  animationInt = host::Tween::Scale(gameObject(), ogScale, 0.25f).SetEase(host::Ease::OutBack);
  StopAllRoutines();
  StartRoutine(CheckScaleIn());
}

host::Routine Pux::CheckScaleIn() {
  co_await host::Wait::Seconds(0.251f);
  if (glm::distance(transform()->localScale, ogScale) >= 0.00001f) {
    host::Log::Info("Reintentando animacion");
    ScaleIn();
  }
}
