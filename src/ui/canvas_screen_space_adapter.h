#pragma once
// Moves the main interface canvas between overlay mode and camera mode (so that 3D effects can be drawn
// in front of it), and its nested canvases with it.
#include <vector>

#include "host/scene.h"
#include "host/ui/canvas.h"

class NestedCanvasAdapter;

class CanvasScreenSpaceAdapter : public host::Component {
 public:
  static inline CanvasScreenSpaceAdapter* Instance = nullptr;
  static inline std::vector<NestedCanvasAdapter*> nested;
  static inline bool isCurrentCameraSpace = false;

  host::ui::Canvas* canvas = nullptr;

  void CameraSpace(bool isCameraSpace);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
