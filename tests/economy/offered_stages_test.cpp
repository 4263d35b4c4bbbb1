/*
 * Sets the highest discovered stage and reads which shop rows are active: with n discovered, rows
 * 0 to n - 1 show, and row 0 stays even when n is 0.
 */
#include "economy/offered_stages.h"

#include <gtest/gtest.h>

#include "../core/game_env.h"
#include "core/game_manager.h"

namespace {

std::vector<bool> Shown(const OfferedStages& o) {
  std::vector<bool> shown;
  for (host::GameObject* row : o.rows) shown.push_back(row->activeSelf());
  return shown;
}

TEST(OfferedStages, RowsBelowTheHighestStageDiscoveredFollowEachDiscovery) {
  test::GameEnv env;
  test::GameWorld w;
  test::Board b = test::BuildBoard(w);
  w.Step();
  host::GameObject* shop = w.Create("Shop");
  auto* offered = shop->AddComponentWith<OfferedStages>([&](OfferedStages& o) {
    // Rows are added in stage order, because a row's index is what decides whether it shows.
    for (int s = 0; s < 5; ++s) o.rows.push_back(w.Create("Row" + std::to_string(s), shop->transform()));
  });
  // A first player has discovered stage 1: only the first stage is offered.
  EXPECT_EQ(Shown(*offered), (std::vector<bool>{true, false, false, false, false}));
  // No step follows: the rows must change within the call, both when the stage rises and when it
  // falls.
  b.gm->SetEvolutionDiscovered(3);
  EXPECT_EQ(Shown(*offered), (std::vector<bool>{true, true, true, false, false}));
  b.gm->SetEvolutionDiscovered(0);  // never fewer than the first stage
  EXPECT_EQ(Shown(*offered), (std::vector<bool>{true, false, false, false, false}));
}

}  // namespace
