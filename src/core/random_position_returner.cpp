/*
 * Picks random points in the box of an area and tests whether a point lies in one.
 * GetRandomPosition draws repeatedly, scores each point by the interface test and by the free
 * ground Room measures, and keeps the best. Both public lookups go through Box, which turns a bad
 * index into null.
 */
#include "core/random_position_returner.h"

#include <algorithm>

#include "host/physics.h"
#include "host/random.h"

void RandomPositionReturner::Awake() {
  host::PublishInstance(instance, this);
}

void RandomPositionReturner::OnDestroy() {
  host::RetractInstance(instance, this);
}

const host::BoxCollider* RandomPositionReturner::Box(int worldIndex, int areaIndex) const {
  if (worldIndex < 0 || worldIndex >= static_cast<int>(worldAreasPositions.size())) return nullptr;
  const auto& areas = worldAreasPositions[static_cast<size_t>(worldIndex)].areaColliders;
  if (areaIndex < 0 || areaIndex >= static_cast<int>(areas.size())) return nullptr;
  return areas[static_cast<size_t>(areaIndex)];
}

host::Vector3 RandomPositionReturner::GetRandomPosition(int worldIndex, int areaIndex,
                                                        const host::GameObject* placed) const {
  const host::BoxCollider* box = Box(worldIndex, areaIndex);
  if (!box) return host::Vector3(0.0f);
  // With neither an interface test nor a clearance, the first draw is as good as another.
  if (!isUnderInterface && clearance <= 0.0f) return RandomPointInBounds(*box);
  // Best so far: outside the interface first, then the most room around it.
  host::Vector3 best(0.0f);
  bool bestOpen = false;
  // Below any real distance, so the first draw is taken even when it has no room.
  float bestRoom = -1.0f;
  for (int i = 0; i < kOpenPointDraws; ++i) {
    const host::Vector3 p = RandomPointInBounds(*box);
    const bool open = !isUnderInterface || !isUnderInterface(p, worldIndex, areaIndex);
    const float room = clearance > 0.0f ? Room(p, clearance, placed) : 0.0f;
    // Being open outranks room. With a clearance of 2, a covered point with room 2 loses to an
    // open one with 0.5, which then loses to an open one with 1.2.
    if ((open && !bestOpen) || (open == bestOpen && room > bestRoom)) {
      best = p;
      bestOpen = open;
      bestRoom = room;
    }
    // Room is capped at the clearance, so no later draw could beat this one. Without a clearance
    // both sides are 0 and the first open point ends the loop.
    if (open && room >= clearance) break;
  }
  return best;
}

float RandomPositionReturner::Room(host::Vector3 p, float reach, const host::GameObject* placed) const {
  constexpr int kSlots = 32;
  host::Collider* found[kSlots];
  // Around the middle of the body of a Pux or a crate standing there; distances between feet.
  constexpr float kBodyHeight = 0.6f;
  float room = reach;
  const int n = host::Physics::OverlapSphere(p + host::Vector3(0.0f, kBodyHeight, 0.0f), reach, found, kSlots,
                                             occupantMask);
  for (int i = 0; i < n; ++i) {
    if (found[i]->gameObject() == placed) continue;
    const host::Vector3 at = found[i]->transform()->position();
    // Height is left out: an offset of 3 in x and 4 in z counts as 5. A collider may touch the
    // sphere while its object stands farther off than reach; room then stays at reach.
    room = std::min(room, glm::length(host::Vector2(at.x - p.x, at.z - p.z)));
  }
  return room;
}

host::Vector3 RandomPositionReturner::RandomPointInBounds(const host::BoxCollider& box) {
  host::Vector3 half = box.size * 0.5f;
  // Drawn in this order: x, y, z.
  float x = host::Random::Range(-half.x, half.x);
  float y = host::Random::Range(-half.y, half.y);
  float z = host::Random::Range(-half.z, half.z);
  // The point is drawn in the box's own space and then transformed, so the box's rotation and
  // scale apply.
  return box.transform()->TransformPoint(host::Vector3(x, y, z) + box.center);
}

bool RandomPositionReturner::IsInside(host::Vector3 p, int worldIndex, int areaIndex,
                                      bool checkForYAxis) const {
  const host::BoxCollider* box = Box(worldIndex, areaIndex);
  if (!box) return false;
  // These are world bounds compared along the axes, so a turned box is tested by its enclosing
  // bounds.
  host::Bounds b = box->bounds();
  host::Vector3 c = b.center, e = b.extents;
  bool inside = c.x - e.x < p.x && p.x < c.x + e.x && c.z - e.z < p.z && p.z < c.z + e.z;
  if (checkForYAxis) inside = inside && c.y - e.y < p.y && p.y < c.y + e.y;
  return inside;
}
