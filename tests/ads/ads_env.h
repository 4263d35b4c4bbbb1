/*
 * Builds the advertising pieces in SetUp and gives tests helpers to fill the value table, store a
 * house ad, start the network and ask for a rewarded ad. The helpers write straight into the
 * public maps of the table and the stores, so no server is needed. The video backend, the
 * connection flag and the time scale are global, so TearDown sets them for whatever test comes
 * next.
 */
#pragma once
// A small started game with the advertising pieces built in code: the remote-value table filled by
// the test, the simulated ad network answering at once, the ad-wait overlay, and a house-ad player
// with the null video backend and its stores.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../core/game_env.h"
#include "ads/ads_management.h"
#include "ads/fake_ads_manager.h"
#include "ads/loading_screens.h"
#include "ads/request_ad_info.h"
#include "ads/request_my_ads.h"
#include "host/log.h"
#include "host/simulated_ad_network.h"
#include "host/time.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/video.h"
#include "online/internet_checker.h"

namespace test {

class AdsGame : public testing::Test {
 protected:
  void SetUp() override {
    // Chosen before any object is built, so that no player starts out with another backend.
    host::SetVideoBackend(host::VideoBackend::Null);
    host::SimulatedAdSettings s;
    // Loading and starting cost no time, so a few frames are enough to have ads ready; only the ad
    // itself lasts, for 5 seconds.
    s.loadSeconds = 0.0f;
    s.startSeconds = 0.0f;
    s.adSeconds = 5.0f;
    host::AdNetwork::Install(std::make_unique<host::SimulatedAdNetwork>(s));
    InternetChecker::IsConnected = true;
    b = BuildBoard(w);
    host::GameObject* managerObject = w.Create("AdsManagement");
    table = managerObject->AddComponent<RequestAdInfo>();
    overlay = w.Create("AdWaitOverlay");
    overlayText = w.Create("AdWaitText", overlay->transform())->AddComponent<host::ui::Text>();
    cancel = w.Create("AdWaitCancel", overlay->transform());
    banner = overlay->AddComponentWith<LoadingAdBanner>([&](LoadingAdBanner& l) {
      l.loadingText = overlayText;
      l.cancelButton = cancel;
    });
    overlay->SetActive(false);
    // Must run before AdsManagement is added, whose setup below copies the house pointer assigned
    // here.
    BuildHouseAds();
    ads = managerObject->AddComponentWith<AdsManagement>([&](AdsManagement& a) {
      a.loadingCanvas = overlay;
      a.fakeAdsManager = house;
      a.wAppId = "app-key";
      a.wInterstitialId = "unit-interstitial";
      a.wRewardedId = "unit-rewarded";
    });
    w.Step();
  }
  void TearDown() override {
    // A test may end in the middle of an ad; a changed time scale would carry over into the next
    // one.
    host::Time::timeScale = 1.0f;
    InternetChecker::IsConnected = false;
    host::SetVideoBackend(host::VideoBackend::Ffmpeg);
  }

  void BuildHouseAds() {
    host::GameObject* stores = w.Create("RequestMyAds");
    icons = stores->AddComponent<RequestMyIcons>();
    // With the fetch switched off, a test decides through StoreHouseAd which videos there are.
    videos = stores->AddComponentWith<RequestMyAds>([](RequestMyAds& r) { r.fetchCatalogue = false; });
    panel = w.Create("HouseAdPanel");
    download = w.Create("Download", panel->transform())->AddComponent<host::ui::Button>();
    endCard = w.Create("EndCard", panel->transform())->AddComponent<host::ui::Button>();
    host::GameObject* skipObject = w.Create("Skip", panel->transform());
    dial = w.Create("Dial", skipObject->transform())->AddComponent<host::ui::Image>();
    skipPress = w.Create("SkipButton", skipObject->transform())->AddComponent<host::ui::Button>();
    // The component sits on the parent of the dial and the press button, so either child can be
    // hidden without deactivating it.
    skip = skipObject->AddComponentWith<SkipButton>([&](SkipButton& s) {
      s.bg = skipObject->AddComponent<host::ui::Image>();
      s.clock = dial;
      s.skipButton = skipPress;
    });
    house = panel->AddComponentWith<FakeAdsManager>([&](FakeAdsManager& f) {
      f.adsDownloader = videos;
      f.downloadButton = download;
      f.fsDownloadButton = endCard;
      f.skipButton = skip;
    });
    panel->SetActive(false);
  }

  // The table as the server would have filled it.
  void Values(const std::map<std::string, std::string>& values) {
    // Replaces the whole table, so values from an earlier call in the same test do not remain.
    table->adInfo = values;
    table->initialized = true;
  }
  // One stored house ad (video and icon records and files).
  void StoreHouseAd(const std::string& id, bool withIcon = true) {
    table->adKeys.push_back(id);  // still offered, so the clean-up keeps it
    // The file holds just the text "clip", which is no playable video, so these ads depend on the
    // null backend.
    host::DataFolder::Write(id + ".mp4", "clip");
    videos->adInfo[id] = {{host::DataFolder::FullPath(id + ".mp4"), "market://details?id=" + id},
                          "GAME " + id};
    // Passing withIcon as false gives an ad that has its video record but no icon record.
    if (withIcon) icons->adInfo[id] = {host::DataFolder::FullPath(id + ".png"), "JUGAR"};
  }
  // Dereferences the active network without a check, so it is for use after SetUp has installed
  // one.
  host::SimulatedAdNetwork& network() { return *host::SimulatedAdNetwork::Active(); }
  // Frames until the network has started and both ads are loaded.
  void StartNetwork() {
    w.Step(4);
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the failure recorded.
    ASSERT_TRUE(ads->adsInitialized);
  }
  void Request() {
    // Each callback appends its own mark, so calls shows order and number as well: a reward
    // followed by the end reads "reward;end;".
    AdsManagement::ShowRewardedAd([this] { calls += "reward;"; }, [this] { calls += "end;"; });
  }

  // Members are built in this order and destroyed in reverse, so the environment is there before
  // the world and outlives it.
  GameEnv env;
  GameWorld w;
  Board b;
  RequestAdInfo* table = nullptr;
  AdsManagement* ads = nullptr;
  host::GameObject* overlay = nullptr;
  host::ui::Text* overlayText = nullptr;
  host::GameObject* cancel = nullptr;
  LoadingAdBanner* banner = nullptr;
  RequestMyIcons* icons = nullptr;
  RequestMyAds* videos = nullptr;
  host::GameObject* panel = nullptr;
  host::ui::Button* download = nullptr;
  host::ui::Button* endCard = nullptr;
  host::ui::Image* dial = nullptr;
  host::ui::Button* skipPress = nullptr;
  SkipButton* skip = nullptr;
  FakeAdsManager* house = nullptr;
  std::string calls;
};

}  // namespace test
