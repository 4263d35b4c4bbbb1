// The game against pux-services started as its own process on a free port, the way a deployment
// runs it: first-start events read back from its database, the version gate, offline play, and a
// SIGKILL under load that loses no acknowledged event.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"
#include "services_process.h"

namespace {

using test::Column;
using test::ReadAll;
using test::ServicesProcess;

class OnlineGame : public ::testing::Test {
 protected:
  OnlineGame() {
    std::filesystem::copy(PUX_SOURCE_DIR "/services", data, std::filesystem::copy_options::recursive);
  }
  int RunPux(const std::string& args) {
    // In the test's folder, where the scripts' dumps go.
    std::string command = "cd " + dir.path() +
                          " && env -u PUX_DATA_DIR -u PUX_SERVICES_URL -u PUX_OFFLINE " PUX_BINARY_DIR
                          "/pux --headless --data-dir " +
                          dir.path() + "/player " + args + " >/dev/null 2>" + (dir / "stderr.txt");
    int status = std::system(command.c_str());
    err = ReadAll(dir / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Settings as an earlier session of the player would have left them.
  void Store(std::initializer_list<std::pair<const char*, int>> ints) {
    ASSERT_TRUE(host::DataFolder::Init(dir / "player"));
    host::Prefs::OpenInDataFolder();
    for (auto [key, value] : ints) host::Prefs::SetInt(key, value);
    host::Prefs::Close();
  }
  int RunScript(const std::string& script, const std::string& args) {
    std::ofstream(dir / "s.txt") << script;
    return RunPux("--realtime --script " + (dir / "s.txt") + " " + args);
  }
  nlohmann::json Dump(const std::string& name) { return nlohmann::json::parse(ReadAll(dir / name)); }
  void ChangeValue(const std::string& from, const std::string& to) {
    std::string values = ReadAll(data + "/pux/AdData.csv");
    values.replace(values.find(from), from.size(), to);
    std::ofstream(data + "/pux/AdData.csv") << values;
  }
  test::TempFolder dir;
  std::string data = dir / "services";
  std::string db = dir / "events.sqlite3";
  std::string err;
};

TEST_F(OnlineGame, AFirstStartSaysWelcomeAndEntersTheGame) {
  ServicesProcess services(data, db);
  ASSERT_FALSE(services.url().empty());
  ASSERT_EQ(RunPux("--realtime --seconds 2.5 --services-url " + services.url()), 0) << err;
  EXPECT_EQ(Column(db, "SELECT endpoint FROM events ORDER BY id"),
            (std::vector<std::string>{"Welcome", "PlayerEnteredGame"}))
      << err;
  std::vector<std::string> players = Column(db, "SELECT DISTINCT player FROM events");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].size(), 32u);
  EXPECT_NE(err.find("Successfully got country ecpm info"), std::string::npos) << err;

