// The economy played end to end by the pux executable, headless: the tutorial clicked through, a
// returning player's crate upgrade, crates, merges, shop and achievement, and the offline coins.
//
// Runs are repeatable (seeded, fixed step), so a script can be grown step by step: each step replays
// the script so far on a fresh copy of the prepared data folder and reads where things ended up (a
// crate's spot, a Pux's spot) from the dump, to aim the next tap or drag there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "build_paths.h"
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

std::string At(const json& screen) {
  return std::to_string(static_cast<int>(screen[0].get<float>())) + " " +
         std::to_string(static_cast<int>(screen[1].get<float>()));
}

class EconomyRun : public ::testing::Test {
 protected:
  // The settings an earlier session left.
  void Prepare(const std::function<void()>& settings, const std::string& save = "") {
    fs::create_directories(prepared);
    ASSERT_TRUE(host::DataFolder::Init(prepared));
    host::Prefs::OpenInDataFolder();
    settings();
    host::Prefs::Close();
    if (!save.empty()) std::ofstream(prepared + "/savedata.pux") << save;
  }
  // Replays the script on a fresh copy of the prepared folder; the dump at its end.
  json Replay(const std::string& extraArgs = "") {
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::copy(prepared, run, fs::copy_options::recursive);
    std::ofstream(dir / "s.txt") << script << "dump " << (dir / "step.json") << "\n";
    std::string command = "env -u PUX_DATA_DIR " PUX_BINARY_DIR "/pux --headless --seed 5 --data-dir " + run +
                          " " + extraArgs + " --script " + (dir / "s.txt") + " >/dev/null 2>" +
                          (dir / "stderr.txt");
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir / "stderr.txt");
    return json::parse(ReadAll(dir / "step.json"), nullptr, false);
  }
  // Settings as the run left them.
  int StoredInt(const std::string& key) {
    host::DataFolder::Init(run);
    host::Prefs::OpenInDataFolder();
    int v = host::Prefs::GetInt(key, -1);
    host::Prefs::Close();
    return v;
  }
  std::string StoredString(const std::string& key) {
    host::DataFolder::Init(run);
    host::Prefs::OpenInDataFolder();
    std::string v = host::Prefs::GetString(key, "");
    host::Prefs::Close();
    return v;
  }
  static const json* FirstPux(const json& d, int stage, const json* other = nullptr) {
    for (const json& p : d["puxes"])
      if (p["stage"] == stage && &p != other) return &p;
    return nullptr;
  }
  static int CountStage(const json& d, int stage) {
    int n = 0;
    for (const json& p : d["puxes"]) n += p["stage"] == stage;
    return n;
  }
  // Drags the first Pux of the stage onto the second.
  bool MergeStage(const json& d, int stage) {
    const json* a = FirstPux(d, stage);
    const json* b = a ? FirstPux(d, stage, a) : nullptr;
    if (!a || !b) return false;
    script += "press " + At((*a)["screen"]) + "\nframes 2\nmove " + At((*b)["screen"]) +
              " 12\nframes 2\nrelease\nwait 1\n";
    return true;
  }

  test::TempFolder dir;
  std::string prepared = dir / "prepared";
  std::string run = dir / "run";
  std::string script;
};

