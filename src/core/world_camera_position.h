#pragma once
// The camera rig: which world and area the camera watches, and the smooth move between area views.
// Lives on the rig object; the rig's transform is what moves, the main camera's field of view follows.
#include <vector>

#include "host/event.h"
#include "host/math.h"
#include "host/routine.h"
#include "host/scene.h"

namespace host {
class Camera;
}

// One world's camera targets, indexed by area (area 3 is the ethereal view).
struct WorldPosition {
  std::vector<host::Vector3> cameraAreaPositions;
  std::vector<host::Quaternion> cameraAreaRotations;
  std::vector<float> fovValues;  // vertical field of view, degrees
};

class WorldCameraPosition : public host::Component {
 public:
  static inline WorldCameraPosition* instance = nullptr;

  // (world, area): raised when a view change starts, and when the camera has arrived.
  static inline host::Event<int, int> OnWorldStartedMoving;
  static inline host::Event<int, int> OnWorldEndedMoving;

  std::vector<WorldPosition> worldPositions;  // index = world
  host::Camera* mainCamera = nullptr;         // the main camera unless the scene sets one
  int areaBeingWatched = 0;
  int worldBeingWatched = 0;
  float moveSpeed = 4.0f;

  // Ignored for an index outside the camera tables.
  void ChangeWorldView(int worldIndex, int areaIndex);
  void ChangeWorld0View(int areaIndex) { ChangeWorldView(0, areaIndex); }
  void ChangeWorld1View(int areaIndex) { ChangeWorldView(1, areaIndex); }
  int GetAreaBeingWatched() const { return areaBeingWatched; }
  int GetWorldBeingWatched() const { return worldBeingWatched; }
  bool isMoving() const { return static_cast<bool>(_moveRoutine); }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  host::Routine MoveCamera(int worldIndex);

  host::RoutineHandle _moveRoutine;
};
