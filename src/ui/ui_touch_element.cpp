#include "ui/ui_touch_element.h"

void UITouchElement::OnPointerEnter(host::ui::PointerEventData&) {
  _touching = this;
}

// Only the element being touched lets go: another element that leaves or goes away must not clear
// the touch of the one under the finger.
void UITouchElement::OnPointerExit(host::ui::PointerEventData&) {
  if (_touching == this) _touching = nullptr;
}

void UITouchElement::OnDisable() {
  if (_touching == this) _touching = nullptr;
}

void UITouchElement::OnDestroy() {
  if (_touching == this) _touching = nullptr;
}
