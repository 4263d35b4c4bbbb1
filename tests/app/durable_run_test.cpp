// The game stopped at every durable write step of a short session (an offline return, purchases, an
// upgrade, a merge, a crate), on a full disk and beside a process that holds the store locked. After
// each, a restart finds on disk exactly the state some whole frame committed: the settings and the
// board of one frame together, never a purchase or a merge torn between them, never a Pux that was
// paid for and lost.
//
// The runs log every state they commit (PUX_COMMIT_LOG); the kill (PUX_KILL_AT_WRITE) and the full
// disk (PUX_FULL_AT_WRITE) come from the game's write-step hook.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "core/save_system.h"
#include "host/data_folder.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Offline coins to collect, then the shop, the upgrades window, a merge of the two stage-0 Puxes and
// the crate that lands meanwhile (the points are where this seeded run puts them).
const char* const kSession =
    "frames 2\nclick PopUpButton\nwait 0.5\n"
    "click ShopButton\nwait 0.5\nclick ShopBuyCoin0\nwait 0.3\nclick ShopBuyCoin1\nwait 0.3\nclick "
    "ShopWindowClose\n"
    "click UpgradesButton\nwait 0.5\nclick UpgradeBuyCoinboxWaitTime\nwait 0.3\nclick "
    "UpgradesWindowClose\nwait 4\n"
    "press 346 727\nframes 2\nmove 341 394 12\nframes 2\nrelease\nwait 1\ntap 172 672\nwait 1.5\n";

struct Restart {
  std::string state;  // as DescribeStored tells it
  std::string board;  // savedata.pux after the restart
  bool boardMatchesStore = false;
  int puxes = 0;
  int expectedPuxes = 0;  // the three prepared + bought + crates - merges, from the stored counters
  std::string coins;
};

class DurableRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prepared);
    ASSERT_TRUE(host::DataFolder::Init(prepared));
    host::Prefs::OpenInDataFolder();
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetString("coins", "20000");
    host::Prefs::SetInt("lastEvolutionDiscovered", 3);
    host::Prefs::SetInt("coinRecolector", 2);
    host::Prefs::SetInt("boxWaitTime", 3);
    host::Prefs::SetString("LastExitTime", "2026-12-22 21:00:00");
    host::Prefs::Close();
    std::ofstream(prepared + "/savedata.pux")
        << R"({"worldData":[{"worldName":null,"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":0},)"
           R"({"evolutionIndex":1}]},{"StoredPux":[]},{"StoredPux":[]}],"StoredEtherealPux":null}]})";
    preparedState = Restarted(prepared).state;
  }

  void Fresh() {
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::copy(prepared, run, fs::copy_options::recursive);
    fs::remove(log, ec);
  }

  std::string Command(const std::string& env, const std::string& script) {
    std::ofstream(dir / "s.txt") << script;
    return "env -u PUX_DATA_DIR -u PUX_KILL_AT_WRITE -u PUX_FULL_AT_WRITE PUX_COMMIT_LOG=" + log + " " + env +
           " " + PUX_BINARY_DIR "/pux --headless --seed 5 --data-dir " + run +
           " --clock \"2026-12-22 22:00:00\" --script " + (dir / "s.txt") + " >/dev/null 2>" +
           (dir / "stderr.txt");
  }

  // The run's exit code (86: stopped by the kill hook).
  int Run(const std::string& env, const std::string& script) {
    Fresh();
    int status = std::system(Command(env, script).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What the game finds at its next start: the store opened and the save file loaded, as a start does.
  Restart Restarted(const std::string& folder) {
    Restart r;
    EXPECT_TRUE(host::DataFolder::Init(folder));
    host::Prefs::OpenInDataFolder();
    GameData data = SaveSystem::LoadPlayerData();
    const host::SettingsStore& store = host::Prefs::Store();
    r.state = host::DescribeStored(store.entries(), store.files());
    r.board = ReadAll(folder + "/savedata.pux");
    const std::string* committed = store.StoredFile("savedata.pux");
    r.boardMatchesStore = !committed || *committed == r.board;
    for (const WorldsData& w : data.worldData)
      for (const AreaData& a : w.AreaData) r.puxes += static_cast<int>(a.StoredPux.size());
    r.expectedPuxes = 3 + (host::Prefs::GetInt("PUX0BOUGHT", 1) - 1) +
                      (host::Prefs::GetInt("PUX1BOUGHT", 1) - 1) + host::Prefs::GetInt("OpenBoxesID0", 0) -
                      host::Prefs::GetInt("CombinePuxsID0", 0);
    r.coins = host::Prefs::GetString("coins", "");
    host::Prefs::Close();
    return r;
  }

  // The state on disk is the last one the run committed (or the prepared one before its first commit).
  void ExpectLastCommittedFrame(const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<std::string> committed = Lines(log);
    Restart r = Restarted(run);
    EXPECT_EQ(r.state, committed.empty() ? preparedState : committed.back());
    EXPECT_TRUE(r.boardMatchesStore) << "the save file was not rebuilt from the committed board";
    EXPECT_EQ(r.puxes, r.expectedPuxes) << "a Pux paid for (or merged away) is not on the board";
  }

  test::TempFolder dir;
  std::string prepared = dir / "prepared";
  std::string run = dir / "run";
  std::string log = dir / "commits.txt";
  std::string preparedState;
};

TEST_F(DurableRun, KilledAtEveryWriteStepTheDiskHoldsTheLastWholeFrame) {
  // The whole session first: what it ends with, and that it did what it was meant to.
  ASSERT_EQ(Run("", std::string(kSession) + "dump " + (dir / "end.json") + "\n"), 0)
      << ReadAll(dir / "stderr.txt");
  const std::vector<std::string> whole = Lines(log);
  ASSERT_GE(whole.size(), 5u);
  Restart end = Restarted(run);
  EXPECT_EQ(end.state, whole.back());
  json d = json::parse(ReadAll(dir / "end.json"));
  EXPECT_EQ(end.coins, d["currencies"]["coins"]);
  EXPECT_EQ(end.puxes, static_cast<int>(d["puxes"].size()));
  EXPECT_NE(end.state.find("PUX0BOUGHT=2;"), std::string::npos) << end.state;
  EXPECT_NE(end.state.find("PUX1BOUGHT=2;"), std::string::npos);
  EXPECT_NE(end.state.find("boxWaitTime=4;"), std::string::npos);
  EXPECT_NE(end.state.find("CombinePuxsID0=1;"), std::string::npos);
  EXPECT_NE(end.state.find("OpenBoxesID0=1;"), std::string::npos);

  // Then stopped before each write step in turn, until a run passes them all.
  int steps = 0;
  for (int n = 1; n < 200; ++n) {
    int code = Run("PUX_KILL_AT_WRITE=" + std::to_string(n), kSession);
    if (code == 0) break;
    ASSERT_EQ(code, 86) << ReadAll(dir / "stderr.txt");
    ExpectLastCommittedFrame("killed before write step " + std::to_string(n));
    ++steps;
  }
  EXPECT_GT(steps, static_cast<int>(whole.size())) << "every commit and every file replacement is a step";
}

TEST_F(DurableRun, OnAFullDiskTheGamePlaysOnAndEverythingPaidForReachesTheDiskLater) {
  // Steps 2.. fail for 150 steps (a commit is tried again every frame): the purchases happen while
  // nothing can be written.
  const std::string script =
      "frames 2\nclick PopUpButton\nwait 0.3\nclick ShopButton\nwait 0.3\nclick ShopBuyCoin0\n"
      "wait 0.3\nclick ShopBuyCoin0\nwait 0.3\nclick ShopWindowClose\nwait 0.3\ndump " +
      (dir / "full.json") + "\nwait 4\ndump " + (dir / "end.json") + "\n";
  ASSERT_EQ(Run("PUX_FULL_AT_WRITE=2:150", script), 0) << ReadAll(dir / "stderr.txt");
  json full = json::parse(ReadAll(dir / "full.json"));
  EXPECT_EQ(full["texts"]["PopUpTitle"], "SIN ESPACIO") << full["texts"].dump();
  EXPECT_EQ(full["texts"]["PopUpMessage"],
            "¡El dispositivo está lleno! Tu progreso se guardará en cuanto haya espacio libre.");
  EXPECT_NE(ReadAll(dir / "stderr.txt").find("retrying"), std::string::npos);
  json end = json::parse(ReadAll(dir / "end.json"));
  ExpectLastCommittedFrame("after the disk had room again");
  Restart r = Restarted(run);
  EXPECT_EQ(r.coins, end["currencies"]["coins"]);
  EXPECT_EQ(r.puxes, 5) << "both Puxes bought on the full disk are kept";
  EXPECT_NE(r.state.find("PUX0BOUGHT=3;"), std::string::npos) << r.state;

  // Stopped while the disk is still full: nothing of the session is on disk, nothing was paid.
  ASSERT_EQ(Run("PUX_FULL_AT_WRITE=2:0 PUX_KILL_AT_WRITE=120", script), 86) << ReadAll(dir / "stderr.txt");
  EXPECT_TRUE(Lines(log).empty());
  ExpectLastCommittedFrame("killed on the full disk");
}

TEST_F(DurableRun, AStoreLockedByAnotherProcessNeitherStopsTheFramesNorLosesThem) {
  // A session of this version first, so the store has all its tables.
  ASSERT_EQ(Run("", "frames 2\n"), 0) << ReadAll(dir / "stderr.txt");
  fs::remove_all(prepared);
  fs::copy(run, prepared, fs::copy_options::recursive);

  Fresh();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((run + "/settings.sqlite3").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('lockedBy','string','test');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string mid = dir / "mid.json";
  std::ofstream(dir / "s.txt");  // Command writes it
  const std::string command = Command(
      "",
      "frames 2\nclick PopUpButton\nwait 0.3\nclick ShopButton\nwait 0.3\nclick ShopBuyCoin0\nwait 0.3\n"
      "click ShopWindowClose\nwait 2\ndump " +
          mid + "\nwait 2\ndump " + (dir / "end.json") + "\n");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Frames go on while the lock is held: three seconds of play arrive long before this bound (a
  // frame that waited on the lock would take minutes).
  bool reached = false;
  for (int i = 0; i < 6000 && !(reached = fs::exists(mid)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(reached) << "the frames stopped behind the lock";
  EXPECT_TRUE(Lines(log).empty()) << "nothing can be committed while the store is held";
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  if (!reached) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir / "stderr.txt");
  json end = json::parse(ReadAll(dir / "end.json"));
  ExpectLastCommittedFrame("after the lock was released");
  Restart r = Restarted(run);
  EXPECT_EQ(r.coins, end["currencies"]["coins"]);
  EXPECT_NE(r.state.find("PUX0BOUGHT=2;"), std::string::npos) << r.state;
}

TEST_F(DurableRun, AStoreLockedAtStartIsWaitedForAndNotTakenForANewPlayer) {
  Fresh();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((run + "/settings.sqlite3").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE prefs SET value='20001' WHERE key='coins';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string command = Command("", "frames 2\ndump " + (dir / "end.json") + "\n");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  bool waiting = false;
  for (int i = 0;
       i < 3000 && !(waiting = ReadAll(dir / "stderr.txt").find("tried again") != std::string::npos); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(waiting) << ReadAll(dir / "stderr.txt");
  EXPECT_FALSE(fs::exists(dir / "end.json")) << "the game went on without its settings";
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir / "stderr.txt");
  json d = json::parse(ReadAll(dir / "end.json"));
  EXPECT_EQ(d["puxes"].size(), 3u) << "the board is the player's, not a new one";
  EXPECT_FALSE(d["texts"].contains("TutorialText"));
  EXPECT_GE(std::stoull(d["currencies"]["coins"].get<std::string>()), 20001u);
  EXPECT_FALSE(fs::exists(run + "/settings.sqlite3.corrupt"));
}

}  // namespace
