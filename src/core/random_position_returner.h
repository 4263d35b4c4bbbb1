#pragma once
// The ground of each area as a box volume: random points on it, and whether a point lies inside.
//
// A point handed out for a new Pux or crate is drawn from the open ground: away from what the
// interface covers on screen (the scene registers that test, as it knows the layout and the camera
// views) and at least `clearance` from every Pux and crate already there, so a tap meets one thing.
// When the area is too crowded for that, the drawn point farthest from the others is taken.
//
//   returner.isUnderInterface = [&](host::Vector3 p, int world, int area) { return ...; };
//   host::Vector3 spot = returner.GetRandomPosition(0, 0, newPux);  // ignores newPux's own collider
#include <functional>
#include <vector>

#include "host/math.h"
#include "host/scene.h"

namespace host {
class BoxCollider;
class GameObject;
}  // namespace host

struct AreaPositionReturner {
  std::vector<host::BoxCollider*> areaColliders;  // index = area
};

class RandomPositionReturner : public host::Component {
 public:
  static inline RandomPositionReturner* instance = nullptr;

  std::vector<AreaPositionReturner> worldAreasPositions;  // index = world
  // Whether a point of the ground lies under the interface when its area is watched; none: nowhere.
  std::function<bool(host::Vector3, int worldIndex, int areaIndex)> isUnderInterface;
  // Ground distance kept from Puxes and crates (the colliders on `occupantMask`); 0 keeps none.
  float clearance = 0.0f;
  int occupantMask = 0;
  // Draws tried for an open point before the best of them is taken.
  static constexpr int kOpenPointDraws = 24;

  // The zero vector for an index outside the tables. `placed`: the object being placed, whose own
  // collider does not count.
  host::Vector3 GetRandomPosition(int worldIndex, int areaIndex,
                                  const host::GameObject* placed = nullptr) const;
  // Strictly inside on the ground plane (x–z), and in height too when checkForYAxis.
  bool IsInside(host::Vector3 puxWorldPosition, int worldIndex, int areaIndex, bool checkForYAxis) const;
  static host::Vector3 RandomPointInBounds(const host::BoxCollider& box);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  const host::BoxCollider* Box(int worldIndex, int areaIndex) const;
  // Ground distance from p to the nearest occupant within reach (reach when none is).
  float Room(host::Vector3 p, float reach, const host::GameObject* placed) const;
};
