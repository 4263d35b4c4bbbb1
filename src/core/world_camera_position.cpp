/*
 * Moves the camera rig to the view of a world and area, easing position, rotation and field of
 * view together. ChangeWorldView checks the indices, records the new view, stops a running move
 * and starts MoveCamera, which advances once per frame until the rig is close enough. On a
 * disabled rig the view is set at once, with both events still raised. Rotation and field of view
 * are skipped for areas whose tables are shorter than the positions.
 */
#include "core/world_camera_position.h"

#include <algorithm>

#include "host/camera.h"
#include "host/time.h"

namespace {

// Normalised blend along the shorter way round.
host::Quaternion Blend(host::Quaternion from, host::Quaternion to, float t) {
  // A quaternion and its negative are the same rotation; a negative dot product means the blend
  // would take the long way round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  host::Quaternion q = from * (1.0f - t) + to * t;
  // A weighted sum of two unit quaternions is generally shorter than one.
  return glm::normalize(q);
}

}  // namespace

void WorldCameraPosition::Awake() {
  host::PublishInstance(instance, this);
  if (!mainCamera) mainCamera = host::Camera::main;
}

void WorldCameraPosition::OnDisable() {
  // Deactivation stops the routine; the handle would be stale.
  _moveRoutine = {};
}

void WorldCameraPosition::OnDestroy() {
  host::RetractInstance(instance, this);
}

void WorldCameraPosition::ChangeWorldView(int worldIndex, int areaIndex) {
  if (worldIndex < 0 || areaIndex < 0) return;
  if (worldIndex >= static_cast<int>(worldPositions.size())) return;
  const WorldPosition& world = worldPositions[worldIndex];
  if (areaIndex >= static_cast<int>(world.cameraAreaPositions.size())) return;

  areaBeingWatched = areaIndex;
  worldBeingWatched = worldIndex;
  // Stopped first, so that two moves never pull the rig at once. The stopped move does not reach
  // its ended event.
  StopRoutine(_moveRoutine);
  if (!isActiveAndEnabled()) {
    // A rig that is switched off cannot run the move: it jumps to the view instead.
    OnWorldStartedMoving.Invoke(worldBeingWatched, areaBeingWatched);
    const size_t a = static_cast<size_t>(areaIndex);
    transform()->SetPosition(world.cameraAreaPositions[a]);
    if (a < world.cameraAreaRotations.size()) transform()->SetRotation(world.cameraAreaRotations[a]);
    if (mainCamera && a < world.fovValues.size()) mainCamera->fieldOfView = world.fovValues[a];
    OnWorldEndedMoving.Invoke(worldBeingWatched, areaBeingWatched);
    return;
  }
  // The first step (the started event) runs inside this call.
  host::RoutineHandle started = StartRoutine(MoveCamera(worldIndex));
  // A move that arrived at once is over already (and its handlers may have started another).
  if (IsRunning(started)) _moveRoutine = started;
}

host::Routine WorldCameraPosition::MoveCamera(int worldIndex) {
  OnWorldStartedMoving.Invoke(worldBeingWatched, areaBeingWatched);
  host::Transform* rig = transform();
  while (true) {
    // Fetched anew on each pass, so no reference into the table is held across the wait.
    const WorldPosition& world = worldPositions[static_cast<size_t>(worldIndex)];
    const size_t a = static_cast<size_t>(areaBeingWatched);
    host::Vector3 target = world.cameraAreaPositions[a];
    host::Vector3 position = rig->position();
    // Each step covers only a share of what is left, so the rig nears the target without quite
    // reaching it; this distance ends the loop.
    if (glm::distance(position, target) <= 0.01f) break;
    // At speed 4 a frame of 0.02 s covers 8% of the rest. A frame of 0.5 s would give 2 and
    // overshoot, so it is cut to 1 and lands on the target.
    float t = std::clamp(moveSpeed * host::Time::deltaTime, 0.0f, 1.0f);
    rig->SetPosition(position + (target - position) * t);
    if (a < world.cameraAreaRotations.size())
      rig->SetRotation(Blend(rig->rotation(), world.cameraAreaRotations[a], t));
    if (mainCamera && a < world.fovValues.size())
      mainCamera->fieldOfView = mainCamera->fieldOfView + (world.fovValues[a] - mainCamera->fieldOfView) * t;
    co_await host::Wait::NextFrame();
  }
  const WorldPosition& world = worldPositions[static_cast<size_t>(worldIndex)];
  const size_t a = static_cast<size_t>(areaBeingWatched);
  // Closes the small gap left by the loop, also for rotation and field of view, which the exit
  // test ignores.
  rig->SetPosition(world.cameraAreaPositions[a]);
  if (a < world.cameraAreaRotations.size()) rig->SetRotation(world.cameraAreaRotations[a]);
  if (mainCamera && a < world.fovValues.size()) mainCamera->fieldOfView = world.fovValues[a];
  // Cleared before the event, so handlers see the move as over and a new move they start keeps its
  // handle.
  _moveRoutine = {};
  OnWorldEndedMoving.Invoke(worldBeingWatched, areaBeingWatched);
}
