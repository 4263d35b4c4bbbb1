// The built pux executable running the whole game headless on a prepared data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"

namespace {

// A file that can't be opened reads as an empty string, so a missing dump shows up later as a JSON
// parse exception that fails the test.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Tests lay out a data folder, run pux on it and then read what it left. Store and the
// savedata.pux a test writes must come before Run, and Dump after it, because Dump reads the
// end.json that the finished process wrote.
class PuxGameRun : public ::testing::Test {
 protected:
  // One headless run on a data folder (the test's own unless told), ending with a dump in end.json.
  int Run(const std::string& script, const std::string& data = "") {
    // The folder goes into the shell command unquoted, so its path must hold no blanks or shell
    // characters.
    const std::string folder = data.empty() ? dir.path() : data;
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before pux starts.
    std::ofstream(folder + "/s.txt") << script;
    // PUX_DATA_DIR is taken out of the child's environment so that a value set on the developer's
    // machine plays no part. The fixed seed makes runs on equal folders comparable.
    std::string command = "env -u PUX_DATA_DIR " PUX_BINARY_DIR "/pux --headless --seed 3 --data-dir " +
                          folder + " --script " + folder + "/s.txt --dump " + folder +
                          "/end.json >/dev/null 2>" + folder + "/stderr.txt";
    int status = std::system(command.c_str());
    // The exit code has a meaning only after a normal exit. Any other end gives -1, which fails
    // the callers' check for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json Dump(const std::string& data = "") {
    return nlohmann::json::parse(ReadAll((data.empty() ? dir.path() : data) + "/end.json"));
  }
  // Settings as an earlier session would have left them.
  void Store(std::initializer_list<std::pair<const char*, int>> ints, std::string coins,
             const std::string& data = "") {
    // A failed assertion here returns from Store only, and the test body carries on.
    ASSERT_TRUE(host::DataFolder::Init(data.empty() ? dir.path() : data));
    host::Prefs::OpenInDataFolder();
    for (auto [key, value] : ints) host::Prefs::SetInt(key, value);
    host::Prefs::SetString("coins", coins);
    // Closed before the test starts pux, which works on the same folder as a separate process.
    host::Prefs::Close();
  }

