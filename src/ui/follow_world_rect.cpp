/*
 * Projects the four corners of a rectangle in the target's local plane and fits the element to
 * their upright bounding box on screen, so a tilted target gets a box that encloses it.
 */
#include "ui/follow_world_rect.h"

#include <algorithm>

#include "host/camera.h"
#include "host/screen.h"
#include "host/ui/rect_transform.h"

void FollowWorldRect::Refresh() {
  host::Camera* camera = host::Camera::main;
  host::ui::RectTransform* rect = label ? label : gameObject()->GetComponent<host::ui::RectTransform>();
  if (!camera || !rect || !target) return;
  float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      const host::Vector3 corner =
          target->TransformPoint({centre.x + sx * size.x, centre.y + sy * size.y, 0.0f});
      const host::Vector3 p = camera->WorldToScreenPoint(corner);
      // One corner behind the camera is enough to abandon the update, since its projection would
      // spoil the bounds.
      if (p.z <= 0.0f) return;  // behind the camera: leave it where it was
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  const float scale = rect->scaleFactor();
  if (scale <= 0.0f) return;
  // With both anchors on one point, sizeDelta is the element's whole size.
  rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
  rect->pivot = {0.0f, 0.0f};
  // Canvas units from the screen's bottom-left corner.
  rect->anchoredPosition = {left / scale, (static_cast<float>(host::Screen::height) - bottom) / scale};
  // At scale 2, edges at 200 and 500 pixels give a width of 150 units.
  rect->sizeDelta = {(right - left) / scale, (bottom - top) / scale};
}
