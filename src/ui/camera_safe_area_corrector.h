#pragma once
// Re-centres the world on the safe area: shifts the world's parent by the difference between the
// centre of the full screen and the centre of the safe-area panel, seen at the camera's distance.
#include "host/math.h"
#include "host/scene.h"
#include "host/ui/rect_transform.h"

namespace host {
class Camera;
}
class CanvasHelper;

class CameraSafeAreaCorrector : public host::Component {
 public:
  host::ui::RectTransform* safeCenter = nullptr;  // centre of the safe-area panel
  host::ui::RectTransform* realCenter = nullptr;  // centre of the full screen
  CanvasHelper* canvasHelper = nullptr;
  host::Transform* cameraPivot = nullptr;    // the camera's parent; its local depth is the distance
  host::Transform* safeAreaPivot = nullptr;  // the world's parent that is shifted
  host::Camera* cam = nullptr;

  void ApplyTransforms();
  host::Vector3 PixelToWorld(host::Vector2 pixelPos) const;

 protected:
  void Start() override;
  void Update() override;
};
