#include "core/random_position_returner.h"

#include "host/physics.h"
#include "host/random.h"

void RandomPositionReturner::Awake() { host::PublishInstance(instance, this); }

void RandomPositionReturner::OnDestroy() { host::RetractInstance(instance, this); }

const host::BoxCollider* RandomPositionReturner::Box(int worldIndex, int areaIndex) const {
  if (worldIndex < 0 || worldIndex >= static_cast<int>(worldAreasPositions.size())) return nullptr;
  const auto& areas = worldAreasPositions[static_cast<size_t>(worldIndex)].areaColliders;
  if (areaIndex < 0 || areaIndex >= static_cast<int>(areas.size())) return nullptr;
  return areas[static_cast<size_t>(areaIndex)];
}

host::Vector3 RandomPositionReturner::GetRandomPosition(int worldIndex, int areaIndex) const {
  const host::BoxCollider* box = Box(worldIndex, areaIndex);
  if (!box) return host::Vector3(0.0f);
  return RandomPointInBounds(*box);
}

host::Vector3 RandomPositionReturner::RandomPointInBounds(const host::BoxCollider& box) {
  host::Vector3 half = box.size * 0.5f;
  // Drawn in this order: x, y, z.
  float x = host::Random::Range(-half.x, half.x);
  float y = host::Random::Range(-half.y, half.y);
  float z = host::Random::Range(-half.z, half.z);
  return box.transform()->TransformPoint(host::Vector3(x, y, z) + box.center);
}

bool RandomPositionReturner::IsInside(host::Vector3 p, int worldIndex, int areaIndex, bool checkForYAxis) const {
  const host::BoxCollider* box = Box(worldIndex, areaIndex);
  if (!box) return false;
  host::Bounds b = box->bounds();
  host::Vector3 c = b.center, e = b.extents;
  bool inside = c.x - e.x < p.x && p.x < c.x + e.x && c.z - e.z < p.z && p.z < c.z + e.z;
  if (checkForYAxis) inside = inside && c.y - e.y < p.y && p.y < c.y + e.y;
  return inside;
}
