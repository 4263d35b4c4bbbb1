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

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// pux-services as a child process; the port it prints is read from its output.
class ServicesProcess {
 public:
  ServicesProcess(const std::string& dataDir, const std::string& db) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(PUX_BINARY_DIR "/pux-services", "pux-services", "--port", "0", "--data", dataDir.c_str(), "--db",
            db.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (line.starts_with("listening on ")) url_ = line.substr(13);
  }
  ~ServicesProcess() { Kill(SIGTERM); }
  void Kill(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  const std::string& url() const { return url_; }
  int port() const { return std::stoi(url_.substr(url_.rfind(':') + 1)); }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

std::vector<std::string> Column(const std::string& db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &q, nullptr);
  while (q && sqlite3_step(q) == SQLITE_ROW) {
    auto* t = sqlite3_column_text(q, 0);
    out.push_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  sqlite3_finalize(q);
  sqlite3_close(h);
  return out;
}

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
