/*
 * Sends pointer clicks and direct presses through one shared check.
 */
#include "host/ui/button.h"

namespace host::ui {

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace host::ui
