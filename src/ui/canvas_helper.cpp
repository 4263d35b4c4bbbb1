/*
 * Turns the platform's safe rectangle into normalised anchors on a panel. Awake finds the panel
 * and anchors it for the first time; from then on each Update compares the current area, screen
 * size and orientation with the stored ones and re-anchors only on a difference. The frame of the
 * last anchor write is kept for other components that must follow in that frame.
 */
#include "ui/canvas_helper.h"

#include "host/log.h"
#include "host/strings.h"
#include "host/time.h"

ScreenOrientation CurrentScreenOrientation() {
  return host::Screen::height >= host::Screen::width ? ScreenOrientation::Portrait
                                                     : ScreenOrientation::LandscapeLeft;
}

void CanvasHelper::Awake() {
  Panel = gameObject()->GetComponent<host::ui::RectTransform>();
  if (!Panel) {
    host::Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject()->name);
    host::Destroy(gameObject());
    return;
  }
  // LastOrientation starts as AutoRotation, which CurrentScreenOrientation never returns, so the
  // first Refresh always gets past its check.
  Refresh();
}

void CanvasHelper::Update() {
  if (Panel) Refresh();
}

host::Rect CanvasHelper::GetSafeArea() const {
  // The screen reports it from the top-left; anchors count from the bottom-left.
  const host::Rect& s = host::Screen::safeArea;
  // On a screen 2400 high, an area with y 100 and height 2250 gets the bottom-left y 2400 - 100 -
  // 2250 = 50.
  return {s.x, static_cast<float>(host::Screen::height) - s.y - s.height, s.width, s.height};
}

bool CanvasHelper::NeedsToRefresh() const {
  host::Rect r = GetSafeArea();
  return r.x != LastSafeArea.x || r.y != LastSafeArea.y || r.width != LastSafeArea.width ||
         r.height != LastSafeArea.height || host::Screen::width != LastScreenSize[0] ||
         host::Screen::height != LastScreenSize[1] || CurrentScreenOrientation() != LastOrientation;
}

void CanvasHelper::Refresh() {
  if (!NeedsToRefresh()) return;
  LastScreenSize[0] = host::Screen::width;
  LastScreenSize[1] = host::Screen::height;
  LastOrientation = CurrentScreenOrientation();
  ApplySafeArea(GetSafeArea());
}

void CanvasHelper::ApplySafeArea(host::Rect r) {
  // Stored before the Conform overrides change r, because NeedsToRefresh compares it with the
  // unmodified area; a widened copy could differ every frame.
  LastSafeArea = r;
  float W = static_cast<float>(host::Screen::width), H = static_cast<float>(host::Screen::height);
  if (!ConformX) {
    r.x = 0;
    r.width = W;
  }
  if (!ConformY) {
    r.y = 0;
    r.height = H;
  }
  if (W > 0 && H > 0 && Panel) {
    host::Vector2 anchorMin(r.x / W, r.y / H);
    host::Vector2 anchorMax((r.x + r.width) / W, (r.y + r.height) / H);
    // With a negative anchor the panel keeps its old anchors and the frame number stays as it was.
    if (anchorMin.x >= 0 && anchorMin.y >= 0 && anchorMax.x >= 0 && anchorMax.y >= 0) {
      Panel->anchorMin = anchorMin;
      Panel->anchorMax = anchorMax;
      lastAppliedFrame_ = host::Time::frameCount;
    }
  }
  if (Logging) {
    using host::FloatToString;
    host::Log::Info(
        host::Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                     {gameObject()->name, FloatToString(r.x), FloatToString(r.y), FloatToString(r.width),
                      FloatToString(r.height), std::to_string(host::Screen::width),
                      std::to_string(host::Screen::height)}));
  }
}

float CanvasHelper::GetSafeAreaHeight() const {
  return Panel ? Panel->size().y : 0.0f;
}

float CanvasHelper::GetSafeAreaWidth() const {
  return Panel ? Panel->size().x : 0.0f;
}
