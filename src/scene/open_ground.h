#pragma once
// Where new Puxes and crates may land: the ground the interface leaves in view (the currency and
// crate bars, the side buttons and the area tabs cover the board's edges at every screen size), with
// room kept around each Pux and crate so that a tap meets one of them.
#include "host/scene.h"

class RandomPositionReturner;
class WorldCameraPosition;
namespace host {
class Camera;
}

namespace scene {

// Ground distance kept between the feet of two things on the board: a Pux's body and a crate are
// about 1.1 wide.
inline constexpr float kSpawnClearance = 1.3f;
// Screen pixels kept between a Pux's body and the interface.
inline constexpr float kInterfaceMargin = 12.0f;

// True when a Pux standing at `feet` would be drawn (partly) under an element of the interface, as
// `camera` shows its area at rest. Only the small pieces count: a panel of more than a sixth of the
// screen is a window or a backdrop, not the frame of the board, and what an open window holds goes
// with it.
bool UnderInterface(const host::Scene& scene, const host::Camera& camera, host::Vector3 feet,
                    const host::GameObject* interfaceRoot, const host::GameObject* tutorialRoot);

void WireOpenGround(host::Scene& scene, RandomPositionReturner& returner, WorldCameraPosition& rig,
                    host::Camera& camera, host::GameObject* interfaceRoot, host::GameObject* tutorialRoot,
                    int interactablesLayer);

}  // namespace scene
