// End to end in automation mode, as a player would: the daily wheel spun and claimed on day 1 and
// the free ticket on day 2 (--clock), and a hat bought for a stage, worn on the board, still worn
// after a restart.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/render.h"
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

// One data folder that every run of a test continues, as a player's phone does.
class ProgressionRun : public ::testing::Test {
 protected:
  void Prepare(const std::function<void()>& settings, const std::string& save) {
    fs::create_directories(data);
    ASSERT_TRUE(host::DataFolder::Init(data));
    host::Prefs::OpenInDataFolder();
    settings();
    host::Prefs::Close();
    std::ofstream(data + "/savedata.pux") << save;
  }
  // Runs the script at the wall-clock time; the dump at its end.
  json Run(const std::string& script, const std::string& clock) {
    std::ofstream(dir / "s.txt") << script << "dump " << (dir / "step.json") << "\n";
    std::string command = "env -u PUX_DATA_DIR " PUX_BINARY_DIR "/pux --headless --seed 5 --data-dir " +
                          data + " --clock \"" + clock + "\" --script " + (dir / "s.txt") + " >/dev/null 2>" +
                          (dir / "stderr.txt");
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir / "stderr.txt");
    return json::parse(ReadAll(dir / "step.json"), nullptr, false);
  }
  std::string Stored(const std::string& key) {
    host::DataFolder::Init(data);
    host::Prefs::OpenInDataFolder();
    std::string v = host::Prefs::GetString(key, "");
    host::Prefs::Close();
    return v;
  }
  json Save() { return json::parse(ReadAll(data + "/savedata.pux"), nullptr, false); }
  static bool Open(const json& d, const char* window) {
    for (const json& w : d["windows"])
      if (w == window) return true;
    return false;
  }

  test::TempFolder dir;
  std::string data = dir / "data";
};

const char* kBoard =
    R"({"worldData":[{"worldName":null,"AreaData":[{"StoredPux":[{"evolutionIndex":3},{"evolutionIndex":1},)"
    R"({"evolutionIndex":3}]},{"StoredPux":[]},{"StoredPux":[]}],"StoredEtherealPux":null}]})";

TEST_F(ProgressionRun, SpinAndClaimOnDayOneThenTheFreeTicketOnDayTwo) {
  Prepare(
      [] {
        host::Prefs::SetInt("Tutorial", 1);
        host::Prefs::SetInt("firstOpenREWARD", 1);  // not the very first set-up: the window opens by itself
        host::Prefs::SetInt("tickets", 0);
      },
      kBoard);
  // Day 1: the window is open and ready, the day's ticket granted.
  json d = Run("wait 1\n", "2026-05-04 09:00:00");
  ASSERT_TRUE(Open(d, "RouletteWindow")) << d["windows"].dump();
  EXPECT_EQ(d["currencies"]["tickets"], 1);
  EXPECT_TRUE(d["buttons"].contains("RouletteSpinButton"));
  EXPECT_FALSE(d["buttons"].contains("RouletteClaimButton"));
  // A restart the same day: no second ticket, no window, and a spin that ends on a prize.
  d = Run("wait 1\nclick RouletteButton\nwait 1\nclick RouletteSpinButton\nwait 6\n", "2026-05-04 09:10:00");
  EXPECT_EQ(d["currencies"]["tickets"], 1);
  ASSERT_TRUE(d["buttons"].contains("RouletteClaimButton"));
  const std::string won = Stored("winnerPiece");
  ASSERT_EQ(won.rfind("false,", 0), 0u) << won;
  const std::string piece = won.substr(6, won.find(',', 6) - 6);
  EXPECT_EQ(d["texts"]["RoulettePrizeText"], "x" + piece.substr(0, piece.find_first_not_of("0123456789")));
  // Claim: the ticket spent, the prize granted, the window closed and the day locked.
  const json before = d["currencies"];
  d = Run("wait 1\nclick RouletteButton\nwait 1\nclick RouletteClaimButton\nwait 1\n", "2026-05-04 09:20:00");
  EXPECT_EQ(d["currencies"]["tickets"], 0);
  const int amount = std::stoi(piece);
  const char* currency = piece.find("DIAMONDS") != std::string::npos  ? "diamonds"
                         : piece.find("COOKIES") != std::string::npos ? "cookies"
                                                                      : "skippers";
  EXPECT_EQ(d["currencies"][currency].get<int>(), before[currency].get<int>() + amount) << piece;
  EXPECT_FALSE(Open(d, "RouletteWindow"));
  EXPECT_EQ(Stored("winnerPiece").rfind("true," + piece + ",2026-05-04", 0), 0u) << Stored("winnerPiece");
  d = Run("wait 1\nclick RouletteButton\nwait 1\n", "2026-05-04 23:59:00");
  EXPECT_FALSE(d["buttons"].contains("RouletteSpinButton")) << "locked for the rest of the day";
  EXPECT_EQ(d["texts"]["RouletteLockedText"], "¡Vuelve mañana!");
  // Day 2: the window opens by itself, ready to spin, with the day's free ticket.
  d = Run("wait 1\n", "2026-05-05 08:00:00");
  EXPECT_TRUE(Open(d, "RouletteWindow"));
  EXPECT_EQ(d["currencies"]["tickets"], 1);
  EXPECT_TRUE(d["buttons"].contains("RouletteSpinButton"));
  EXPECT_EQ(Stored("lastTimeTicketGiven").substr(0, 10), "2026-05-05");
}

