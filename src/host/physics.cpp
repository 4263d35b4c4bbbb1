/*
 * Answers overlap and ray queries by testing colliders one after another from a single
 * process-wide list. Enabling a collider appends it and disabling takes it out; the list holds
 * bare pointers, so a collider has to leave it before it is destroyed. A query filters by layer
 * and active state, then asks the shape, which works out its world form from the transform at that
 * moment. The list has no lock, so queries and enabling belong on one thread.
 */
#include "host/physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host {

namespace {

std::vector<Collider*>& Registered() {
  static std::vector<Collider*> colliders;
  return colliders;
}

// A layer outside 0..31 matches no mask, AllLayers included; the range check also keeps the shift
// defined. Layer 3 needs the bit of value 8.
bool InMask(const Collider* c, int layerMask) {
  int layer = c->layer();
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0 && c->isActiveAndEnabled();
}

// Keeps buffer[0..count) sorted by distance; a hit beyond the buffer's last one is dropped.
void InsertNearest(RaycastHit* buffer, int bufferSize, int& count, const RaycastHit& hit) {
  if (count == bufferSize && !(hit.distance < buffer[count - 1].distance)) return;
  int at = count < bufferSize ? count : count - 1;
  // Only a strictly nearer hit moves ahead, so equal distances stay in list order. With a full
  // buffer of 2, 5, 9 and a new hit at 4, the 5 moves over the 9 and the result is 2, 4, 5.
  while (at > 0 && hit.distance < buffer[at - 1].distance) {
    buffer[at] = buffer[at - 1];
    --at;
  }
  buffer[at] = hit;
  if (count < bufferSize) ++count;
}

// The box as world centre, unit axes and half-lengths along them (the object's scale applied).
struct OrientedBox {
  Vector3 center;
  Vector3 axis[3];
  float half[3];
};

OrientedBox WorldBox(const BoxCollider& box) {
  Matrix4 m = box.transform()->localToWorldMatrix();
  OrientedBox o;
  o.center = Vector3(m * Vector4(box.center, 1.0f));
  for (int i = 0; i < 3; ++i) {
    Vector3 col(m[i]);
    float len = glm::length(col);
    // A zero scale gives a zero axis instead of a division by zero, and IntersectRay tests for
    // exactly that value.
    o.axis[i] = len > 1e-12f ? col / len : Vector3(0.0f);
    o.half[i] = len * std::abs(box.size[i]) * 0.5f;
  }
  return o;
}

}  // namespace

// ---------------------------------------------------------------- registration

void Collider::OnEnable() {
  Registered().push_back(this);
}
void Collider::OnDisable() {
  std::erase(Registered(), this);
}

int Physics::colliderCount() {
  return static_cast<int>(Registered().size());
}

// ---------------------------------------------------------------- sphere

Vector3 SphereCollider::worldCenter() const {
  return transform()->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
  Vector3 s = glm::abs(transform()->lossyScale());
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
  float r = worldRadius();
  return Bounds(worldCenter(), Vector3(2.0f * r));
}

bool SphereCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
  Vector3 c = worldCenter();
  float r = worldRadius();
  Vector3 oc = ray.origin - c;
  // Solves t*t + 2*b*t + cc = 0, which holds only for a ray.direction of unit length. From 5 away,
  // straight at a sphere of radius 1: b = -5, cc = 24, disc = 1, so t = 4.
  float b = glm::dot(oc, ray.direction);
  float cc = glm::dot(oc, oc) - r * r;
  if (cc <= 0.0f) return false;  // starts inside
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxDistance) return false;
  distance = t;
  normal = glm::normalize(ray.GetPoint(t) - c);
  return true;
}

bool SphereCollider::OverlapsSphere(Vector3 p, float r) const {
  float sum = worldRadius() + r;
  Vector3 d = p - worldCenter();
  return glm::dot(d, d) <= sum * sum;
}

// ---------------------------------------------------------------- box

Bounds BoxCollider::bounds() const {
  Matrix4 m = transform()->localToWorldMatrix();
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 h = glm::abs(size) * 0.5f;
  // Each world half-extent is the sum of the box's half-axes projected on that world axis.
  Vector3 e(0.0f);
  for (int i = 0; i < 3; ++i) e += glm::abs(Vector3(m[i])) * h[i];
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
  OrientedBox box = WorldBox(*this);
  Vector3 rel = ray.origin - box.center;
  // Tracks the latest entry and the earliest exit over the three pairs of faces. Along +x from x =
  // -3 at a unit cube on the origin, x gives 2.5 and 3.5, so the hit is at 2.5 with normal -x.
  float tNear = -Physics::Infinity, tFar = Physics::Infinity;
  int nearAxis = -1;
  float nearSign = 0.0f;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (box.axis[i] == Vector3(0.0f)) return false;  // flattened to nothing along this axis
    float o = glm::dot(rel, box.axis[i]);
    float d = glm::dot(ray.direction, box.axis[i]);
    if (std::abs(o) > box.half[i]) inside = false;
    if (std::abs(d) < 1e-12f) {
      if (std::abs(o) > box.half[i]) return false;  // parallel and outside the slab
      continue;
    }
    float t1 = (-box.half[i] - o) / d, t2 = (box.half[i] - o) / d;
    float sign = -1.0f;
    // A ray running against the axis meets the positive face first: the times swap and the normal
    // points along the axis.
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = sign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (inside || nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
  distance = tNear;
  normal = box.axis[nearAxis] * nearSign;
  return true;
}

bool BoxCollider::OverlapsSphere(Vector3 p, float r) const {
  OrientedBox box = WorldBox(*this);
  // Clamping the offset on each axis gives the box's nearest point: offset 3 with half-length 1
  // leaves a gap of 2. A flattened axis adds nothing, so a flat box can still overlap.
  Vector3 d = p - box.center;
  Vector3 closest = box.center;
  for (int i = 0; i < 3; ++i)
    closest += box.axis[i] * std::clamp(glm::dot(d, box.axis[i]), -box.half[i], box.half[i]);
  Vector3 gap = p - closest;
  return glm::dot(gap, gap) <= r * r;
}

// ---------------------------------------------------------------- queries

int Physics::OverlapSphere(Vector3 center, float radius, Collider** buffer, int bufferSize, int layerMask) {
  if (!buffer || bufferSize <= 0) return 0;
  // A negative radius counts as 0; squared in the box test it would act as a positive one.
  float r = std::max(radius, 0.0f);
  int count = 0;
  for (Collider* c : Registered()) {
    if (!InMask(c, layerMask) || !c->OverlapsSphere(center, r)) continue;
    buffer[count++] = c;
    if (count == bufferSize) break;
  }
  return count;
}

int Physics::Raycast(const Ray& ray, RaycastHit* buffer, int bufferSize, float maxDistance, int layerMask) {
  if (!buffer || bufferSize <= 0) return 0;
  int count = 0;
  for (Collider* c : Registered()) {
    if (!InMask(c, layerMask)) continue;
    RaycastHit hit;
    if (!c->IntersectRay(ray, maxDistance, hit.distance, hit.normal)) continue;
    hit.collider = c;
    hit.point = ray.GetPoint(hit.distance);
    InsertNearest(buffer, bufferSize, count, hit);
  }
  return count;
}

// With a single slot InsertNearest keeps just the nearest hit; on a miss, hit stays as the caller
// left it.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray, &hit, 1, maxDistance, layerMask) == 1;
}

}  // namespace host
