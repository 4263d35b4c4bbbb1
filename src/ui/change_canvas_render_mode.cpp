#include "ui/change_canvas_render_mode.h"

#include "host/log.h"
#include "ui/canvas_screen_space_adapter.h"

namespace {
void Switch(const host::Component& who, bool on) {
  if (CanvasScreenSpaceAdapter* a = CanvasScreenSpaceAdapter::Instance) {
    a->CameraSpace(on);
    return;
  }
  host::Log::Error("ChangeCanvasRenderMode on " + who.gameObject()->name +
                   ": the scene has no main canvas adapter");
}
}  // namespace

void ChangeCanvasRenderMode::OnEnable() {
  Switch(*this, true);
}

void ChangeCanvasRenderMode::OnDisable() {
  // At tear-down the main canvas may already be gone; then there is nothing to switch back.
  if (CanvasScreenSpaceAdapter::Instance) CanvasScreenSpaceAdapter::Instance->CameraSpace(false);
}
