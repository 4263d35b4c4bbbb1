/*
 * Builds rays and boxes and tests whether a point lies in a box.
 */
#include "host/geometry.h"

#include <cmath>

namespace host {

Ray::Ray(Vector3 o, Vector3 d) : origin(o) {
  float len = glm::length(d);
  // A zero-length direction cannot be normalised without dividing by zero, so +Z stands in.
  direction = len > 0.0f ? d / len : Vector3(0.0f, 0.0f, 1.0f);
}

void Bounds::SetMinMax(Vector3 lo, Vector3 hi) {
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

}  // namespace host
