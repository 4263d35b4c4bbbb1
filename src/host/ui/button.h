#pragma once
#include "host/event.h"
#include "host/ui/selectable.h"

namespace host::ui {

// Clicked when pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  // Listeners: onClick.Add(fn) returns a token for Remove; onClick.Clear() removes them all.
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // As if clicked (automation, keyboard): only while interactable.
  void Press();
};

}  // namespace host::ui
