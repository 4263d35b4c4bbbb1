#pragma once
// Rays and axis-aligned boxes, shared by the camera and the physics queries.
#include "host/math.h"

namespace host {

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Ray() = default;
  Ray(Vector3 o, Vector3 d);  // normalises d
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box given by its centre and half-size.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 lo, Vector3 hi);
  // Faces included.
  bool Contains(Vector3 p) const;
};

}  // namespace host
