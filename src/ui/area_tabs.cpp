/*
 * Repaints the tabs whenever the camera rig announces a move, while enabled.
 */
#include "ui/area_tabs.h"

#include "core/world_camera_position.h"
#include "host/ui/image.h"

void AreaTabs::OnEnable() {
  token_ = WorldCameraPosition::OnWorldStartedMoving.Add([this](int, int view) { Show(view); });
  // Catches up with moves missed while disabled.
  Show(rig ? rig->GetAreaBeingWatched() : 0);
}

void AreaTabs::OnDisable() {
  WorldCameraPosition::OnWorldStartedMoving.Remove(token_);
}

void AreaTabs::Show(int view) {
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (!tabs[i]) continue;
    const bool watched = static_cast<int>(i) == view;
    // A tab with no entry in normal keeps its current sprite.
    tabs[i]->sprite =
        watched && highlighted ? highlighted : (i < normal.size() ? normal[i] : tabs[i]->sprite);
  }
}
