/*
 * Checks how house ads are stored, drawn and played. The HouseAdStores tests work on the stores
 * alone: records kept in Prefs are read when Make builds the components, so a test must write them
 * first, and calling Make again stands for the next start of the game. The AdsGame tests play a
 * stored ad through the house player and step 60 frames for each second, following the skip
 * button, the end card and the two callbacks. An ad that cannot be played has to end the flow
 * without a reward.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "ads/fake_ads_manager.h"
#include "ads/house_ad_records.h"
#include "ads_env.h"
#include "build_paths.h"
#include "host/device.h"

namespace {

using test::AdsGame;

// Reads the whole trailer as raw bytes. If the file cannot be opened the result is an empty string
// rather than an error, and the failure only shows in the test that uses it.
std::string Trailer() {
  std::ifstream in(PUX_SOURCE_DIR "/services/houseads/pux-meadow.mp4", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The stores alone, loaded from records written before they were made.
class HouseAdStores : public testing::Test {
 protected:
  // Both components sit on one object, with the icon store added first; tests reach it through
  // iconDownloader. Turning fetchCatalogue off leaves the stored records as the only source of
  // ads. They are loaded by the time this returns, with no frame stepped.
  RequestMyAds* Make() {
    host::GameObject* go = w.Create("RequestMyAds");
    go->AddComponent<RequestMyIcons>();
    return go->AddComponentWith<RequestMyAds>([](RequestMyAds& r) { r.fetchCatalogue = false; });
  }
  // Declared before the world, so it is built first and destroyed last.
  test::GameEnv env;
  test::GameWorld w;
};

// TRAILER1 is absent, so reading stops there and the record at index 2 is not seen. The four
// fields of a record are id, file, link and title; adInfo maps the id to the pair of file and
// link, followed by the title.
TEST_F(HouseAdStores, TheRecordListEndsAtTheFirstMissingIndex) {
  host::Prefs::SetString("TRAILER0", "a,/d/a.mp4,market://a,GAME A");
  host::Prefs::SetString("TRAILER2", "c,/d/c.mp4,market://c,GAME C");
  RequestMyAds* ads = Make();
  ASSERT_EQ(ads->adInfo.size(), 1u);
  EXPECT_EQ(ads->adInfo["a"].first.second, "market://a");
  EXPECT_EQ(ads->adInfo["a"].second, "GAME A");
}

TEST_F(HouseAdStores, RecordsStayDenseAfterADeleteAndANewOneGoesAfterTheLast) {
  for (const char* id : {"a", "b", "c"}) {
    host::DataFolder::Write(std::string(id) + ".mp4", "x");
    host::DataFolder::Write(std::string(id) + ".png", "x");
    house_ads::AppendRecord("TRAILER", std::string(id) + "," +
                                           host::DataFolder::FullPath(std::string(id) + ".mp4") +
                                           ",market://" + id + ",GAME");
    house_ads::AppendRecord(
        "ICON", std::string(id) + "," + host::DataFolder::FullPath(std::string(id) + ".png") + ",JUGAR");
  }
  RequestMyAds* ads = Make();
  // The last record moves down to fill the gap: c goes from index 2 to 1 and the keys at 2
  // disappear, for trailers and icons alike. A hole would hide the records behind it, as loading
  // stops at the first missing index.
  ads->DeleteAd("b");
  EXPECT_FALSE(host::DataFolder::Exists("b.mp4"));
  EXPECT_FALSE(host::DataFolder::Exists("b.png"));
  EXPECT_EQ(house_ads::SplitFields(host::Prefs::GetString("TRAILER1"))[0], "c");
  EXPECT_EQ(house_ads::SplitFields(host::Prefs::GetString("ICON1"))[0], "c");
  EXPECT_FALSE(host::Prefs::HasKey("TRAILER2"));
  EXPECT_FALSE(host::Prefs::HasKey("ICON2"));
  ads->DeleteAd("missing");  // nothing stored: nothing happens
  EXPECT_EQ(ads->GetAdIndex("c"), 1);

  // Deleting the first one used to leave index 0 empty and lose every later record at the next start.
  ads->DeleteAd("a");
  RequestMyAds* again = Make();
  EXPECT_EQ(again->adInfo.size(), 1u);
  EXPECT_EQ(again->iconDownloader->adInfo.size(), 1u);
}

// Each entry breaks a different rule: an id that climbs out of the folder, a video path that does
// the same, and a title with a comma, the character that separates the fields of a record.
// ApplyCatalogue accepts none of them and returns 0.
TEST_F(HouseAdStores, AHostileIdNeverBecomesAFile) {
  RequestMyAds* ads = Make();
  host::LogCapture log;
  EXPECT_EQ(ads->ApplyCatalogue(R"({"ads":[
      {"id":"../../evil","title":"X","video":"houseads/a.mp4","icon":"houseads/a.png","link":"market://x"},
      {"id":"ok-id","title":"X","video":"../secret","icon":"houseads/a.png","link":"market://x"},
      {"id":"comma","title":"A,B","video":"houseads/a.mp4","icon":"houseads/a.png","link":"market://x"}]})"),
            0);
  EXPECT_TRUE(log.HasError("Anuncio del catálogo con un id no válido: '../../evil'"));
  // The save functions refuse such ids on their own as well, so the rule does not depend on the
  // catalogue having been checked first.
  EXPECT_FALSE(ads->SaveVideo("../evil", "data", "market://x", "GAME"));
  EXPECT_FALSE(ads->iconDownloader->SaveIcon("a/b", "data", "JUGAR"));
  EXPECT_FALSE(host::Prefs::HasKey("TRAILER0"));
  EXPECT_FALSE(host::Prefs::HasKey("ICON0"));
  EXPECT_EQ(ads->ApplyCatalogue("not json"), 0);
  EXPECT_TRUE(log.HasError("Catálogo de anuncios no válido"));
}

TEST_F(HouseAdStores, ADownloadThatIsNotAVideoIsNotStored) {
  RequestMyAds* ads = Make();
  host::LogCapture log;
  EXPECT_FALSE(ads->SaveVideo("junk", "this is not a video", "market://x", "GAME"));
  // Neither the file nor an entry may remain, or a later draw could pick an ad that does not play.
  EXPECT_FALSE(host::DataFolder::Exists("junk.mp4"));
  EXPECT_TRUE(ads->adInfo.empty());
  EXPECT_TRUE(log.HasError("cannot be played"));
}

// The download is checked from its boxes: a whole trailer is recorded without the video module,
// which is loaded only for an ad that plays.
TEST_F(HouseAdStores, AWholeTrailerIsStoredWithoutLoadingTheDecoder) {
  RequestMyAds* ads = Make();
  // Points at a file that does not exist, so trying to load the decoder would fail. The error
  // count of 0 below shows that it was not tried.
  host::SetFfmpegModulePath(host::DataFolder::FullPath("no-module.so"));
  host::LogCapture log;
  EXPECT_TRUE(ads->SaveVideo("meadow", Trailer(), "market://m", "GAME"));
  host::SetFfmpegModulePath("");
  EXPECT_TRUE(host::DataFolder::Exists("meadow.mp4"));
  ASSERT_EQ(ads->adInfo.count("meadow"), 1u);
  EXPECT_EQ(ads->adInfo["meadow"].first.first, host::DataFolder::FullPath("meadow.mp4"));
  EXPECT_EQ(log.ErrorCount(), 0);
  // The first 2000 bytes are only the beginning of the trailer, so the check refuses it and no
  // file is left behind.
  EXPECT_FALSE(ads->SaveVideo("cut", Trailer().substr(0, 2000), "market://c", "GAME"));
  EXPECT_FALSE(host::DataFolder::Exists("cut.mp4"));
}

TEST_F(HouseAdStores, AnAdWithoutItsIconIsLeftOutOfTheDraw) {
  RequestMyAds* ads = Make();
  ads->adInfo["lonely"] = {{"/d/lonely.mp4", "market://l"}, "L"};
  ads->adInfo["whole"] = {{"/d/whole.mp4", "market://w"}, "W"};
  ads->iconDownloader->adInfo["whole"] = {"/d/whole.png", "JUGAR"};
  // An ad counts as playable only when both stores know its id. If lonely took part, thirty draws
  // would miss it by chance about once in a billion runs.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(ads->GetRandomID(), "whole");
  ads->iconDownloader->adInfo.clear();
  EXPECT_EQ(ads->PlayableCount(), 0);
  host::LogCapture log;
  EXPECT_TRUE(ads->LoadRandomAd().empty());
  EXPECT_TRUE(log.HasError("No se encontraron anuncios"));
}

// With 3000 draws the tolerance allows each id from 880 to 1120 hits around the expected 1000. The
// natural spread is about 26, so an even draw practically never fails here.
TEST_F(HouseAdStores, EachOfThreeAdsIsDrawnAboutAThirdOfTheTime) {
  RequestMyAds* ads = Make();
  for (const char* id : {"a", "b", "c"}) {
    ads->adInfo[id] = {{"/d/x.mp4", "l"}, "n"};
    ads->iconDownloader->adInfo[id] = {"/d/x.png", "JUGAR"};
  }
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[ads->GetRandomID()];
  for (const char* id : {"a", "b", "c"}) EXPECT_NEAR(seen[id] / 3000.0, 1.0 / 3, 0.04) << id;
}

TEST_F(AdsGame, TheSkipUnlocksAfterThirtyRealSecondsWhileTheGameIsPaused) {
  Values({});
  StoreHouseAd("trailer-a");
  w.Step(2);
  host::Time::timeScale = 0.0f;
  // The end callback is the first argument and the reward the second, although the reward runs
  // first.
  house->PlayRewardedAd([this] { calls += "end;"; }, [this] { calls += "reward;"; });
  w.Step(15 * 60);
  EXPECT_NEAR(dial->fillAmount, 0.5f, 0.02f);
  // 900 and 890 frames make 29.8 seconds, still locked; the next 20 bring it to 30.2. As timeScale
  // is 0 throughout, the dial and the lock must be counting real time.
  w.Step(14 * 60 + 50);
  EXPECT_FALSE(skipPress->gameObject()->activeSelf());
  w.Step(20);
  EXPECT_TRUE(skipPress->gameObject()->activeSelf());
  EXPECT_EQ(skip->bg->color, (host::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  // Unlocking grants nothing by itself; the reward comes with the press.
  EXPECT_EQ(calls, "");
  skipPress->Press();
  EXPECT_EQ(calls, "reward;end;");
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdsGame, AnInterstitialHouseAdUnlocksAfterFourteenAndGrantsNothing) {
  Values({});
  StoreHouseAd("trailer-a");
  w.Step(2);
  // Planted as if left over from an earlier rewarded ad, to show that the interstitial does not
  // call it.
  house->rewardCallback = [this] { calls += "reward;"; };
  house->PlayInterstitialAd([this] { calls += "end;"; });
  // 830 frames are 13.8 seconds, and 20 more make 14.2, on either side of the fourteen-second
  // lock.
  w.Step(13 * 60 + 50);
  EXPECT_FALSE(skipPress->gameObject()->activeSelf());
  w.Step(20);
  ASSERT_TRUE(skipPress->gameObject()->activeSelf());
  skipPress->Press();
  EXPECT_EQ(calls, "end;");
}

TEST_F(AdsGame, AShortVideoShowsTheEndCardBeforeTheSkipAndTheStoreButtonsDoNotEnd) {
  Values({});
  StoreHouseAd("trailer-a");
  w.Step(2);
  // The 90 frames stepped below last 1.5 seconds, so the video has ended long before the skip
  // unlocks. That leaves a stretch in which the end card is the only button of the three on show.
  house->videoPlayer = host::CreateNullVideoPlayer({24, 24.0});  // one second
  host::Device::ClearOpenedUrls();
  house->PlayRewardedAd([this] { calls += "end;"; }, [this] { calls += "reward;"; });
  EXPECT_TRUE(download->gameObject()->activeSelf());
  EXPECT_FALSE(endCard->gameObject()->activeSelf());
  w.Step(90);
  EXPECT_FALSE(download->gameObject()->activeSelf());
  EXPECT_TRUE(endCard->gameObject()->activeSelf());
  EXPECT_FALSE(skipPress->gameObject()->activeSelf());
  // Opens the ad's store link but leaves the panel up and calls untouched, so the player still has
  // to wait for the skip to get the reward.
  endCard->Press();
  EXPECT_EQ(host::Device::openedUrls(), (std::vector<std::string>{"market://details?id=trailer-a"}));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(house->renderTarget()->width(), 1920);
  EXPECT_EQ(house->renderTarget()->height(), 1080);
  w.Step(30 * 60);
  skipPress->Press();
  EXPECT_EQ(calls, "reward;end;");
}

// The failure is found inside PlayRewardedAd, so the end callback has run before it returns. The
// ad is also dropped from the draw; being the only one, it leaves no house ads available.
TEST_F(AdsGame, AStoredFileThatDoesNotPlayIsLeftOutAndTheFlowEnds) {
  Values({});
  StoreHouseAd("broken");
  w.Step(2);
  house->videoPlayer = host::CreateFfmpegVideoPlayer();  // the stored bytes are not a video
  host::LogCapture log;
  house->PlayRewardedAd([this] { calls += "end;"; }, [this] { calls += "reward;"; });
  EXPECT_EQ(calls, "end;");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(house->AreFakeAdsAvailable());
  EXPECT_TRUE(log.HasError("cannot be played"));
}

// A game installed without its video module (pux-ffmpeg.so) plays on: the trailer is left out as a
// file that does not play would be.
TEST_F(AdsGame, WithoutTheVideoModuleAGoodTrailerIsLeftOutAndTheFlowEnds) {
  Values({});
  StoreHouseAd("trailer-a");
  // Replaces the stored bytes with a real trailer, so that the missing module is the only thing
  // that can stop it.
  ASSERT_TRUE(host::DataFolder::Write("trailer-a.mp4", Trailer()));
  w.Step(2);
  // Puts the module path back when the test's scope ends, however it is left, since the setting
  // would otherwise carry over into later tests.
  struct ModuleGone {
    ModuleGone() { host::SetFfmpegModulePath(host::DataFolder::FullPath("pux-ffmpeg.so")); }
    ~ModuleGone() { host::SetFfmpegModulePath(""); }
  } gone;
  house->videoPlayer = host::CreateFfmpegVideoPlayer();
  host::LogCapture log;
  house->PlayRewardedAd([this] { calls += "end;"; }, [this] { calls += "reward;"; });
  EXPECT_EQ(calls, "end;");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(house->AreFakeAdsAvailable());
  EXPECT_TRUE(log.HasError("the video module cannot be loaded"));
}

}  // namespace
