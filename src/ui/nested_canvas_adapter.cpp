/*
 * Keeps each adapter in the list held by CanvasScreenSpaceAdapter from Awake until destruction,
 * and switches its canvas between its own sorting and the parent's.
 */
#include "ui/nested_canvas_adapter.h"

#include <algorithm>

#include "ui/canvas_screen_space_adapter.h"

void NestedCanvasAdapter::Awake() {
  CanvasScreenSpaceAdapter::nested.push_back(this);
  childCanvas = gameObject()->GetComponent<host::ui::Canvas>();
}

void NestedCanvasAdapter::OnEnable() {
  // Takes the mode as it stands now, so the canvas need not wait for the next switch.
  CameraSpace(CanvasScreenSpaceAdapter::isCurrentCameraSpace);
}

void NestedCanvasAdapter::OnDestroy() {
  std::erase(CanvasScreenSpaceAdapter::nested, this);
}

void NestedCanvasAdapter::CameraSpace(bool on) {
  if (!childCanvas) return;
  childCanvas->overrideSorting = on;
  childCanvas->sortingLayerName = on ? "UI" : "Default";
  childCanvas->sortingOrder = on ? desiredOrder : 0;
}
