#include "ui/window_ui_pop_up.h"

#include "core/sfx.h"

void WindowUIPopUp::OnEnable() {
  if (triggerOnAwake) Grow();
  PlaySFX("openwindow");
}

void WindowUIPopUp::OnDisable() {
  // A window closed halfway through its growth reopens at its full size, not at the halfway scale.
  if (_tween >= 0 && host::Tween::Cancel(_tween)) transform()->localScale = finalScale;
  _tween = -1;
}

void WindowUIPopUp::ForceAnimation() {
  Grow();
}

void WindowUIPopUp::Grow() {
  thisGo = gameObject();
  host::Transform* t = thisGo->transform();
  // A grow still under way is not a scale the window was given: it restarts towards the same size.
  if (_tween >= 0 && host::Tween::Cancel(_tween)) t->localScale = finalScale;
  const host::Vector3 d = t->localScale - finalScale;
  if (glm::dot(d, d) >= 1e-10f) finalScale = t->localScale;
  t->localScale = startScale;
  // Real time: a window opened while the game is paused must still appear.
  _tween = host::Tween::Scale(thisGo, finalScale, duration).SetEase(transitionType).SetIgnoreTimeScale(true);
}
