#pragma once
#include "host/event.h"
#include "host/ui/selectable.h"

namespace host::ui {

// A check box: a click flips isOn; the check graphic shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Graphic* graphic = nullptr;  // the check mark
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Awake() override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace host::ui
