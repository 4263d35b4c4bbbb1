/*
 * Start picks the side the scaler matches from the screen size, and Update picks again only when
 * that size changes.
 */
#include "ui/canvas_scale_adjuster.h"

#include "host/screen.h"

namespace {
host::Vector2 ScreenSize() {
  return {static_cast<float>(host::Screen::width), static_cast<float>(host::Screen::height)};
}
}  // namespace

void CanvasScaleAdjuster::Start() {
  scaler = gameObject()->GetComponent<host::ui::CanvasScaler>();
  lastRes = ScreenSize();
  UpdateScaler(lastRes);
}

void CanvasScaleAdjuster::Update() {
  host::Vector2 res = ScreenSize();
  host::Vector2 d = res - lastRes;
  if (d.x * d.x + d.y * d.y > 1e-10f) {
    UpdateScaler(res);
    lastRes = res;
  }
}

void CanvasScaleAdjuster::UpdateScaler(host::Vector2 newRes) {
  if (!scaler || newRes.x <= 0 || newRes.y <= 0) return;
  // 0.5625 is 9/16: 1080 by 1920 gives about 1.78 and follows the width, 1920 by 1080 gives
  // exactly 0.5625 and follows the height.
  bool followWidth = newRes.y / newRes.x > 0.5625f;
  if (invert) followWidth = !followWidth;
  scaler->matchWidthOrHeight = followWidth ? 0.0f : 1.0f;
}
