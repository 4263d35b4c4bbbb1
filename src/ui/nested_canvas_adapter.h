#pragma once
// A child canvas that follows the main canvas's mode: in camera mode it sorts on its own, on the "UI"
// layer at its desired order; in overlay mode it draws with its parent.
#include "host/scene.h"
#include "host/ui/canvas.h"

class NestedCanvasAdapter : public host::Component {
 public:
  int desiredOrder = 10;
  host::ui::Canvas* childCanvas = nullptr;

  void CameraSpace(bool isCameraSpace);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
