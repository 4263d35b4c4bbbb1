#pragma once
// While its object is active, the main canvas is in camera mode.
#include "host/scene.h"

class ChangeCanvasRenderMode : public host::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};
