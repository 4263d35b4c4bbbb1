/*
 * Decides whether a body standing at a ground point would be covered on screen by a small
 * interface image, and hands that test to the spawner. The body becomes a padded pixel rectangle,
 * which is compared with each active image that belongs to one of the two interface roots and to
 * no window. The wiring stores the test as a callback that holds references to the scene, rig and
 * camera, so these must live as long as the returner may call it.
 */
#include "scene/open_ground.h"

#include <algorithm>

#include "core/random_position_returner.h"
#include "core/world_camera_position.h"
#include "host/camera.h"
#include "host/screen.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/window_ui_pop_up.h"

namespace scene {

namespace {

// The walk starts at t itself, so the root counts as under itself. A null root matches nothing,
// which lets either interface root be absent.
bool Under(const host::Transform* t, const host::GameObject* root) {
  if (!root) return false;
  for (; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

// A window comes and goes: what lands while it is open lies under the board's frame, not under it.
bool InWindow(const host::Transform* t) {
  for (; t; t = t->parent())
    if (t->gameObject()->GetComponent<WindowUIPopUp>()) return true;
  return false;
}

}  // namespace

bool UnderInterface(const host::Scene& scene, const host::Camera& camera, host::Vector3 feet,
                    const host::GameObject* interfaceRoot, const host::GameObject* tutorialRoot) {
  // The body from the feet to the top of the head, in screen pixels.
  constexpr float kBodyHalfWidth = 0.55f, kBodyHeight = 1.2f;
  host::Vector3 a = camera.WorldToScreenPoint(feet + host::Vector3(-kBodyHalfWidth, 0.0f, 0.0f));
  host::Vector3 b = camera.WorldToScreenPoint(feet + host::Vector3(kBodyHalfWidth, kBodyHeight, 0.0f));
  // A corner at or behind the camera plane has no usable screen position, so the body counts as
  // uncovered.
  if (a.z <= 0.0f || b.z <= 0.0f) return false;
  // Projection may swap the corners, hence min and max. A body from 100 to 160 pixels is tested as
  // 88 to 172.
  const float x0 = std::min(a.x, b.x) - kInterfaceMargin, x1 = std::max(a.x, b.x) + kInterfaceMargin;
  const float y0 = std::min(a.y, b.y) - kInterfaceMargin, y1 = std::max(a.y, b.y) + kInterfaceMargin;
  const float screen = static_cast<float>(host::Screen::width) * static_cast<float>(host::Screen::height);
  for (const auto& o : scene.objects()) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    auto* image = o->GetComponent<host::ui::Image>();
    auto* rect = o->GetComponent<host::ui::RectTransform>();
    if (!image || !rect || !image->isActiveAndEnabled()) continue;
    const host::Rect r = rect->ScreenRect();
    // On a 1080 by 1920 screen the limit is 345600 square pixels: a 300 by 300 button counts, a
    // 1080 by 400 panel does not.
    if (r.width * r.height > screen / 6.0f) continue;
    // Rectangles that merely touch do not overlap. This cheap test comes before the walks up the
    // parents.
    if (x1 <= r.x || r.x + r.width <= x0 || y1 <= r.y || r.y + r.height <= y0) continue;
    if (!Under(o->transform(), interfaceRoot) && !Under(o->transform(), tutorialRoot)) continue;
    if (!InWindow(o->transform())) return true;
  }
  return false;
}

void WireOpenGround(host::Scene& scene, RandomPositionReturner& returner, WorldCameraPosition& rig,
                    host::Camera& camera, host::GameObject* interfaceRoot, host::GameObject* tutorialRoot,
                    int interactablesLayer) {
  returner.clearance = kSpawnClearance;
  // The mask has one bit per layer: layer 8 gives 256.
  returner.occupantMask = 1 << interactablesLayer;
  returner.isUnderInterface = [&scene, &rig, &camera, interfaceRoot, tutorialRoot](host::Vector3 p, int world,
                                                                                   int area) {
    // As the area will be seen once the camera is there: the point moved by the way the rig has to go.
    if (world < 0 || world >= static_cast<int>(rig.worldPositions.size())) return false;
    const auto& targets = rig.worldPositions[static_cast<size_t>(world)].cameraAreaPositions;
    // An unknown world or area answers "not covered", so the interface rules out no point there.
    if (area < 0 || area >= static_cast<int>(targets.size())) return false;
    // With the rig at x = 0 and the area's camera position at x = 10, a point at x = 12 is tested
    // at x = 2, where the unmoved camera sees it just as the moved one will see the real point.
    const host::Vector3 still = p - (targets[static_cast<size_t>(area)] - rig.transform()->position());
    return UnderInterface(scene, camera, still, interfaceRoot, tutorialRoot);
  };
}

}  // namespace scene
