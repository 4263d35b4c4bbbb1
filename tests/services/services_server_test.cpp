// pux-services in this process on 127.0.0.1: the data files, the stand-ins, events stored before
// the answer, the status page, and clear refusals.
#include "services/services_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../host/temp_folder.h"
#include "services/analytics_store.h"

namespace {

// Runs a real server for each test over a fresh temporary folder and talks to it by HTTP. The
// served data lies in the subfolder "services"; secret.txt and the event database lie beside it,
// outside what may be served.
class Services : public ::testing::Test {
 protected:
  Services() {
    std::filesystem::create_directories(data / "pux");
    std::ofstream(data / "pux" / "AdData.csv") << "CurrentVer,13\n";
    std::ofstream(data / "codes.txt") << "PUXREGALO,0,50\n";
    std::ofstream(folder / "secret.txt") << "outside";
    // A link whose own path is inside the data folder but whose target is not, so checking the
    // path's text alone would let it through.
    std::filesystem::create_symlink(folder / "secret.txt", data / "link.txt");
    config.dataDir = data.string();
    config.databasePath = folder / "events.sqlite3";
    config.country = "MX";
    config.maxEventBytes = 256;
    config.threads = 8;
    server = std::make_unique<services::ServicesServer>(config);
    std::string error;
    // EXPECT and not ASSERT, because gtest's fatal assertions return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(server->Start(error)) << error;
    // Made after Start, since the port is asked from the running server.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
  }
  httplib::Result Post(const std::string& path, const std::string& body) {
    return client->Post(path.c_str(), body, "application/json");
  }
  // Counts through a read-only connection of its own, so it sees what has been committed and not
  // what the server holds in memory. A failed open or query gives -1, which cannot be mistaken for
  // an empty table's 0.
  int64_t StoredEvents() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(config.databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &q, nullptr);
    int64_t n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
  }

  // The order matters: data is initialized from folder, so folder comes first. Destruction runs
  // backwards, so the client and the server are gone before the folder is.
  test::TempFolder folder;
  std::filesystem::path data = std::filesystem::path(folder / "services");
  services::ServerConfig config;
  std::unique_ptr<services::ServicesServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(Services, ServesTheDataFilesTheProbeAndTheStandIns) {
  auto r = client->Get("/pux/AdData.csv");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "CurrentVer,13\n");
  EXPECT_EQ(client->Head("/")->status, 200);
  const std::pair<const char*, const char*> geo[] = {
      {"/geo/countryis/", "country"},
      {"/geo/freeipapi/api/json", "countryCode"},
      {"/geo/ipwhois/", "country_code"},
      {"/geo/ipapico/json", "country_code"},
  };
  for (auto [path, member] : geo) {
    auto g = client->Get(path);
    ASSERT_TRUE(g) << path;
    EXPECT_EQ(nlohmann::json::parse(g->body)[member], "MX") << path;
  }
}

