/*
 * Starts an endless ping-pong tween from startScale on each activation and cancels it by its
 * stored id on deactivation.
 */
#include "ui/tween_loop_size.h"

void Tween_LoopSize::OnEnable() {
  if (!thisGo) thisGo = gameObject();
  thisGo->transform()->localScale = startScale;
  animationId =
      host::Tween::Scale(thisGo, finalScale, duration).SetEase(transitionType).SetLoopPingPong(-1).id();
}

void Tween_LoopSize::OnDisable() {
  if (animationId != -1) host::Tween::Cancel(animationId);
  animationId = -1;
}
