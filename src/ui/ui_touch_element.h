#pragma once
// Marks an interface element that takes touches: while a finger is over one, the world ignores it.
#include "host/scene.h"
#include "host/ui/event_system.h"

class UITouchElement : public host::Component,
                       public host::ui::IPointerEnterHandler,
                       public host::ui::IPointerExitHandler {
 public:
  static inline UITouchElement* _touching = nullptr;
  static bool IsTouching() { return _touching != nullptr; }

  void OnPointerEnter(host::ui::PointerEventData& e) override;
  void OnPointerExit(host::ui::PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
};
