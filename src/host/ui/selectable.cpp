/*
 * Follows the pointer's press and hover state and writes the matching tint to the target graphic.
 * The tint is set after each pointer event and again every frame, so a change of the flag or of a
 * canvas group shows without any event.
 */
#include "host/ui/selectable.h"

#include "host/ui/canvas.h"

namespace host::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
  pressed_ = IsInteractable();
  inside_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  // The press is kept, so coming back with the pointer still down looks pressed again.
  inside_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = inside_ = false;
  ApplyTint();
}

void Selectable::Update() {
  ApplyTint();
}

void Selectable::ApplyTint() {
  if (!targetGraphic) return;
  targetGraphic->tint = !IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor;
}

}  // namespace host::ui
