/*
 * Converts between Euler angles in degrees and quaternions with glm, which works in radians;
 * EulerAngles takes apart the same Y * X * Z product that Euler builds, so both must keep one
 * order.
 */
#include "host/math.h"

#include <glm/gtx/euler_angles.hpp>

namespace host {

Quaternion Euler(Vector3 d) {
  Vector3 r = glm::radians(d);
  return glm::angleAxis(r.y, Vector3(0, 1, 0)) * glm::angleAxis(r.x, Vector3(1, 0, 0)) *
         glm::angleAxis(r.z, Vector3(0, 0, 1));
}

Vector3 EulerAngles(Quaternion q) {
  glm::mat4 m = glm::mat4_cast(q);
  float x, y, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  Vector3 d = glm::degrees(Vector3(x, y, z));
  // Negative angles move up a full turn: -90 becomes 270.
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace host