  test::TempFolder dir;
};

TEST_F(PuxGameRun, AFirstRunStartsFromTheDefaultBalances) {
  ASSERT_EQ(Run("wait 5\n"), 0) << ReadAll(dir / "stderr.txt");
  nlohmann::json d = Dump();
  // Coins are compared as a string and the other balances as numbers, since coins can be larger
  // than a signed 64-bit integer holds.
  EXPECT_EQ(
      d["currencies"],
      (nlohmann::json{{"coins", "100"}, {"diamonds", 5}, {"tickets", 1}, {"cookies", 1}, {"skippers", 0}}));
  EXPECT_EQ(d["evolutionDiscovered"], 1);
  EXPECT_EQ(d["etherealDiscovered"], -1);
  EXPECT_EQ(d["camera"]["world"], 0);
  EXPECT_EQ(d["camera"]["area"], 0);
  EXPECT_EQ(d["puxes"], nlohmann::json::array());
  EXPECT_TRUE(std::ifstream(dir / "savedata.pux").good());
}

TEST_F(PuxGameRun, ASavedBoardComesBackAndTheAreaButtonsMoveTheCamera) {
  // The coins are 2^64 - 1, the largest unsigned 64-bit value. Passing through a signed or
  // floating type would change it, and so would wrapping when anything is added during the five
  // seconds.
  Store({{"Tutorial", 1}, {"lastEvolutionDiscovered", 6}, {"diamonds", 9}}, "18446744073709551615");
  std::ofstream(dir / "savedata.pux")
      << R"({"worldData":[{"worldName":null,"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":3}]},)"
      << R"({"StoredPux":[{"evolutionIndex":6}]},{"StoredPux":[]}],"StoredEtherealPux":null}]})";

  // One run gives two states: board.json is written before the click, and end.json when the run
  // ends, after the camera has had three seconds to arrive.
  ASSERT_EQ(Run("wait 5\n"
                "dump " +
                (dir / "board.json") +
                "\n"
                "click Area1Button\n"
                "wait 3\n"),
            0)
      << ReadAll(dir / "stderr.txt");

  nlohmann::json board = nlohmann::json::parse(ReadAll(dir / "board.json"));
  EXPECT_EQ(board["currencies"]["coins"], "18446744073709551615");
  EXPECT_EQ(board["currencies"]["diamonds"], 9);
  EXPECT_EQ(board["evolutionDiscovered"], 6);
  // A multiset ignores the order of the dump but still counts duplicates. The area is the position
  // in AreaData, so the save above gives stages 0 and 3 in area 0 and stage 6 in area 1.
  std::multiset<std::pair<int, int>> stageAndArea;
  for (const auto& p : board["puxes"]) {
    stageAndArea.insert({p["stage"].get<int>(), p["area"].get<int>()});
    EXPECT_EQ(p["world"], 0);
    EXPECT_EQ(p["position"].size(), 3u);
  }
  EXPECT_EQ(stageAndArea, (std::multiset<std::pair<int, int>>{{0, 0}, {3, 0}, {6, 1}}));
  // The interface of a player past the tutorial, with the area buttons.
  EXPECT_TRUE(board["texts"].contains("CoinsText")) << board["texts"].dump();
  EXPECT_TRUE(board["buttons"].contains("Area1Button")) << board["buttons"].dump();

  nlohmann::json end = Dump();
  EXPECT_EQ(end["camera"]["area"], 1);
  EXPECT_EQ(end["camera"]["moving"], false);
  // The Puxes of the watched area are on screen now.
  for (const auto& p : end["puxes"]) {
    if (p["area"] != 1) continue;
    EXPECT_EQ(p["onScreen"], true) << p.dump();
  }
}

TEST_F(PuxGameRun, DraggingAPuxOntoItsTwinWhereTheDumpShowsThemMergesThem) {
  // Two data folders in the same state: the first run finds where the Puxes stand, the second (same
  // seed, so the same places) drags one onto the other.
  const std::string board =
      R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":0}]}]}]})";
  const std::string look = dir / "look", play = dir / "play";
  for (const std::string& data : {look, play}) {
    // Store goes first because an ofstream doesn't create a missing folder.
    Store({{"Tutorial", 1}}, "100", data);
    std::ofstream(data + "/savedata.pux") << board;
  }
  ASSERT_EQ(Run("wait 5\n", look), 0) << ReadAll(look + "/stderr.txt");
  nlohmann::json before = Dump(look);
  ASSERT_EQ(before["puxes"].size(), 2u);
  auto from = before["puxes"][0]["screen"], to = before["puxes"][1]["screen"];

  // The drag begins after the same five seconds as the first run, when the Puxes stand where that
  // run's dump put them. The pointer takes 20 frames to reach the twin and rests there for 5 more
  // before the release.
  std::ostringstream drag;
  drag << "wait 5\npress " << from[0] << " " << from[1] << "\nmove " << to[0] << " " << to[1] << " 20\n"
       << "frames 5\nrelease\nwait 2\n";
  ASSERT_EQ(Run(drag.str(), play), 0) << ReadAll(play + "/stderr.txt");
  nlohmann::json after = Dump(play);
  ASSERT_EQ(after["puxes"].size(), 1u) << after["puxes"].dump() << "\n" << drag.str();
  EXPECT_EQ(after["puxes"][0]["stage"], 1);
  EXPECT_EQ(after["puxes"][0]["area"], 0);
  EXPECT_GE(after["evolutionDiscovered"], 1);
}

TEST_F(PuxGameRun, ARunKilledMidwayLosesNothingOlderThanItsLastFrame) {
  Store({{"Tutorial", 1}, {"lastEvolutionDiscovered", 4}}, "500");
  std::ofstream(dir / "savedata.pux")
      << R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":1},{"evolutionIndex":2},{"evolutionIndex":3}]}]}]})";
  // The long wait keeps the run alive after its dump, so that the kill finds it still playing.
  std::ofstream(dir / "s.txt") << "wait 3\ndump " << (dir / "mid.json") << "\nwait 100000\n";

  // Forking directly, not through a shell, makes pid the game's own process, so the signal below
  // reaches pux itself.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string data = dir.path(), script = dir / "s.txt";
    execl(PUX_BINARY_DIR "/pux", "pux", "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers copied from the test process,
    // and the WIFSIGNALED check then reports the early end.
    _exit(127);
  }
  // The dump is renamed into place whole; the run goes on after it, and is killed while it does.
  for (int i = 0; i < 6000 && !std::ifstream(dir / "mid.json").good(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // SIGKILL can't be caught, so pux gets no chance to save on the way out and only what it had
  // already written counts.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
  nlohmann::json mid = nlohmann::json::parse(ReadAll(dir / "mid.json"));
  ASSERT_EQ(mid["puxes"].size(), 3u);

  ASSERT_TRUE(host::DataFolder::Init(dir.path()));
  host::Prefs::OpenInDataFolder();
  // Coins only grow while nobody spends; the other balances do not move by themselves.
  EXPECT_GE(std::stoull(host::Prefs::GetString("coins", "0")),
            std::stoull(mid["currencies"]["coins"].get<std::string>()));
  // The default of -1 makes a setting that was never written fail the comparison.
  EXPECT_EQ(host::Prefs::GetInt("diamonds", -1), mid["currencies"]["diamonds"]);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered", -1), mid["evolutionDiscovered"]);
  host::Prefs::Close();
  nlohmann::json save = nlohmann::json::parse(ReadAll(dir / "savedata.pux"));
  size_t stored = 0;
  for (const auto& area : save["worldData"][0]["AreaData"]) stored += area["StoredPux"].size();
  EXPECT_EQ(stored, mid["puxes"].size());
}

}  // namespace
