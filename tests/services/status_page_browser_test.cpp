// The status page in a real browser (Debian's chromium, headless): the page parses to its chart and
// totals with no script, and the chart's bars are drawn in their colours.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../host/temp_folder.h"
#include "host/render.h"
#include "services/services_server.h"

namespace {

std::string Chromium() {
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (std::filesystem::exists(p)) return p;
  return {};
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class StatusPage : public ::testing::Test {
 protected:
  StatusPage() {
    std::filesystem::create_directories(folder / "services");
    services::ServerConfig c;
    c.dataDir = folder / "services";
    c.databasePath = folder / "events.sqlite3";
    c.threads = 4;
    server = std::make_unique<services::ServicesServer>(c);
    std::string error;
    EXPECT_TRUE(server->Start(error)) << error;
    httplib::Client client("127.0.0.1", server->port());
    for (int i = 0; i < 6; ++i)
      client.Post("/Interact/Welcome", "{\"playerID\":\"p" + std::to_string(i) + "\"}", "application/json");
    for (int i = 0; i < 3; ++i)
      client.Post("/Interact/PlayerWatchedAd", R"({"playerID":"p0","adType":"Rewarded"})",
                  "application/json");
  }
  // Runs the browser on the page with the given extra arguments; its standard output.
  std::string Browse(const std::string& args) {
    std::string flags =
        " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --user-data-dir=" +
        (folder / "profile");
    if (geteuid() == 0) flags += " --no-sandbox";  // chromium refuses to start as root otherwise
    std::string command = browser + flags + " " + args + " " + server->baseUrl() + "/status >" +
                          (folder / "out.txt") + " 2>" + (folder / "err.txt");
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadAll(folder / "err.txt");
    return ReadAll(folder / "out.txt");
  }

  std::string browser = Chromium();
  test::TempFolder folder;
  std::unique_ptr<services::ServicesServer> server;
};

TEST_F(StatusPage, ABrowserShowsTheTotalsAndTheChart) {
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it)";
  std::string dom = Browse("--dump-dom");
  EXPECT_NE(dom.find("<b id=\"events\">9</b>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<b id=\"players\">6</b>"), std::string::npos);
  EXPECT_NE(dom.find("<b id=\"ads\">3</b>"), std::string::npos);
  EXPECT_NE(dom.find("<svg"), std::string::npos);
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  size_t bars = 0;
  for (size_t at = dom.find("class=\"bar\""); at != std::string::npos; at = dom.find("class=\"bar\"", at + 1))
    ++bars;
  EXPECT_EQ(bars, 2u);  // one day, two endpoints

  std::string png = folder / "shot.png";
  if (const char* keep = std::getenv("PUX_KEEP_STATUS_SHOT")) png = keep;
  Browse("--window-size=800,600 --hide-scrollbars --screenshot=" + png);
  std::unique_ptr<host::Texture> shot = host::DecodeImageFile(png);
  ASSERT_TRUE(shot) << "no screenshot";
  // Endpoints come in name order: PlayerWatchedAd (3 events) green, Welcome (6, the full height) blue.
  auto count = [&](int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < shot->height(); ++y)
      for (int x = 0; x < shot->width(); ++x) {
        host::Color c = shot->PixelAt(x, y);
        n += std::abs(c.r * 255 - r) < 8 && std::abs(c.g * 255 - g) < 8 && std::abs(c.b * 255 - b) < 8;
      }
    return n;
  };
  int green = count(0x4e, 0x9a, 0x06), blue = count(0x34, 0x65, 0xa4);
  EXPECT_GT(blue, 16 * 190);  // 16 px wide, 200 px tall, less anti-aliased edges
  EXPECT_GT(green, 16 * 90);  // half the height
  EXPECT_GT(blue, green);
}

}  // namespace
