// The board and the settings of a frame committed as one unit, and a board never dropped without a copy.
#include <gtest/gtest.h>

#include "game_env.h"
#include "host/log.h"
#include "host/write_points.h"

namespace {

using test::Board;
using test::BuildBoard;
using test::GameEnv;

// Counts entries over every world and area, so a Pux moved to another area still counts once.
int StoredPuxes(const GameData& d) {
  int n = 0;
  for (const WorldsData& w : d.worldData)
    for (const AreaData& a : w.AreaData) n += static_cast<int>(a.StoredPux.size());
  return n;
}

const char* const kTwoPuxBoard =
    R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":1},{"evolutionIndex":2}]}]}]})";

TEST(DurableBoard, TheBoardChangesOfAFrameAreOneCommitWithItsSettings) {
  GameEnv env;
  host::Prefs::SetInt("Tutorial", 1);
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  w.Step();
  // What a merge does: two Puxes leave, one arrives, the counters move; then the frame ends.
  host::GameObject* x = b.gm->SpawnNewPux(0, 1);
  // Both have stage 1, so the file holds the pair that the check before the frame's end looks for.
  host::GameObject* y = b.gm->SpawnNewPux(0, 1);
  w.Step();
  const long before = host::WritePointsPassed();
  b.gm->RemovePux(0, 0, x);
  b.gm->RemovePux(0, 0, y);
  b.gm->SpawnNewPux(0, 2);
  host::Prefs::SetInt("CombinePuxsID0", 1);
  // Reads the folder directly: env.SaveText would commit first and hide whether the write had
  // waited.
  EXPECT_NE(host::DataFolder::Read("savedata.pux")->find(R"({"evolutionIndex":1},{"evolutionIndex":1})"),
            std::string::npos)
      << "nothing is written before the frame ends";
  w.Step();
  EXPECT_EQ(host::WritePointsPassed() - before, 2) << "one commit, one file replacement";
  // The store keeps its own copy of the board beside the settings, and it must equal the file byte
  // for byte.
  const std::string* committed = host::Prefs::Store().StoredFile("savedata.pux");
  ASSERT_NE(committed, nullptr);
  EXPECT_EQ(*committed, *host::DataFolder::Read("savedata.pux"));
  EXPECT_NE(committed->find(R"({"StoredPux":[{"evolutionIndex":2}]})"), std::string::npos) << *committed;
}

// When the file and the store's copy disagree, the store wins. The first world commits the two
// stored Puxes plus a stage 3 one, and each case then spoils the file in a different way; three
// Puxes must come back each time.
TEST(DurableBoard, ASaveFileOlderThanTheCommittedBoardIsRebuiltAtStart) {
  GameEnv env;
  host::Prefs::SetInt("Tutorial", 1);
  env.WriteSave(kTwoPuxBoard);
  {
    test::GameWorld w;
    Board b = BuildBoard(w);
    w.Step();
    b.gm->SpawnNewPux(0, 3);
    // Ends the frame, which commits the third Pux to the store.
    w.Step();
  }
  // The game was stopped after the commit, before the file was replaced.
  struct Case {
    const char* name;
    std::optional<std::string> file;
  };
  for (const Case& c : {Case{"older", std::string(kTwoPuxBoard)}, Case{"missing", std::nullopt},
                        Case{"damaged", std::string("{\"worldData\":[{\"Ar")}}) {
    SCOPED_TRACE(c.name);
    if (c.file)
      env.WriteSave(*c.file);
    else
      host::DataFolder::Delete("savedata.pux");
    host::LogCapture log;
    test::GameWorld w;
    Board b = BuildBoard(w);
    w.Step();
    EXPECT_EQ(StoredPuxes(b.gm->gameData), 3);
    EXPECT_TRUE(log.Has("rebuilt from it"));
  }
  EXPECT_TRUE(host::DataFolder::Exists("savedata.pux.corrupt")) << "the damaged file is kept aside";
}

// The flag is stored as text and then as a float instead of an integer. Either way the two Puxes
// must load, with an error naming the key, because taking the player for a new one would empty the
// board.
TEST(DurableBoard, ATutorialValueOfAnotherTypeIsAReturningPlayer) {
  for (int type = 0; type < 2; ++type) {
    GameEnv env;
    if (type == 0)
      host::Prefs::SetString("Tutorial", "1");
    else
      host::Prefs::SetFloat("Tutorial", 1.0f);
    env.WriteSave(kTwoPuxBoard);
    host::LogCapture log;
    test::GameWorld w;
    Board b = BuildBoard(w);
    w.Step();
    EXPECT_FALSE(b.gm->tutorialIsActive);
    EXPECT_EQ(StoredPuxes(b.gm->gameData), 2);
    EXPECT_TRUE(log.HasError("\"Tutorial\""));
  }
}

// No tutorial flag is stored, so the start empties the board; the old file must first be copied
// unchanged under another name.
TEST(DurableBoard, ATutorialRestartKeepsTheBoardAsideFirst) {
  GameEnv env;
  env.WriteSave(kTwoPuxBoard);
  host::LogCapture log;
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  EXPECT_TRUE(b.gm->tutorialIsActive);
  EXPECT_EQ(StoredPuxes(b.gm->gameData), 0);
  EXPECT_EQ(host::DataFolder::Read("savedata.pux.dropped"), kTwoPuxBoard);
  EXPECT_TRUE(log.Has("savedata.pux.dropped"));
}

}  // namespace
