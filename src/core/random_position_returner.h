#pragma once
// The ground of each area as a box volume: random points on it, and whether a point lies inside.
#include <vector>

#include "host/math.h"
#include "host/scene.h"

namespace host {
class BoxCollider;
}

struct AreaPositionReturner {
  std::vector<host::BoxCollider*> areaColliders;  // index = area
};

class RandomPositionReturner : public host::Component {
 public:
  static inline RandomPositionReturner* instance = nullptr;

  std::vector<AreaPositionReturner> worldAreasPositions;  // index = world

  // The zero vector for an index outside the tables.
  host::Vector3 GetRandomPosition(int worldIndex, int areaIndex) const;
  // Strictly inside on the ground plane (x–z), and in height too when checkForYAxis.
  bool IsInside(host::Vector3 puxWorldPosition, int worldIndex, int areaIndex, bool checkForYAxis) const;
  static host::Vector3 RandomPointInBounds(const host::BoxCollider& box);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  const host::BoxCollider* Box(int worldIndex, int areaIndex) const;
};
