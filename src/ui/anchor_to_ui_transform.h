#pragma once
// Keeps a world object on an interface element while the main canvas is in camera mode.
#include "host/scene.h"
#include "host/ui/rect_transform.h"

class AnchorToUiTransform : public host::Component {
 public:
  host::ui::RectTransform* uiTarget = nullptr;

 protected:
  void Update() override;
};
