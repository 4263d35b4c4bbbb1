#include "ui/camera_safe_area_corrector.h"

#include "core/extensions.h"
#include "host/camera.h"
#include "host/time.h"
#include "ui/canvas_helper.h"

void CameraSafeAreaCorrector::Start() {
  cam = host::Camera::main;
  ApplyTransforms();
}

void CameraSafeAreaCorrector::Update() {
  if (!canvasHelper) return;
  // The helper may have re-anchored earlier in this frame (it updates on its own), so its last
  // re-anchoring counts as well as a pending one.
  if (canvasHelper->NeedsToRefresh() || canvasHelper->lastAppliedFrame() == host::Time::frameCount)
    Extensions::ExecuteInEndOfFrame(this, [this] { ApplyTransforms(); });
}

host::Vector3 CameraSafeAreaCorrector::PixelToWorld(host::Vector2 p) const {
  float depth = cameraPivot ? -cameraPivot->localPosition.z : 0.0f;
  return cam->ScreenToWorldPoint({p.x, p.y, depth});
}

void CameraSafeAreaCorrector::ApplyTransforms() {
  if (!cam || !safeCenter || !realCenter || !safeAreaPivot) return;
  host::Vector3 S = PixelToWorld(safeCenter->ScreenPivot());
  host::Vector3 R = PixelToWorld(realCenter->ScreenPivot());
  host::Vector3 d = R - S;
  safeAreaPivot->localPosition.x = d.x;
  safeAreaPivot->localPosition.y = d.y;
}
