#include "ui/fit_in_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/camera.h"
#include "host/screen.h"
#include "host/ui/rect_transform.h"

float FitInView::FitScale() const {
  const host::Camera* cam = camera ? camera : host::Camera::main;
  if (!cam || host::Screen::width <= 0 || host::Screen::height <= 0) return 0.0f;
  const float w = static_cast<float>(host::Screen::width), h = static_cast<float>(host::Screen::height);
  const host::Rect area = space ? space->ScreenRect() : host::Rect{0.0f, 0.0f, w, h};

  // In the camera's space a corner at scale s is A + s·B: A the point the scale acts round (on the
  // rectangle's plane), B the corner's offset from it at scale 1.
  const host::Transform* t = transform();
  const host::Matrix4 toCamera =
      cam->worldToCameraMatrix() * (t->parent() ? t->parent()->localToWorldMatrix() : host::Matrix4(1.0f));
  const host::Vector3 along = t->localRotation * host::Vector3(0.0f, 0.0f, depth * t->localScale.z);
  const host::Vector3 a = host::Vector3(toCamera * host::Vector4(t->localPosition + along, 1.0f));
  if (a.z <= cam->nearClipPlane) return 0.0f;
  const float tanHalf = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  // Camera units at the plane to pixels, across and down (screen y runs down).
  const float perX = w * 0.5f / (a.z * tanHalf * cam->aspect()), perY = -h * 0.5f / (a.z * tanHalf);
  const float ax = w * 0.5f + a.x * perX, ay = h * 0.5f + a.y * perY;
  if (ax < area.x || ax > area.x + area.width || ay < area.y || ay > area.y + area.height) return 0.0f;

  float scale = std::numeric_limits<float>::infinity();
  // The largest s with lo <= p + s·d <= hi.
  auto limit = [&scale](float p, float d, float lo, float hi) {
    if (d > 0.0f) scale = std::min(scale, (hi - p) / d);
    if (d < 0.0f) scale = std::min(scale, (lo - p) / d);
  };
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      const host::Vector3 offset =
          t->localRotation * host::Vector3(centre.x + sx * size.x, centre.y + sy * size.y, 0.0f);
      const host::Vector3 b = host::Vector3(toCamera * host::Vector4(offset, 0.0f));
      limit(ax, b.x * perX, area.x, area.x + area.width);
      limit(ay, b.y * perY, area.y, area.y + area.height);
    }
  return std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

void FitInView::Refresh() {
  const float scale = FitScale();
  if (scale <= 0.0f) return;
  transform()->localScale.x = scale;
  transform()->localScale.y = scale;
}
