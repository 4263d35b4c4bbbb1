// The version gate and the news check against "CurrentVer" of a stub game-data server, over
// several starts of one installation.
#include <gtest/gtest.h>

#include "../ui/pop_up_env.h"
#include "ads/request_ad_info.h"
#include "host/device.h"
#include "host/ui/button.h"
#include "online/check_version.h"
#include "online/news_check_new_ver.h"
#include "online_env.h"

namespace {

class VersionGate : public test::OnlineTest {
 protected:
  VersionGate() { host::Device::ClearOpenedUrls(); }
  // One start of the game: probe, remote values, message box, then the checks run.
  void StartGame(int serverVersion) {
    server.Serve("/", "ok");
    ServeGameData("CurrentVer," + std::to_string(serverVersion) + "\n");
    w.Create("InternetChecker")->AddComponent<InternetChecker>();
    pop = test::BuildPopUp(w);
    w.Create("RequestAdInfo")->AddComponent<RequestAdInfo>();
    ASSERT_TRUE(RunUntil([] { return InternetChecker::IsConnected; }));
  }
  bool Finished(const char* line) {
    return RunUntil([&] { return log.Has(line); }, 10.0);
  }
  test::PopUpParts pop;
};

TEST_F(VersionGate, AnOlderBuildGetsABoxThatOnlyLeadsToTheStore) {
  StartGame(13);
  w.Create("CheckVersion")->AddComponentWith<CheckVersion>([](CheckVersion& c) { c.bundleVer = "12"; });
  ASSERT_TRUE(Finished("Version mismatch, installed version is less than the one in the server."));
  EXPECT_TRUE(pop.box->activeSelf());
  EXPECT_EQ(pop.pop->title->text(), "VERSION ANTIGUA!");
  EXPECT_EQ(pop.pop->message->text(), "Por favor actualiza la aplicación para poder seguir jugando.");
  EXPECT_FALSE(pop.pop->closeButton->gameObject()->activeSelf());
  pop.pop->button[0]->Press();
  EXPECT_EQ(host::Device::openedUrls(), (std::vector<std::string>{"market://details?id=games.pux"}));
  EXPECT_TRUE(pop.box->activeSelf());  // the store button does not close it
}

TEST_F(VersionGate, AnEqualOrNewerBuildSeesNothing) {
  for (const char* installed : {"13", "14"}) {
    SCOPED_TRACE(installed);
    StartGame(13);
    w.Create("CheckVersion")->AddComponentWith<CheckVersion>([&](CheckVersion& c) {
      c.bundleVer = installed;
    });
    RunFor(1.3);
    EXPECT_FALSE(pop.box->activeSelf());
    EXPECT_FALSE(log.Has("Version mismatch"));
    w.scene().Clear();
  }
}

TEST_F(VersionGate, OfflineTheCheckEndsWithItsLine) {
  w.Create("CheckVersion")->AddComponentWith<CheckVersion>([](CheckVersion& c) { c.bundleVer = "1"; });
  ASSERT_TRUE(Finished("No internet connection"));
}

TEST_F(VersionGate, AVersionThatIsNotAWholeNumberEndsTheCheck) {
  StartGame(13);
  w.Create("CheckVersion")->AddComponentWith<CheckVersion>([](CheckVersion& c) { c.bundleVer = "12.1"; });
  ASSERT_TRUE(RunUntil([&] { return log.HasError("Version numbers must be whole numbers"); }));
  EXPECT_FALSE(pop.box->activeSelf());
}

TEST_F(VersionGate, NewsOverThreeStartsOfOneInstallation) {
  auto news = [&] {
    host::GameObject* badge = w.Create("NewsBadge");
    host::GameObject* button = w.Create("OpenNews");
    badge->SetActive(false);
    button->SetActive(false);
    w.Create("NewsCheckNewVer")->AddComponentWith<NewsCheckNewVer>([&](NewsCheckNewVer& n) {
      n.notification = badge;
      n.openNewsButton = button;
    });
    return std::make_pair(badge, button);
  };
  // First start ever: the badge, no news.
  StartGame(5);
  auto [badge, button] = news();
  ASSERT_TRUE(Finished("Is a new player, so do not display news"));
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(host::Prefs::GetInt("firstOpenNEWS", 0), 1);
  EXPECT_EQ(host::Prefs::GetInt("NewsVersion", -1), -1);
  w.scene().Clear();

  // Next start, tutorial done: the news open and the number catches up.
  host::Prefs::SetInt("Tutorial", 1);
  StartGame(5);
  std::tie(badge, button) = news();
  ASSERT_TRUE(Finished("Is a player who updated, so display news"));
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_TRUE(button->activeSelf());
  ASSERT_TRUE(RunUntil([] { return host::Prefs::GetInt("NewsVersion", -1) == 5; }));
  w.scene().Clear();

  // The start after that: up to date.
  StartGame(5);
  std::tie(badge, button) = news();
  badge->SetActive(true);
  ASSERT_TRUE(Finished("News version is up to date"));
  EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
