/*
 * Sets the target once from the view being watched, then again at each camera move until disabled.
 */
#include "ui/show_in_area_view.h"

#include "core/world_camera_position.h"

void ShowInAreaView::OnEnable() {
  // With no camera position instance, view 0 counts as watched.
  Apply(WorldCameraPosition::instance ? WorldCameraPosition::instance->areaBeingWatched : 0);
  _token = WorldCameraPosition::OnWorldStartedMoving.Add([this](int, int a) { Apply(a); });
}

void ShowInAreaView::OnDisable() {
  WorldCameraPosition::OnWorldStartedMoving.Remove(_token);
}

void ShowInAreaView::Apply(int watched) {
  if (target) target->SetActive(watched == area);
}
