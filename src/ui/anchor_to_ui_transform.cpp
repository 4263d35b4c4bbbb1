/*
 * Copies the target's position on each Update; otherwise the object stays put.
 */
#include "ui/anchor_to_ui_transform.h"

#include "ui/canvas_screen_space_adapter.h"

void AnchorToUiTransform::Update() {
  if (CanvasScreenSpaceAdapter::isCurrentCameraSpace && uiTarget)
    transform()->SetPosition(uiTarget->WorldPosition());
}
