/*
 * Restarts the notice's animation and releases its GenericObject once the clip's length has
 * passed.
 */
#include "ui/animation_pux_off_area.h"

#include "core/generic_object.h"
#include "host/animator.h"

void Animation_PuxOffArea::PlayAnimation() {
  if (animator) {
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    animator->Play(playAnimation);
  }
  if (!gameObject()->activeInHierarchy()) return;
  // Cancels an earlier pending return, which would otherwise cut this animation short.
  StopAllRoutines();
  StartRoutine(ReturnAfter(animator ? animator->currentClipLength() : 0.0f));
}

host::Routine Animation_PuxOffArea::ReturnAfter(float seconds) {
  co_await host::Wait::Seconds(seconds);
  if (genericObject) genericObject->Release();
}
