// The three powers played end to end by the pux executable, headless, as a player would: a cookie
// dragged onto a Pux and its faster coins, the magnet merging Puxes under a held finger, and a crate
// rain bought with diamonds with the crates counted. Each step replays the script so far on a fresh
// copy of the prepared data folder and reads the dump, as in the economy's own runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Pixel(float x, float y) {
  return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

uint64_t Coins(const json& d) {
  return std::stoull(d["currencies"]["coins"].get<std::string>());
}

int Stage(const json& d, int stage) {
  int n = 0;
  for (const json& p : d["puxes"]) n += p["stage"] == stage;
  return n;
}

// A board of area 0 with the given stages, as an earlier session saved it.
std::string Board(std::initializer_list<int> stages) {
  std::string puxes;
  for (int s : stages)
    puxes += std::string(puxes.empty() ? "" : ",") + "{\"evolutionIndex\":" + std::to_string(s) + "}";
  return R"({"worldData":[{"worldName":null,"AreaData":[{"StoredPux":[)" + puxes +
         R"(]},{"StoredPux":[]},{"StoredPux":[]}],"StoredEtherealPux":null}]})";
}

class PowersRun : public ::testing::Test {
 protected:
  void Prepare(const std::function<void()>& settings, const std::string& save) {
    fs::create_directories(prepared);
    ASSERT_TRUE(host::DataFolder::Init(prepared));
    host::Prefs::OpenInDataFolder();
    host::Prefs::SetInt("Tutorial", 1);
    settings();
    host::Prefs::Close();
    std::ofstream(prepared + "/savedata.pux") << save;
  }
  // A dump at this point of the script; Replay returns them in order, the script's end last.
  void Dump() { script += "dump " + (dir / ("step" + std::to_string(dumps_++) + ".json")) + "\n"; }
  std::vector<json> Replay() {
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::copy(prepared, run, fs::copy_options::recursive);
    std::ofstream(dir / "s.txt") << script << "dump " << (dir / "end.json") << "\n";
    const std::string command = "env -u PUX_DATA_DIR " PUX_BINARY_DIR "/pux --headless --seed 5 --data-dir " +
                                run + " --script " + (dir / "s.txt") + " >/dev/null 2>" +
                                (dir / "stderr.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(dir / "stderr.txt");
    std::vector<json> out;
    for (int i = 0; i < dumps_; ++i)
      out.push_back(json::parse(Slurp(dir / ("step" + std::to_string(i) + ".json")), nullptr, false));
    out.push_back(json::parse(Slurp(dir / "end.json"), nullptr, false));
    return out;
  }
  std::string Screen(const json& d, const char* button) {
    const json& s = d["buttons"][button]["screen"];
    return Pixel(s[0].get<float>(), s[1].get<float>());
  }

  test::TempFolder dir;
  std::string prepared = dir / "prepared";
  std::string run = dir / "run";
  std::string script;

 private:
  int dumps_ = 0;
};

TEST_F(PowersRun, ACookieDraggedOntoAPuxMakesItsCoinsComeFaster) {
  Prepare([] { host::Prefs::SetInt("cookies", 1); }, Board({3}));
  script = "wait 1\n";
  Dump();
  script += "wait 10\n";
  const std::vector<json> before = Replay();
  ASSERT_EQ(before[0]["puxes"].size(), 1u);
  EXPECT_EQ(before[0]["texts"]["CookieCount"], "1");
  const uint64_t unfed = Coins(before[1]) - Coins(before[0]);  // two payouts of a stage-3 Pux: 8 to 24 each
  EXPECT_FALSE(before[1]["puxes"][0].contains("cookie"));
  // Press on the cookie button, drag onto the Pux, let go there.
  const json& pux = before[1]["puxes"][0]["screen"];
  script += "press " + Screen(before[1], "CookieButton") + "\nframes 2\nmove " +
            Pixel(pux[0].get<float>(), pux[1].get<float>()) + " 20\nframes 2\nrelease\nframes 2\n";
  Dump();
  script += "wait 10\n";
  Dump();
  // The effect lasts the cookieTime upgrade's 30 s at level 0, then the Pux is back to normal.
  script += "wait 21\n";
  const std::vector<json> d = Replay();
  EXPECT_EQ(d[1]["currencies"]["cookies"], 0);
  EXPECT_EQ(d[1]["texts"]["CookieCount"], "0");
  ASSERT_TRUE(d[1]["puxes"][0].contains("cookie")) << d[1]["puxes"].dump();
  const uint64_t fed = Coins(d[2]) - Coins(d[1]);  // a payout every 1.5 s, one coin more each
  EXPECT_GE(fed, 6u * 9u);
  EXPECT_GT(fed, unfed);
  EXPECT_NEAR(d[2]["puxes"][0]["cookie"].get<float>(), 10.0f, 0.3f);
  EXPECT_FALSE(d[3]["puxes"][0].contains("cookie")) << d[3]["puxes"].dump();
}

TEST_F(PowersRun, TheCookieButtonOpensTheShopWhereDiamondsBuyCookies) {
  Prepare([] { host::Prefs::SetInt("diamonds", 14); }, Board({}));
  script = "wait 1\nclick CookieButton\nframes 40\n";
  Dump();
  script += "click CookieBuy1\nframes 30\n";  // 5 for 12 diamonds
  Dump();
  script += "click PopUpButton\nframes 2\nclick CookieBuy1\nframes 30\n";  // 2 diamonds left
  const std::vector<json> d = Replay();
  EXPECT_EQ(d[0]["windows"], json::array({"CookieStoreWindowPanel"}));
  EXPECT_EQ(d[0]["texts"]["CookiePrice1"], "12 diamantes");
  EXPECT_EQ(d[1]["currencies"]["cookies"], 6);
  EXPECT_EQ(d[1]["currencies"]["diamonds"], 2);
  EXPECT_EQ(d[1]["texts"]["CookieCount"], "6");
  EXPECT_EQ(d[1]["texts"]["PopUpMessage"], "Compraste 5 GALLETAS NASHE!");
  EXPECT_EQ(d[2]["currencies"]["cookies"], 6);
  EXPECT_EQ(d[2]["texts"]["PopUpTitle"], "DIAMANTES INSUFICIENTES!");
}

TEST_F(PowersRun, TheMagnetMergesPuxesUnderTheHeldFinger) {
  Prepare([] {}, Board({0, 0, 0, 0, 0, 0, 0, 0}));
  script = "wait 1\n";
  const json start = Replay().back();
  ASSERT_EQ(Stage(start, 0), 8);
  EXPECT_EQ(start["powers"]["magnet"]["state"], "idle");
  // The two stage-0 Puxes closest together (the board is the same on every replay).
  const json& puxes = start["puxes"];
  size_t a = 0, b = 1;
  auto distance = [&](size_t i, size_t j) {
    return std::hypot(puxes[i]["position"][0].get<float>() - puxes[j]["position"][0].get<float>(),
                      puxes[i]["position"][2].get<float>() - puxes[j]["position"][2].get<float>());
  };
  for (size_t i = 0; i < puxes.size(); ++i)
    for (size_t j = i + 1; j < puxes.size(); ++j)
      if (distance(i, j) < distance(a, b)) a = i, b = j;
  ASSERT_LT(distance(a, b), 2.5f) << "both within the magnet's 1.5 of the point between them";
  const float x = (puxes[a]["screen"][0].get<float>() + puxes[b]["screen"][0].get<float>()) / 2;
  const float y = (puxes[a]["screen"][1].get<float>() + puxes[b]["screen"][1].get<float>()) / 2;
  script += "click MagnetButton\nframes 2\n";
  Dump();
  // Held between the two: one merge, then the magnet's pause.
  script += "press " + Pixel(x, y) + "\nframes 20\n";
  Dump();
  // Let go: no more merges, though the magnet still runs.
  script += "release\nwait 1\n";
  Dump();
  // After its 6 s the magnet refreshes: the bar fills again, and a press does not start it.
  script += "wait 6\nclick MagnetButton\nframes 2\n";
  Dump();
  script += "wait 3\n";
  const std::vector<json> d = Replay();
  EXPECT_EQ(d[0]["powers"]["magnet"]["state"], "active");
  EXPECT_EQ(Stage(d[1], 0), 6) << d[1]["puxes"].dump();
  EXPECT_EQ(Stage(d[1], 1), 1);
  const float fill = d[1]["powers"]["magnet"]["fill"].get<float>();
  EXPECT_LT(fill, 1.0f);  // the bar empties while the magnet works
  EXPECT_EQ(Stage(d[2], 0), 6);
  EXPECT_LT(d[2]["powers"]["magnet"]["fill"].get<float>(), fill);
  EXPECT_EQ(d[3]["powers"]["magnet"]["state"], "refreshing");
  EXPECT_GT(d[4]["powers"]["magnet"]["fill"].get<float>(), d[3]["powers"]["magnet"]["fill"].get<float>());
}

TEST_F(PowersRun, ACrateRainBoughtWithDiamondsBringsCratesFourTimesAsFast) {
  Prepare(
      [] {
        host::Prefs::SetInt("diamonds", 7);
        host::Prefs::SetInt("boxWaitTime", 1);  // a crate every 12 s
      },
      Board({}));
  script = "wait 1\n";
  Dump();
  script += "click CrateRainButton\nframes 30\n";
  Dump();
  script += "click CrateRainDiamondsButton\nframes 2\n";
  Dump();
  // 12 s of rain: a crate every 3 s instead of one.
  script += "wait 12\n";
  Dump();
  // The map holds its limit of crates at most; after the minute the button takes clicks again.
  script += "wait 50\n";
  Dump();
  // A second rain cannot be paid with the 2 diamonds left: the not-enough box.
  script += "click CrateRainButton\nframes 30\nclick CrateRainDiamondsButton\nframes 30\n";
  const std::vector<json> d = Replay();
  const size_t first = d[0]["crates"].size();  // the one dropped at the start
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(d[0]["powers"]["crateRain"]["active"], false);
  EXPECT_EQ(d[1]["windows"], json::array({"CrateRainOfferPanel"})) << d[1]["windows"].dump();
  EXPECT_EQ(d[2]["currencies"]["diamonds"], 2);
  EXPECT_EQ(d[2]["powers"]["crateRain"]["active"], true);
  EXPECT_FALSE(d[2]["buttons"]["CrateRainButton"]["interactable"].get<bool>());
  EXPECT_TRUE(d[2]["windows"].empty()) << "the offer closes";
  EXPECT_GE(d[3]["crates"].size(), first + 4) << d[3]["crates"].dump();
  EXPECT_NEAR(d[3]["powers"]["crateRain"]["fill"].get<float>(), 12.0f / 60.0f, 0.02f);
  const json economy = json::parse(Slurp(PUX_SOURCE_DIR "/content/economy.json"));
  EXPECT_EQ(d[4]["crates"].size(), economy["crates"]["boxLimitInMap"].get<size_t>());
  EXPECT_EQ(d[4]["powers"]["crateRain"]["active"], false);
  EXPECT_EQ(d[4]["powers"]["crateRain"]["fill"], 1.0f);
  EXPECT_TRUE(d[4]["buttons"]["CrateRainButton"]["interactable"].get<bool>());
  EXPECT_EQ(d[5]["currencies"]["diamonds"], 2);
  EXPECT_EQ(d[5]["powers"]["crateRain"]["active"], false);
  EXPECT_EQ(d[5]["texts"]["PopUpTitle"], "DIAMANTES INSUFICIENTES!") << d[5]["texts"].dump();
}

}  // namespace