TEST_F(EconomyRun, AFirstTimePlayerClicksThroughTheTutorial) {
  Prepare([] {});
  script = "wait 1\n";
  json d = Replay();
  EXPECT_EQ(d["texts"]["TutorialText"], "¡Toca la caja para romperla y liberar a tu primer Pux!");
  ASSERT_EQ(d["crates"].size(), 1u) << d["crates"].dump();
  script += "tap " + At(d["crates"][0]["screen"]) + "\nwait 1\n";
  d = Replay();
  EXPECT_EQ(d["texts"]["TutorialText"], "¡Muy bien! Rompe esta otra caja.");
  EXPECT_EQ(d["puxes"].size(), 1u);
  ASSERT_EQ(d["crates"].size(), 1u);
  script += "tap " + At(d["crates"][0]["screen"]) + "\nwait 1\n";
  d = Replay();
  EXPECT_EQ(d["texts"]["TutorialText"], "Compra un Pux en la tienda con tus monedas.");
  EXPECT_EQ(CountStage(d, 0), 2);
  // The shop opens from a button that looks and stands like the real one; its row only then.
  EXPECT_TRUE(d["buttons"].contains("TutorialShopButton")) << d["buttons"].dump();
  EXPECT_FALSE(d["buttons"].contains("TutorialBuyPuxButton"));
  script += "click TutorialShopButton\nwait 1\n";
  d = Replay();
  EXPECT_EQ(d["texts"]["TutorialText"], "Compra un Pux en la tienda con tus monedas.")
      << "opening is not buying";
  script += "click TutorialBuyPuxButton\nwait 1\n";
  d = Replay();
  EXPECT_EQ(d["currencies"]["coins"], "50");
  EXPECT_EQ(CountStage(d, 0), 3);
  EXPECT_EQ(d["texts"]["TutorialText"], "Arrastra un Pux sobre otro igual para fusionarlos.");
  ASSERT_TRUE(MergeStage(d, 0));
  d = Replay();
  EXPECT_EQ(CountStage(d, 0), 1);
  EXPECT_EQ(CountStage(d, 1), 1);
  EXPECT_EQ(d["texts"]["TutorialText"], "Abre el panel de mejoras.");
  script += "click TutorialOpenUpgradesButton\nwait 1\nclick TutorialBuyUpgradeButton\nwait 1\n";
  d = Replay();
  EXPECT_EQ(d["currencies"]["coins"], "40");
  EXPECT_EQ(d["texts"]["TutorialText"], "¡Listo! Sigue fusionando Puxes para descubrir nuevas especies.");
  EXPECT_EQ(StoredInt("Tutorial"), -1) << "written only at the end";
  script += "click TutorialDoneButton\nwait 2\n";
  d = Replay();
  EXPECT_EQ(StoredInt("Tutorial"), 1);
  EXPECT_EQ(StoredInt("boxWaitTime"), 1);
  EXPECT_TRUE(d["buttons"].contains("ShopButton")) << "the normal interface is back";
  EXPECT_FALSE(d["texts"].contains("TutorialText"));
  const std::string save = ReadAll(run + "/savedata.pux");
  EXPECT_NE(save.find(R"({"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":1}]})"), std::string::npos)
      << save;
}

