// Every ad path of the game in automation mode against pux-services started as its own process: a
// network rewarded ad from the lootbox closed by the script, a house trailer when the network has no
// fill, a wait cancelled at its 10th second, and the consent form for a European region.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/render.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"
#include "services_process.h"

namespace {

using test::Column;
using test::ReadAll;
using test::ServicesProcess;

class AdsRun : public ::testing::Test {
 protected:
  // A returning player (tutorial done) with the given settings, in a data folder of its own.
  std::string Player(const std::string& name, std::initializer_list<std::pair<const char*, int>> ints) {
    std::string folder = dir / name;
    std::filesystem::create_directories(folder);
    host::DataFolder::Init(folder);
    host::Prefs::OpenInDataFolder();
    host::Prefs::SetInt("Tutorial", 1);
    for (auto [key, value] : ints) host::Prefs::SetInt(key, value);
    host::Prefs::Close();
    return folder;
  }
  int RunPux(const std::string& folder, const std::string& script, const std::string& args) {
    std::ofstream(folder + "/s.txt") << script;
    std::string command = "env -u PUX_DATA_DIR -u PUX_SERVICES_URL -u PUX_OFFLINE " PUX_BINARY_DIR
                          "/pux --headless --clock \"2026-12-25 10:00:00\" --data-dir " +
                          folder + " --script " + folder + "/s.txt --services-url " + services.url() + " " +
                          args + " >/dev/null 2>" + folder + "/stderr.txt";
    int status = std::system(command.c_str());
    err = ReadAll(folder + "/stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static nlohmann::json Dump(const std::string& path) { return nlohmann::json::parse(ReadAll(path)); }
  static std::string Tap(const nlohmann::json& screen) {
    return "tap " + std::to_string(screen[0].get<double>()) + " " + std::to_string(screen[1].get<double>()) +
           "\n";
  }

  test::TempFolder dir;
  std::string data = dir / "services";
  std::string db = dir / "events.sqlite3";
  // The served files, copied before the server starts on them.
  bool copied = [this] {
    std::filesystem::copy(PUX_SOURCE_DIR "/services", data, std::filesystem::copy_options::recursive);
    return true;
  }();
  ServicesProcess services{data, db};
  std::string err;
};

TEST_F(AdsRun, ANetworkRewardedAdFromTheLootboxGrantsTheEvolutionAndIsReported) {
  ASSERT_FALSE(services.url().empty());
  // Crates come every period once boxWaitTime has a level; the metal one, which opens the lootbox,
  // comes after six periods when the map has room. The same seed and clock give the same crates, so
  // two short runs find where to tap.
  auto player = [&](const std::string& name) {
    return Player(name, {{"boxWaitTime", 1}, {"specialBoxEvolution", 1}});
  };
  const std::string find = player("find");
  ASSERT_EQ(RunPux(find, "wait 66\ndump " + find + "/a.json\n", "--ads house=0"), 0) << err;
  nlohmann::json crates = Dump(find + "/a.json")["crates"];
  ASSERT_FALSE(crates.empty());
  const std::string freeRoom = Tap(crates[0]["screen"]);
  const std::string metal = player("metal");
  ASSERT_EQ(RunPux(metal, "wait 66\n" + freeRoom + "wait 10\ndump " + metal + "/b.json\n", "--ads house=0"),
            0)
      << err;
  std::string openBox;
  const nlohmann::json after = Dump(metal + "/b.json");
  for (const auto& c : after["crates"])
    if (c["kind"] == "metal") openBox = Tap(c["screen"]);
  ASSERT_FALSE(openBox.empty()) << after["crates"].dump();

  const std::string watch = player("watch");
  std::string script = "wait 66\n" + freeRoom + "wait 10\n" + openBox + "wait 7\n" +
                       "click LootboxEvolveButton\nwait 2\ndump " + watch + "/showing.json\nwait 5\n" +
                       "click AdPlaceholderClose\nwait 1\ndump " + watch + "/end.json\n";
  ASSERT_EQ(RunPux(watch, script, "--ads house=0"), 0) << err;
  nlohmann::json showing = Dump(watch + "/showing.json");
  EXPECT_EQ(showing["timeScale"], 0.0);
  EXPECT_TRUE(showing["buttons"].contains("AdPlaceholderClose"));
  EXPECT_EQ(showing["texts"]["AdPlaceholderText"], "ANUNCIO CON RECOMPENSA\nRecompensa en 3 s");
  nlohmann::json end = Dump(watch + "/end.json");
  EXPECT_EQ(end["timeScale"], 1.0);
  EXPECT_FALSE(end["buttons"].contains("LootboxEvolveButton")) << "the evolution was granted";
  EXPECT_TRUE(end["buttons"].contains("LootboxClaimButton"));
  EXPECT_NE(err.find("Ad rewarded player!"), std::string::npos) << err;
  EXPECT_EQ(Column(db, "SELECT endpoint FROM events WHERE endpoint = 'PlayerWatchedAd'"),
            (std::vector<std::string>{"PlayerWatchedAd"}));
  std::vector<std::string> body = Column(db, "SELECT body FROM events WHERE endpoint = 'PlayerWatchedAd'");
  ASSERT_EQ(body.size(), 1u);
  EXPECT_NE(body[0].find("Rewarded"), std::string::npos) << body[0];
}

TEST_F(AdsRun, WithNoFillAHouseTrailerPlaysAndItsSkipAtThirtySecondsGrants) {
  ASSERT_FALSE(services.url().empty());
  const std::string folder = Player("house", {});
  // A first start downloads the offered trailers (the catalogue comes after the remote values); on a
  // busy machine that may take another start.
  std::string downloads;
  for (int start = 0; start < 5 && downloads.find("video pux-") == std::string::npos; ++start) {
    ASSERT_EQ(RunPux(folder, "wait 3\n", "--realtime"), 0) << err;
    downloads += err;
  }
  ASSERT_NE(downloads.find("video pux-"), std::string::npos) << downloads;
  const std::string stored = dir / "stored";
  std::filesystem::copy(folder, stored);
  // Ten seconds of frames (run as fast as they go) let the remote values and the network start.
  const std::string open = "wait 10\nclick ShopButton\nwait 1\nclick RewardedDiamondsButton\nwait 1\n";
  // Drawn frames only for the picture (the software renderer is slow); the whole ad undrawn.
  ASSERT_EQ(RunPux(stored, open + "screenshot " + stored + "/trailer.png\n", "--ads fill=0,house=0"), 0)
      << err;
  std::string script = open + "wait 27\ndump " + folder + "/early.json\nwait 3\ndump " + folder +
                       "/late.json\nclick HouseAdSkipButton\nwait 1\ndump " + folder + "/end.json\n";
  ASSERT_EQ(RunPux(folder, script, "--ads fill=0,house=0"), 0) << err;
  EXPECT_NE(err.find("Rewarded WORTISE video failed, fallback to FAKE"), std::string::npos) << err;

  // The trailer's decoded picture fills the video's place: not the panel's near-black.
  std::unique_ptr<host::Texture> shot = host::DecodeImageFile(stored + "/trailer.png");
  ASSERT_TRUE(shot);
  int lit = 0;
  for (int y = 250; y < 530; y += 10)
    for (int x = 10; x < 530; x += 10) {
      host::Color c = shot->PixelAt(x, y);
      lit += c.r + c.g + c.b > 0.3f ? 1 : 0;
    }
  EXPECT_GT(lit, 500) << "pixels of the video frame";

  nlohmann::json early = Dump(folder + "/early.json");
  EXPECT_FALSE(early["buttons"].contains("HouseAdSkipButton"));
  EXPECT_EQ(early["timeScale"], 0.0);
  nlohmann::json late = Dump(folder + "/late.json");
  EXPECT_TRUE(late["buttons"].contains("HouseAdSkipButton"));
  EXPECT_TRUE(late["buttons"].contains("HouseAdEndCard"))
      << "a trailer shorter than the skip ends on its card";
  nlohmann::json end = Dump(folder + "/end.json");
  EXPECT_EQ(end["currencies"]["diamonds"], 10);
  EXPECT_EQ(end["timeScale"], 1.0);
  EXPECT_EQ(end["texts"]["PopUpTitle"], "FELICIDADES!");
  EXPECT_EQ(end["texts"]["PopUpMessage"], "Ganaste 5 DIAMANTES!") << end["texts"].dump();
  // House ads are not reported.
  EXPECT_TRUE(Column(db, "SELECT endpoint FROM events WHERE endpoint = 'PlayerWatchedAd'").empty());
}

TEST_F(AdsRun, AWaitCancelledAtItsTenthSecondGrantsNothingAndTheGameRunsOn) {
  ASSERT_FALSE(services.url().empty());
  const std::string folder = Player("wait", {});
  std::string script = "wait 4\nclick ShopButton\nwait 1\nclick RewardedDiamondsButton\nwait 9.5\ndump " +
                       folder + "/nine.json\nwait 1\nclick AdWaitCancel\nwait 2\ndump " + folder +
                       "/end.json\n";
  // The network never answers its loads.
  ASSERT_EQ(RunPux(folder, script, "--realtime --ads latency=3600,house=0"), 0) << err;
  nlohmann::json nine = Dump(folder + "/nine.json");
  EXPECT_EQ(nine["texts"]["AdWaitText"], "LOADING AD...\n9");
  EXPECT_FALSE(nine["buttons"].contains("AdWaitCancel"));
  EXPECT_EQ(nine["timeScale"], 0.0);
  nlohmann::json end = Dump(folder + "/end.json");
  EXPECT_EQ(end["currencies"]["diamonds"], 5);
  EXPECT_EQ(end["timeScale"], 1.0);
  EXPECT_FALSE(end["texts"].contains("AdWaitText"));
  EXPECT_GT(end["time"].get<double>(), nine["time"].get<double>() + 1.5) << "game time moves again";
}

TEST_F(AdsRun, ASpanishStartAsksForConsentAndAnArgentineOneDoesNot) {
  ASSERT_FALSE(services.url().empty());
  for (const char* region : {"ES", "AR"}) {
    const std::string folder = Player(region, {});
    ASSERT_EQ(
        RunPux(folder, "wait 4\ndump " + folder + "/d.json\n", std::string("--realtime --region ") + region),
        0)
        << err;
    nlohmann::json d = Dump(folder + "/d.json");
    EXPECT_EQ(d["texts"].contains("ConsentFormText"), std::string(region) == "ES")
        << region << d["texts"].dump();
  }
}

}  // namespace

namespace {

TEST_F(AdsRun, WithTheLoadingScreenTheBoardLoadsAfterItsThreeSeconds) {
  const std::string folder = Player("loading", {});
  ASSERT_EQ(
      RunPux(folder, "wait 1\ndump " + folder + "/during.json\nwait 2.2\ndump " + folder + "/after.json\n",
             "--loading-screen"),
      0)
      << err;
  nlohmann::json during = Dump(folder + "/during.json");
  EXPECT_EQ(during["texts"]["LoadingTitle"], "PUX");
  EXPECT_EQ(during["hasFinishedLoading"], false);
  nlohmann::json after = Dump(folder + "/after.json");
  EXPECT_FALSE(after["texts"].contains("LoadingTitle"));
  EXPECT_EQ(after["hasFinishedLoading"], true);
}

}  // namespace
