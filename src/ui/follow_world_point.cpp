/*
 * Projects the followed point through the main camera on each Refresh and moves the element there,
 * shifted by the pixel offset; a missing camera or element leaves everything untouched.
 */
#include "ui/follow_world_point.h"

#include "host/camera.h"
#include "host/ui/rect_transform.h"

void FollowWorldPoint::Refresh() {
  host::Camera* camera = host::Camera::main;
  host::ui::RectTransform* rect = label ? label : gameObject()->GetComponent<host::ui::RectTransform>();
  if (!camera || !rect) return;
  host::Vector3 p = camera->WorldToScreenPoint(target ? target->position() : worldPoint);
  if (p.z <= 0.0f) return;  // behind the camera: leave it where it was
  rect->SetScreenPosition({p.x + screenOffset.x, p.y + screenOffset.y});
}