  // A second start of the same installation: no Welcome.
  ASSERT_EQ(RunPux("--realtime --seconds 2 --services-url " + services.url()), 0) << err;
  EXPECT_EQ(Column(db, "SELECT endpoint FROM events ORDER BY id"),
            (std::vector<std::string>{"Welcome", "PlayerEnteredGame", "PlayerEnteredGame"}));
}

TEST_F(OnlineGame, AGiftCodeTypedInTheCodesWindowAndPaidWithASkipperCreditsItsDiamondsOnce) {
  Store({{"Tutorial", 1}, {"skippers", 2}});
  ServicesProcess services(data, db);
  ASSERT_FALSE(services.url().empty());
  // The settings window's codes button, the field focused as a press does, the code typed in lower
  // case with blanks round it, and the found code's ad button (a skipper pays for the ad).
  const std::string redeem =
      "click SettingsButton\n"
      "click CodesButton\n"
      "click CodeInput\n"
      "type \"  puxregalo \"\n"
      "frames 2\n"
      "click CodeOkButton\n"
      "frames 2\n";
  ASSERT_EQ(RunScript("wait 2\n" + redeem +
                          "dump found.json\n"
                          "click PopUpAdButton\n"
                          "frames 2\n"
                          "dump paid.json\n"
                          "click PopUpButton\n"
                          // The same code again on this device: the field still holds it.
                          "click SettingsButton\nclick CodesButton\nframes 2\nclick CodeOkButton\nframes 2\n"
                          "dump again.json\n",
                      "--services-url " + services.url()),
            0)
      << err;
  nlohmann::json found = Dump("found.json");
  EXPECT_EQ(found["texts"]["PopUpTitle"], "CODIGO ENCONTRADO!") << found["texts"];
  EXPECT_EQ(found["texts"]["PopUpMessage"], "Canjea 50 diamantes ahora!");
  EXPECT_EQ(found["currencies"]["diamonds"], 5);

  nlohmann::json paid = Dump("paid.json");
  EXPECT_EQ(paid["texts"]["PopUpTitle"], "CANJEADO!") << paid["texts"];
  EXPECT_EQ(paid["currencies"]["diamonds"], 55);
  EXPECT_EQ(paid["currencies"]["skippers"], 1);
  EXPECT_EQ(paid["windows"], nlohmann::json::array({"PopUpPanel"}));  // the codes window closed

  nlohmann::json again = Dump("again.json");
  EXPECT_EQ(again["texts"]["PopUpTitle"], "CODIGO INVALIDO!") << again["texts"];
  EXPECT_EQ(again["texts"]["PopUpMessage"], "El codigo PUXREGALO ya ha sido utilizado!");
  EXPECT_EQ(again["currencies"]["diamonds"], 55);
  EXPECT_EQ(again["currencies"]["skippers"], 1);
  EXPECT_NE(std::find(again["windows"].begin(), again["windows"].end(), "CodesPanel"), again["windows"].end())
      << again["windows"];
}

TEST_F(OnlineGame, TheServerSwitchesTheLogConsoleOnAndTheNewsOpenForAPlayerWhoUpdated) {
  ChangeValue("ShowDebugConsole-Android,0", "ShowDebugConsole-Android,1");
  Store({{"Tutorial", 1}, {"firstOpenNEWS", 1}, {"NewsVersion", 12}});
  ServicesProcess services(data, db);
  ASSERT_FALSE(services.url().empty());
  ASSERT_EQ(RunScript("wait 3\ndump d.json\nclick NewsOkButton\nframes 1\ndump closed.json\n",
                      "--services-url " + services.url()),
            0)
      << err;
  nlohmann::json d = Dump("d.json");
  EXPECT_NE(std::find(d["windows"].begin(), d["windows"].end(), "NewsPanel"), d["windows"].end())
      << d["windows"];
  EXPECT_FALSE(d["texts"].contains("NewsBadgeMark"));
  // The console lists the game's own lines.
  ASSERT_TRUE(d["texts"].contains("LogConsoleText")) << d["texts"];
  EXPECT_NE(d["texts"]["LogConsoleText"].get<std::string>().find("Showing debug console"), std::string::npos);
  EXPECT_NE(err.find("Is a player who updated, so display news"), std::string::npos) << err;
  nlohmann::json closed = Dump("closed.json");
  EXPECT_EQ(std::find(closed["windows"].begin(), closed["windows"].end(), "NewsPanel"),
            closed["windows"].end());
}

TEST_F(OnlineGame, ANewPlayerSeesTheNewsBadgeAndOpensTheNewsWithTheButton) {
  Store({{"Tutorial", 1}});
  ServicesProcess services(data, db);
  ASSERT_FALSE(services.url().empty());
  ASSERT_EQ(RunScript("wait 2.5\ndump badge.json\nclick NewsButton\nwait 1.5\ndump open.json\n",
                      "--services-url " + services.url()),
            0)
      << err;
  nlohmann::json badge = Dump("badge.json");
  EXPECT_EQ(badge["texts"]["NewsBadgeMark"], "!") << badge["texts"];
  EXPECT_FALSE(badge["texts"].contains("LogConsoleText"));  // the server's switch is "0"
  nlohmann::json open = Dump("open.json");
  EXPECT_FALSE(open["texts"].contains("NewsBadgeMark"));
  EXPECT_NE(std::find(open["windows"].begin(), open["windows"].end(), "NewsPanel"), open["windows"].end());
  // Opening stored the server's number.
  host::DataFolder::Init(dir / "player");
  host::Prefs::OpenInDataFolder();
  EXPECT_EQ(host::Prefs::GetInt("NewsVersion", -1), 13);
  host::Prefs::Close();
}

TEST_F(OnlineGame, ANewerPublishedVersionShowsTheOldVersionBox) {
  ChangeValue("CurrentVer,13", "CurrentVer,14");
  ServicesProcess services(data, db);
  // Its only button leads to the store page and leaves the box open.
  ASSERT_EQ(
      RunScript("wait 2.5\nclick PopUpButton\nframes 2\ndump d.json\n", "--services-url " + services.url()),
      0)
      << err;
  nlohmann::json d = Dump("d.json");
  std::string shown = d["texts"].dump();
  EXPECT_NE(shown.find("VERSION ANTIGUA!"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Por favor actualiza la aplicación para poder seguir jugando."), std::string::npos);
  EXPECT_EQ(d["texts"]["PopUpButtonLabel"], "Actualizar");
  EXPECT_FALSE(d["buttons"].contains("PopUpCloseButton"));
  EXPECT_NE(err.find("Version mismatch, installed version is less than the one in the server."),
            std::string::npos);
  EXPECT_NE(err.find("open link: market://details?id=games.pux"), std::string::npos) << err;
}

// A headless run steps its frames as fast as it can: the embedded services must answer before its
// first second of game time is over, or the checks made then find the game offline (they did in two
// runs of three when nothing made the first frame wait for the services' store to open).
TEST_F(OnlineGame, AFastHeadlessRunOnTheEmbeddedServicesIsOnlineByItsFirstChecks) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(RunPux("--seconds 2"), 0) << err;
    EXPECT_NE(err.find("online services: embedded at http://127.0.0.1:"), std::string::npos) << err;
    EXPECT_NE(err.find("Internet connection is available."), std::string::npos) << err;
    EXPECT_EQ(("\n" + err).find("\nNo internet connection\n"), std::string::npos) << err;
  }
}

TEST_F(OnlineGame, OfflineAndUnreachableGamesPlayOn) {
  ASSERT_EQ(RunPux("--seconds 2 --offline"), 0) << err;
  for (const char* line : {"online services: offline", "<color=red>No internet connection available.</color>",
                           "Failed to get info", "No internet connection"})
    EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;

  // A server that is gone: every request fails quickly and the game goes on.
  ServicesProcess services(data, db);
  std::string url = services.url();
  services.Kill(SIGKILL);
  ASSERT_EQ(RunPux("--realtime --seconds 1.5 --services-url " + url), 0) << err;
  EXPECT_NE(err.find("<color=red>No internet connection available.</color>"), std::string::npos) << err;
  EXPECT_NE(err.find("Failed to get info"), std::string::npos) << err;
}

TEST_F(OnlineGame, ASigkillUnderLoadLosesNoAcknowledgedEvent) {
  ServicesProcess services(data, db);
  ASSERT_FALSE(services.url().empty());
  constexpr int kClients = 16;
  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0};
  std::vector<std::set<std::string>> acked(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", services.port());
      client.set_connection_timeout(2);
      client.set_read_timeout(2);
      for (int i = 0; !stop; ++i) {
        std::string id = std::to_string(c) + "-" + std::to_string(i);
        auto r = client.Post("/Interact/PlayerWatchedAd",
                             "{\"playerID\":\"" + id + "\",\"adType\":\"Rewarded\"}", "application/json");
        if (!r) break;  // the server is gone
        if (r->status == 200) {
          acked[c].insert(id);
          ++acknowledged;
        }
      }
    });
  }
  while (acknowledged < 500) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  services.Kill(SIGKILL);
  stop = true;
  for (auto& t : clients) t.join();

  std::vector<std::string> stored = Column(db, "SELECT player FROM events");
  std::set<std::string> storedSet(stored.begin(), stored.end());
  size_t expected = 0;
  for (const auto& set : acked) {
    expected += set.size();
    for (const std::string& id : set) ASSERT_TRUE(storedSet.count(id)) << "acknowledged but lost: " << id;
  }
  EXPECT_GE(stored.size(), expected);
}

}  // namespace