// Pixels of the party hat's paper (a strong pink) in the box over each stage-3 Pux's head.
int HatPixels(const std::string& png, const json& d) {
  std::unique_ptr<host::Texture> shot = host::DecodeImageFile(png);
  if (!shot || !shot->valid()) return -1;
  int n = 0;
  for (const json& p : d["puxes"]) {
    if (p["stage"] != 3) continue;
    const int cx = static_cast<int>(p["screen"][0].get<float>()),
              cy = static_cast<int>(p["screen"][1].get<float>());
    for (int y = cy - 90; y < cy - 10; ++y)
      for (int x = cx - 40; x < cx + 40; ++x) {
        host::Color c = shot->PixelAt(x, y);
        n += c.r > 0.8f && c.g < 0.5f && c.b > 0.55f;
      }
  }
  return n;
}

TEST_F(ProgressionRun, AHatBoughtForAStageIsWornOnTheBoardAndAfterARestart) {
  Prepare(
      [] {
        host::Prefs::SetInt("Tutorial", 1);
        // Today's prize already claimed: the wheel stays shut.
        host::Prefs::SetInt("firstOpenREWARD", 1);
        host::Prefs::SetString("lastTimeRouletteShown", "2026-05-04 08:00:00");
        host::Prefs::SetString("winnerPiece", "true,5DIAMONDS,2026-05-04 08:00:00");
        host::Prefs::SetString("coins", "5000");
        host::Prefs::SetInt("lastEvolutionDiscovered", 3);
        // This version's news already opened: the news window stays shut over the board.
        host::Prefs::SetInt("NewsVersion", 1 << 30);
      },
      kBoard);
  const std::string bare = dir / "bare.png", worn = dir / "worn.png", again = dir / "again.png";
  json d = Run("wait 1\nscreenshot " + bare +
                   "\nclick CustomizationButton\nwait 1\n"
                   "click CustomizationNext\nclick CustomizationNext\nclick CustomizationNext\nwait 0.5\n"
                   "click CosmeticHead0Buy\nwait 0.5\n",
               "2026-05-04 09:00:00");
  EXPECT_EQ(d["texts"]["CustomizationPuxName"], "Gatito Celeste");
  const json first = d;
  EXPECT_EQ(d["currencies"]["coins"], "4500");
  EXPECT_TRUE(d["buttons"].contains("CosmeticHead0Remove"));
  json save = Save();
  EXPECT_EQ(save["headCosmeticIndexes"][3], 0) << save.dump();
  EXPECT_EQ(save["headCosmetickUnlocked"][3][0], true);
  EXPECT_TRUE(save["handCosmeticIndexes"][3].is_null());

  d = Run("wait 1\nclick CustomizationButton\nwait 1\nclick CustomizationWindowClose\nwait 1\nscreenshot " +
              worn + "\n",
          "2026-05-04 09:05:00");
  const int bareCount = HatPixels(bare, first), wornCount = HatPixels(worn, d);
  EXPECT_GT(wornCount, 40) << "the hat on both stage-3 Puxes";
  EXPECT_LT(bareCount, wornCount / 10);
  // Restart: still worn, on the board and in the save file.
  d = Run("wait 1\nscreenshot " + again + "\n", "2026-05-04 09:10:00");
  EXPECT_GT(HatPixels(again, d), 40);
  EXPECT_EQ(Save()["headCosmeticIndexes"][3], 0);
  EXPECT_EQ(d["currencies"]["coins"], "4500");
}

}  // namespace
