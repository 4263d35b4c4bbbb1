#pragma once
// Collision queries over sphere and box colliders: no simulation, only "what is here" and "what does
// this ray hit". Colliders take the layer and the tag of their object. Only colliders of active
// objects that are enabled take part; they join the queries in the order they were enabled.
#include <limits>

#include "host/geometry.h"
#include "host/scene.h"

namespace host {

class Collider : public Component {
 public:
  Vector3 center{0.0f};  // in the object's own coordinates

  int layer() const { return gameObject()->layer; }
  bool CompareTag(std::string_view tag) const { return gameObject()->CompareTag(tag); }

  // World-space axis-aligned box around the collider.
  virtual Bounds bounds() const = 0;
  // Nearest entry point of the ray within maxDistance; a ray that starts inside does not hit.
  virtual bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;
  virtual bool OverlapsSphere(Vector3 worldCenter, float radius) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the largest axis of the object's scale

  Vector3 worldCenter() const;
  float worldRadius() const;
  Bounds bounds() const override;
  bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
  bool OverlapsSphere(Vector3 worldCenter, float radius) const override;
};

// A box in the object's coordinates: it turns and scales with the object.
class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};

  Bounds bounds() const override;
  bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
  bool OverlapsSphere(Vector3 worldCenter, float radius) const override;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Colliders touching the sphere, in collider order; writes at most bufferSize of them and returns
  // how many it wrote.
  static int OverlapSphere(Vector3 center, float radius, Collider** buffer, int bufferSize,
                           int layerMask = AllLayers);
  // Hits along the ray, nearest first; when there are more than bufferSize, the nearest ones.
  static int Raycast(const Ray& ray, RaycastHit* buffer, int bufferSize, float maxDistance = Infinity,
                     int layerMask = AllLayers);
  // The nearest hit only.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = AllLayers);

  static int colliderCount();
};

}  // namespace host
