// The remote debug switch: the console appears only for "1", with a line for each other outcome.
#include "online/show_debug_utility.h"

#include <gtest/gtest.h>

#include "ads/request_ad_info.h"
#include "host/device.h"
#include "online/open_link.h"
#include "online_env.h"

namespace {

class DebugSwitch : public test::OnlineTest {
 protected:
  host::GameObject* Start(const std::string& adData, bool online = true) {
    if (online) server.Serve("/", "ok");
    ServeGameData(adData);
    w.Create("InternetChecker")->AddComponent<InternetChecker>();
    w.Create("RequestAdInfo")->AddComponent<RequestAdInfo>();
    if (online) {
      EXPECT_TRUE(RunUntil([] { return InternetChecker::IsConnected; }));
    }
    host::GameObject* console = w.Create("LogConsole");
    console->SetActive(false);
    w.Create("ShowDebugUtility")->AddComponentWith<ShowDebugUtility>([&](ShowDebugUtility& s) {
      s.debugUtility = console;
    });
    return console;
  }
};

TEST_F(DebugSwitch, OnlyTheValue1ShowsTheConsole) {
  struct Case {
    const char* adData;
    bool shown;
    const char* line;
  };
  const Case cases[] = {
      {"ShowDebugConsole-Android,1\n", true, "Showing debug console"},
      {"ShowDebugConsole-Android,0\n", false, ""},
      {"ShowDebugConsole-Android,yes\n", false, ""},
      {"CurrentVer,13\n", false, "No info about showing debug console"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adData);
    log.Clear();
    host::GameObject* console = Start(c.adData);
    ASSERT_TRUE(RunUntil([] { return RequestAdInfo::instance && RequestAdInfo::instance->initialized; }));
    RunFor(1.3);
    EXPECT_EQ(console->activeSelf(), c.shown);
    if (*c.line) {
      EXPECT_TRUE(log.Has(c.line));
    } else {
      EXPECT_FALSE(log.Has("debug console"));
    }
    w.scene().Clear();
  }
}

TEST_F(DebugSwitch, OfflineTheConsoleStaysHidden) {
  host::GameObject* console = Start("ShowDebugConsole-Android,1\n", false);
  ASSERT_TRUE(RunUntil([&] { return log.Has("No internet connection"); }));
  EXPECT_FALSE(console->activeSelf());
}

TEST(Links, OpenTheirAddressAndThePlatformFilterHidesAndroidOnes) {
  TestWorld w;
  host::Device::ClearOpenedUrls();
  ServiceSettings s;
  s.androidLink = "market://details?id=games.pux";
  s.iosLink = "https://apps.example.com/pux/ios";
  ServiceSettings::SetCurrent(s);
  w.Create("Link")
      ->AddComponentWith<OpenLink>([](OpenLink& l) { l.url = "https://example.com/news"; })
      ->OpenURL();
  w.Create("Store")->AddComponent<OpenLinkByPlatform>()->OpenURL();
  EXPECT_EQ(host::Device::openedUrls(),
            (std::vector<std::string>{"https://example.com/news", "market://details?id=games.pux"}));
  host::GameObject* androidOnly = w.Create("A");
  androidOnly->AddComponentWith<DisableInPlatform>(
      [](DisableInPlatform& d) { d.disabledPlatform = Platform::Android; });
  host::GameObject* iosOnly = w.Create("I");
  iosOnly->AddComponentWith<DisableInPlatform>(
      [](DisableInPlatform& d) { d.disabledPlatform = Platform::iOS; });
  EXPECT_FALSE(androidOnly->activeSelf());
  EXPECT_TRUE(iosOnly->activeSelf());
  ServiceSettings::SetCurrent({});
}

}  // namespace
