/*
 * Keeps the list of enabled cameras, picks the main one from it, and converts between world space
 * and screen pixels. OnEnable, OnDisable and OnDestroy change the list and then choose again, so
 * Camera::main follows each change. The point conversions work from the field of view and aspect
 * instead of inverting the projection matrix, so both must keep the same conventions.
 */
#include "host/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "host/screen.h"

namespace host {

namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// A tag changed on a camera that is already enabled is not noticed here until the list next
// changes.
void ChooseMain() {
  Camera* chosen = nullptr;
  for (Camera* c : Enabled())
    if (c->gameObject()->CompareTag("MainCamera")) {
      chosen = c;
      break;
    }
  if (!chosen && !Enabled().empty()) chosen = Enabled().front();
  if (chosen)
    PublishInstance(Camera::main, chosen);
  else
    Camera::main = nullptr;
}

float TanHalfFov(float fovDegrees) {
  return std::tan(glm::radians(fovDegrees) * 0.5f);
}
}  // namespace

const std::vector<Camera*>& Camera::allCameras() {
  return Enabled();
}

void Camera::OnEnable() {
  Enabled().push_back(this);
  ChooseMain();
}

void Camera::OnDisable() {
  std::erase(Enabled(), this);
  ChooseMain();
}

void Camera::OnDestroy() {
  // Finds nothing to erase when OnDisable has already taken this camera out.
  std::erase(Enabled(), this);
  RetractInstance(main, this);
  ChooseMain();
}

float Camera::aspect() const {
  // A screen without a size counts as square, which avoids a division by zero.
  if (Screen::width <= 0 || Screen::height <= 0) return 1.0f;
  return static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
}

Matrix4 Camera::worldToCameraMatrix() const {
  // Position and rotation only: a scaled camera rig must not distort the view.
  Matrix4 world =
      glm::translate(Matrix4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
  return glm::inverse(world);
}

Matrix4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_ZO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::ViewProjection() const {
  return projectionMatrix() * worldToCameraMatrix();
}

Ray Camera::ScreenPointToRay(Vector2 p) const {
  float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
  float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
  float ndcX = 2.0f * p.x / w - 1.0f;
  // Pixel y grows downwards, NDC y upwards: with h = 200, y = 0 gives 1 and y = 200 gives -1.
  float ndcY = 1.0f - 2.0f * p.y / h;
  float t = TanHalfFov(fieldOfView);
  Vector3 local(ndcX * t * aspect(), ndcY * t, 1.0f);  // at distance 1 along the view axis
  Quaternion rot = transform()->rotation();
  // local has z = 1, so this scaling puts the origin on the near plane itself.
  Vector3 origin = transform()->position() + rot * (local * nearClipPlane);
  return Ray(origin, rot * local);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  float t = TanHalfFov(fieldOfView);
  // A point on the camera plane has no projection; keep it finite.
  float z = std::abs(v.z) > 1e-6f ? v.z : (v.z < 0 ? -1e-6f : 1e-6f);
  // A negative z mirrors x and y, so callers must check the sign of the returned z.
  float ndcX = v.x / (z * t * aspect());
  float ndcY = v.y / (z * t);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width),
          (1.0f - ndcY) * 0.5f * static_cast<float>(Screen::height), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
  float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
  float t = TanHalfFov(fieldOfView);
  // The view widens linearly with distance, hence the factor s.z; at s.z = 0 the result is the
  // camera position.
  Vector3 local((2.0f * s.x / w - 1.0f) * t * aspect() * s.z, (1.0f - 2.0f * s.y / h) * t * s.z, s.z);
  return transform()->position() + transform()->rotation() * local;
}

}  // namespace host
