// The stages that open the areas come from the content's stages per area and number of areas.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/world_camera_position.h"
#include "game_env.h"

namespace {

using test::Board;
using test::BuildBoard;
using test::GameEnv;

// One row of the table: the stages per area, the stage just reached, and the index of the area it
// should open.
struct OpeningCase {
  const char* name;
  int puxPerArea;
  int evolution;
  int opened;  // 0: no area
};

class AreaOpening : public testing::TestWithParam<OpeningCase> {};

TEST_P(AreaOpening, TheFirstStageOfEachLaterAreaOpensIt) {
  const OpeningCase& c = GetParam();
  GameEnv env;
  test::GameWorld w;
  // Three areas' worth of stages are built, so at six per area the pools cover stages 0 to 17 and
  // stage 18 lies past the last area.
  Board b = BuildBoard(w, c.puxPerArea * 3, c.puxPerArea);
  b.gm->puxPerArea = c.puxPerArea;
  b.gm->numberOfAreas = 3;
  EXPECT_EQ(b.gm->AreaOpenedBy(c.evolution), c.opened);
}

// With six per area, 12 / 6 = 2 opens area 2, while 18 / 6 = 3 is outside areas 0 to 2 and gives
// 0. Stage 6 with four per area falls inside area 1, so it opens nothing.
INSTANTIATE_TEST_SUITE_P(Stages, AreaOpening,
                         testing::Values(OpeningCase{"sixFirst", 6, 6, 1}, OpeningCase{"sixSecond", 6, 12, 2},
                                         OpeningCase{"sixInside", 6, 7, 0},
                                         OpeningCase{"sixPastLast", 6, 18, 0},
                                         OpeningCase{"sixStart", 6, 0, 0}, OpeningCase{"fourFirst", 4, 4, 1},
                                         OpeningCase{"fourSecond", 4, 8, 2},
                                         OpeningCase{"fourNotSix", 4, 6, 0}),
                         [](const testing::TestParamInfo<OpeningCase>& i) { return i.param.name; });

TEST(AreaOpening, FourStagesPerAreaMoveTheViewAtStagesFourAndEight) {
  GameEnv env;
  test::GameWorld w;
  Board b = BuildBoard(w, 12, 4);
  b.gm->puxPerArea = 4;
  w.Step();
  b.gm->SetEvolutionDiscovered(4);
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 1);
  // The view is put back by hand, so a move caused by stage 6 would show.
  b.rig->ChangeWorld0View(0);
  b.gm->SetEvolutionDiscovered(6);
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 0);
  b.gm->SetEvolutionDiscovered(8);
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 2);
}

}  // namespace
