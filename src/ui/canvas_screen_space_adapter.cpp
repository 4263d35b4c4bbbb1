/*
 * Switches the main canvas's render settings as one set, then passes the same switch to the
 * registered nested adapters. The instance, the nested list and the mode flag are static, so they
 * are shared state that OnDestroy resets.
 */
#include "ui/canvas_screen_space_adapter.h"

#include "host/camera.h"
#include "ui/nested_canvas_adapter.h"

void CanvasScreenSpaceAdapter::Awake() {
  host::PublishInstance(Instance, this);
  canvas = gameObject()->GetComponent<host::ui::Canvas>();
  isCurrentCameraSpace = canvas && canvas->renderMode == host::ui::RenderMode::ScreenSpaceCamera;
}

void CanvasScreenSpaceAdapter::OnDestroy() {
  isCurrentCameraSpace = false;
  nested.clear();
  host::RetractInstance(Instance, this);
}

void CanvasScreenSpaceAdapter::CameraSpace(bool on) {
  // Set before the nested adapters are told, so code run by their switches already reads the new
  // mode; it changes even when there is no canvas.
  isCurrentCameraSpace = on;
  if (canvas) {
    if (on) {
      canvas->renderMode = host::ui::RenderMode::ScreenSpaceCamera;
      canvas->worldCamera = host::Camera::main;
      canvas->planeDistance = 0.4f;
      canvas->sortingLayerName = "UI";
      canvas->sortingOrder = -1;
    } else {
      canvas->renderMode = host::ui::RenderMode::ScreenSpaceOverlay;
      canvas->worldCamera = nullptr;
      canvas->planeDistance = 100.0f;
      canvas->sortingLayerName = "Default";
      canvas->sortingOrder = 0;
    }
  }
  // A copy: an adapter's switch may enable objects whose adapters join the list.
  std::vector<NestedCanvasAdapter*> all = nested;
  for (NestedCanvasAdapter* n : all) n->CameraSpace(on);
}
