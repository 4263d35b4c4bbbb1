#pragma once
// The common part of controls: interactable flag (also switched off by canvas groups) and the tint of
// the target graphic for the normal, pressed and disabled states.
#include "host/ui/event_system.h"
#include "host/ui/graphic.h"

namespace host::ui {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // defaults to a graphic on the same object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // interactable, and no canvas group above forbids it.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_ && inside_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void ApplyTint();

 private:
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace host::ui
