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

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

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
    std::string command = "env -u PUX_DATA_DIR -u PUX_SERVICES_URL -u PUX_OFFLINE " PUX_BINARY_DIR
                          "/pux --headless --data-dir " +
                          dir.path() + "/player " + args + " >/dev/null 2>" + (dir / "stderr.txt");
    int status = std::system(command.c_str());
    err = ReadAll(dir / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST_F(OnlineGame, ANewerPublishedVersionShowsTheOldVersionBox) {
  std::string values = ReadAll(data + "/pux/AdData.csv");
  values.replace(values.find("CurrentVer,13"), 13, "CurrentVer,14");
  std::ofstream(data + "/pux/AdData.csv") << values;
  ServicesProcess services(data, db);
  ASSERT_EQ(
      RunPux("--realtime --seconds 2.5 --services-url " + services.url() + " --dump " + (dir / "d.json")), 0)
      << err;
  nlohmann::json d = nlohmann::json::parse(ReadAll(dir / "d.json"));
  std::string shown = d["texts"].dump();
  EXPECT_NE(shown.find("VERSION ANTIGUA!"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Por favor actualiza la aplicación para poder seguir jugando."), std::string::npos);
  EXPECT_NE(err.find("Version mismatch, installed version is less than the one in the server."),
            std::string::npos);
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