TEST_F(EconomyRun, AReturningPlayerBuildsUpAndSpends) {
  Prepare(
      [] {
        host::Prefs::SetInt("Tutorial", 1);
        host::Prefs::SetString("coins", "300");
        host::Prefs::SetInt("lastEvolutionDiscovered", 3);
        host::Prefs::SetInt("OpenBoxesID0", 3);  // three crates broken in earlier sessions
      },
      R"({"worldData":[{"worldName":null,"AreaData":[{"StoredPux":[{"evolutionIndex":1},{"evolutionIndex":2}]},)"
      R"({"StoredPux":[]},{"StoredPux":[]}],"StoredEtherealPux":null}]})");
  // The first crate upgrade, affordable at once.
  script = "wait 1\nclick UpgradesButton\nwait 1\nclick UpgradeBuyCoinboxWaitTime\nwait 1\n";
  json d = Replay();
  EXPECT_EQ(d["texts"]["UpgradeLevelboxWaitTime"], "1/5");
  EXPECT_EQ(d["texts"]["UpgradeIndicatorboxWaitTime"], "10s - 8s");
  EXPECT_EQ(StoredInt("boxWaitTime"), 1);
  script += "click UpgradesWindowClose\nwait 1\n";
  // Two crates broken as they come.
  for (int broken = 0; broken < 2; ++broken) {
    d = Replay();
    for (int tries = 0; d["crates"].empty() && tries < 4; ++tries) {
      script += "wait 4\n";
      d = Replay();
    }
    ASSERT_FALSE(d["crates"].empty());
    script += "tap " + At(d["crates"][0]["screen"]) + "\nwait 1\n";
  }
  d = Replay();
  ASSERT_EQ(CountStage(d, 0), 2) << d["puxes"].dump();
  EXPECT_EQ(StoredInt("OpenBoxesID0"), 5);
  // 0+0 → 1, 1+1 → 2, 2+2 → 3.
  for (int stage = 0; stage < 3; ++stage) {
    ASSERT_TRUE(MergeStage(d, stage)) << "stage " << stage << ": " << d["puxes"].dump();
    d = Replay();
  }
  EXPECT_EQ(CountStage(d, 3), 1) << d["puxes"].dump();
  EXPECT_GE(d["evolutionDiscovered"].get<int>(), 3);
  // Coins pile up, then buy a Pux of stage 1 in the shop.
  script += "wait 20\n";
  d = Replay();
  const uint64_t before = std::stoull(d["currencies"]["coins"].get<std::string>());
  EXPECT_GT(before, 300u - 10u);
  script += "click ShopButton\nwait 1\n";
  d = Replay();
  EXPECT_EQ(d["texts"]["ShopCoinPrice1"], "225");
  EXPECT_FALSE(d["texts"].contains("ShopCoinPrice5")) << "only stages passed are offered";
  script += "click ShopBuyCoin1\nwait 1\n";
  d = Replay();
  EXPECT_EQ(d["texts"]["ShopCoinPrice1"], "900");
  EXPECT_EQ(StoredInt("PUX1BOUGHT"), 2);
  EXPECT_GE(CountStage(d, 1), 1);
  // The crates achievement, claimed.
  script += "click ShopWindowClose\nclick AchievementsButton\nwait 1\n";
  d = Replay();
  EXPECT_TRUE(d["buttons"]["ClaimOpenBoxes0"]["interactable"].get<bool>()) << d["buttons"].dump();
  const uint64_t coinsBeforeClaim = std::stoull(d["currencies"]["coins"].get<std::string>());
  script += "click ClaimOpenBoxes0\n";
  d = Replay();
  EXPECT_GE(std::stoull(d["currencies"]["coins"].get<std::string>()), coinsBeforeClaim + 30);
  EXPECT_EQ(StoredInt("OpenBoxesID0Completion"), 1);
  EXPECT_EQ(d["texts"]["AchievementProgressOpenBoxes1"], "0/30") << "the next tier opens";
  const std::string save = ReadAll(run + "/savedata.pux");
  EXPECT_NE(save.find(R"("evolutionIndex":3)"), std::string::npos) << save;
}

TEST_F(EconomyRun, APlayerBackAfterAnAbsenceReceivesTheOfflineCoins) {
  Prepare(
      [] {
        host::Prefs::SetInt("Tutorial", 1);
        host::Prefs::SetString("coins", "100");
        host::Prefs::SetInt("coinRecolector", 2);  // holder 60: ten minutes
        host::Prefs::SetString("LastExitTime", "2026-12-22 20:00:00");
      },
      R"({"worldData":[{"worldName":null,"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":3}]},)"
      R"({"StoredPux":[]},{"StoredPux":[]}],"StoredEtherealPux":null}]})");
  script = "frames 2\n";
  json d = Replay("--clock \"2026-12-22 22:00:00\"");
  // 600 s capped, 200 steps of 3 s, smallest rewards 1 + 8.
  EXPECT_EQ(d["currencies"]["coins"], std::to_string(100 + 200 * 9));
  EXPECT_EQ(d["texts"]["PopUpTitle"], "RECOLECTOR DE MONEDAS");
  EXPECT_EQ(d["texts"]["PopUpMessage"], "¡El recolector te trajo 1800 monedas!");
  EXPECT_EQ(StoredString("LastExitTime"), "2026-12-22 22:00:00") << "the closing time of this run";

  // A clock set back credits nothing.
  Prepare([] { host::Prefs::SetString("LastExitTime", "2026-12-23 09:00:00"); });
  d = Replay("--clock \"2026-12-22 22:00:00\"");
  EXPECT_EQ(d["currencies"]["coins"], "100");
}

}  // namespace