TEST_F(Services, RefusesBadRequestsClearly) {
  struct Case {
    const char* what;
    httplib::Result r;
    int status;
    const char* errorHas;
  };
  // 315 bytes with the JSON around the 300 letters, over the limit of 256 set in the fixture.
  std::string big = "{\"playerID\":\"" + std::string(300, 'a') + "\"}";
  // The requests are sent while this array is being filled, so all the answers are in before the
  // first check. Both dot dot paths lead to the secret.txt that really exists beside the data
  // folder; a 403 therefore shows a refusal for the place, not a file that was not found.
  Case cases[] = {
      {"unknown event", Post("/Interact/Nope", "{}"), 404, "unknown analytics endpoint"},
      {"unknown endpoint", Post("/elsewhere", "{}"), 404, "unknown endpoint"},
      {"not JSON", Post("/Interact/Welcome", "hola"), 400, "JSON object"},
      {"JSON but not an object", Post("/Interact/Welcome", "[1,2]"), 400, "JSON object"},
      {"too large", Post("/Interact/Welcome", big), 413, "too large"},
      {"dot dot", client->Get("/../secret.txt"), 403, "outside the data folder"},
      {"encoded dot dot", client->Get("/pux/%2e%2e/%2e%2e/secret.txt"), 403, "outside the data folder"},
      {"a link out", client->Get("/link.txt"), 403, "outside the data folder"},
      {"hidden file", client->Get("/.git/config"), 400, "bad path"},
      {"missing file", client->Get("/pux/Nope.csv"), 404, "no such file"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty result means that no HTTP answer came at all; reading its status would be invalid,
    // so the test stops here.
    ASSERT_TRUE(c.r);
    EXPECT_EQ(c.r->status, c.status);
    EXPECT_NE(c.r->body.find(c.errorHas), std::string::npos) << c.r->body;
  }
  // None of the refused posts may leave a row. 0 also proves that the table was there to be read,
  // as a failed query would give -1.
  EXPECT_EQ(StoredEvents(), 0);
}

TEST_F(Services, AnEventIsOnDiskWhenTheAnswerComes) {
  auto r = Post("/Interact/Welcome", R"({"playerID":"abc"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(StoredEvents(), 1);  // read by another connection, right after the answer
}

TEST_F(Services, TheStatusPageCountsPerEndpointAndDay) {
  // Four events from two players: "a" sends three of them and is still counted once, and one of
  // the four is an ad. These are the 4, 2 and 1 looked for in the page.
  Post("/Interact/Welcome", R"({"playerID":"a"})");
  Post("/Interact/Welcome", R"({"playerID":"b"})");
  Post("/Interact/PlayerEnteredGame", R"({"playerID":"a","gameName":"pux","platform":"Android"})");
  Post("/Interact/PlayerWatchedAd",
       R"({"playerID":"a","gameName":"pux","platform":"Android","adType":"Rewarded"})");
  auto r = client->Get("/status");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_NE(r->body.find("<b id=\"events\">4</b>"), std::string::npos);
  EXPECT_NE(r->body.find("<b id=\"players\">2</b>"), std::string::npos);
  EXPECT_NE(r->body.find("<b id=\"ads\">1</b>"), std::string::npos);
  EXPECT_NE(r->body.find("<svg"), std::string::npos);
  EXPECT_EQ(r->body.find("<script"), std::string::npos);
  services::AnalyticsStats stats;
  std::string error;
  // A second store on the same file while the server still has it open, to check the numbers
  // behind the page directly.
  services::AnalyticsStore store;
  ASSERT_TRUE(store.Open(config.databasePath, error)) << error;
  ASSERT_TRUE(store.Stats(stats, error)) << error;
  // The two Welcome events share a row with count 2, so four events give three rows. Within the
  // day they come in alphabetical order of endpoint, which puts PlayerWatchedAd in the middle.
  ASSERT_EQ(stats.perEndpointAndDay.size(), 3u);
  EXPECT_EQ(stats.perEndpointAndDay[0].endpoint, "PlayerEnteredGame");
  EXPECT_EQ(stats.perEndpointAndDay[2].endpoint, "Welcome");
  EXPECT_EQ(stats.perEndpointAndDay[2].count, 2);
}

TEST_F(Services, AMissingDataFolderIsAClearStartError) {
  services::ServerConfig bad = config;
  // This path is never created. The fixture's own server keeps running beside this one.
  bad.dataDir = folder / "nowhere";
  services::ServicesServer s(bad);
  std::string error;
  EXPECT_FALSE(s.Start(error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

// Started in the background, the server answers once its store is open; with a store that cannot
// open, the files are still served and analytics are refused with the reason.
TEST_F(Services, StartedInTheBackgroundItServesAndRefusesAnalyticsWithoutAStore) {
  struct Case {
    const char* name;
    bool storeOpens;
  };
  for (const Case& c : {Case{"store", true}, Case{"no store", false}}) {
    SCOPED_TRACE(c.name);
    services::ServerConfig background = config;
    // SQLite creates a missing database file but not a missing folder, so the second path makes
    // the store fail to open.
    background.databasePath = c.storeOpens ? folder / "background.sqlite3" : folder / "no-such-dir/x.sqlite3";
    services::ServicesServer s(background);
    std::string error;
    // Succeeds in both cases: a store that cannot open does not show here, but later as a 503 to
    // the posted event.
    ASSERT_TRUE(s.StartInBackground(error)) << error;
    httplib::Client bg("127.0.0.1", s.port());
    // Asked straight after the start, without waiting, so the request may arrive while the store
    // is still being opened and must still get its file.
    auto file = bg.Get("/codes.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    auto event = bg.Post("/Interact/Welcome", R"({"playerID":"p"})", "application/json");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->status, c.storeOpens ? 200 : 503);
    if (!c.storeOpens) {
      EXPECT_NE(event->body.find("the analytics store is not open"), std::string::npos) << event->body;
    }
  }
}

TEST_F(Services, StoppingAServerStartedInTheBackgroundAtOnceEnds) {
  // Repeated because the moment at which Stop meets the background start varies. A new file name
  // each round means that the store has to be created each time.
  for (int i = 0; i < 5; ++i) {
    services::ServerConfig background = config;
    background.databasePath = folder / ("quick" + std::to_string(i) + ".sqlite3");
    services::ServicesServer s(background);
    std::string error;
    ASSERT_TRUE(s.StartInBackground(error)) << error;
    s.Stop();  // may come before the store is open or the server serves: it must not hang
    // No event was posted, so nothing may have been written, however far the start had come.
    EXPECT_EQ(s.batches(), 0u);
  }
}

}  // namespace
