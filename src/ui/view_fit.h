#pragma once
// Fits the world view to the screen's shape. The views are set for a 9:16 portrait screen; on a
// narrower one every view's field of view widens so each area keeps its whole width on screen (a
// wider one just shows more meadow round it). And the camera shifts within its rig so the view
// centres on the safe area, clear of a notch, instead of on the whole screen.
//
// Lives on the main camera, a child of the camera rig; the rig's moves are left alone.
#include <vector>

#include "host/math.h"
#include "host/scene.h"

namespace host {
class Camera;
}
class WorldCameraPosition;

class ViewFit : public host::Component {
 public:
  static constexpr float kReferenceAspect = 9.0f / 16.0f;  // width / height the views are set for

  WorldCameraPosition* rig = nullptr;
  host::Camera* camera = nullptr;

  // The vertical field of view (degrees) that shows at aspect what fov shows at the reference.
  static float FitFov(float fov, float aspect);

 protected:
  void Start() override;
  void Update() override;

 private:
  void FitTables();
  void CentreOnSafeArea();

  std::vector<std::vector<float>> referenceFov_;  // the rig's tables as set, per world and view
  float appliedAspect_ = kReferenceAspect;
};
