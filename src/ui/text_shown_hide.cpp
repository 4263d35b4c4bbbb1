/*
 * Runs the label's grow tween and its clearing timer, which StartTextAnim restarts together.
 */
#include "ui/text_shown_hide.h"

void TextShownHide::Start() {
  if (plusText) plusText->SetText("");
}

void TextShownHide::StartTextAnim(long long views, host::Vector2 moveToPos) {
  if (!plusText || !plusTextTransform) return;
  // A new label replaces the one still showing, with its clock.
  if (tweenId != -1) host::Tween::Cancel(tweenId);
  // An old timer would clear the new label too early: with a second call 0.4 s after the first, it
  // would vanish after 0.1 s.
  CancelInvoke("HideOrChangeText");
  host::GameObject* label = plusTextTransform->gameObject();
  label->transform()->localScale = {sizeLittle.x, sizeLittle.y, 0.0f};
  plusText->SetText(std::to_string(views) + "V+");
  plusTextTransform->SetScreenPosition(moveToPos);
  tweenId = host::Tween::Scale(label, {sizeBig.x, sizeBig.y, 0.0f}, velocity).SetEase(animationCurve).id();
  Invoke("HideOrChangeText", 0.5f, [this] { HideOrChangeText(); });
}

void TextShownHide::HideOrChangeText() {
  if (plusText) plusText->SetText("");
}
