#pragma once
// A perspective camera. Its transform gives the position and rotation; it looks along its +Z with +Y
// up (left-handed). Screen points are pixels from the top-left corner of host::Screen.
#include <vector>

#include "host/geometry.h"
#include "host/math.h"
#include "host/scene.h"

namespace host {

class Camera : public Component {
 public:
  // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static inline Camera* main = nullptr;
  // Enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int cullingMask = ~0;  // bit per layer drawn
  float depth = 0.0f;    // cameras draw in increasing depth
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  float aspect() const;  // width / height of the screen
  Matrix4 worldToCameraMatrix() const;
  // Clip space: x right and y up in [-1, 1] after the divide, z from 0 (near) to 1 (far).
  Matrix4 projectionMatrix() const;
  Matrix4 ViewProjection() const;

  // The ray from the near plane through the screen point (pixels, top-left origin).
  Ray ScreenPointToRay(Vector2 screenPx) const;
  // x, y in pixels from the top-left; z is the distance in front of the camera along its view axis
  // (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The inverse: the world point at distance z along the view axis under the screen point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace host
