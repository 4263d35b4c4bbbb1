/*
 * A ShowInAreaView for area 3 keeps its target hidden at first, shows it when the static
 * OnWorldStartedMoving event is invoked with 3 as second argument, and hides it again on 1.
 */
#include "ui/show_in_area_view.h"

#include <gtest/gtest.h>

#include "core/world_camera_position.h"
#include "test_world.h"

namespace {

TEST(ShowInAreaView, ShowsItsTargetOnlyWhileItsViewIsWatched) {
  TestWorld w;
  host::GameObject* bar = w.Create("Bar");
  w.Create("Holder")->AddComponentWith<ShowInAreaView>([&](ShowInAreaView& v) {
    v.area = 3;
    v.target = bar;
  });
  EXPECT_FALSE(bar->activeSelf());  // no camera yet: the first area is watched
  WorldCameraPosition::OnWorldStartedMoving.Invoke(0, 3);
  EXPECT_TRUE(bar->activeSelf());
  WorldCameraPosition::OnWorldStartedMoving.Invoke(0, 1);
  EXPECT_FALSE(bar->activeSelf());
}

}  // namespace
