// The connectivity flag: false until the first probe completes, then whatever the last probe said,
// with one log line per probe.
#include "online/internet_checker.h"

#include <gtest/gtest.h>

#include "online_env.h"

namespace {

class Connectivity : public test::OnlineTest {
 protected:
  // The short default pause lets several probes run within one test.
  InternetChecker* Checker(float pause = 0.05f) {
    return w.Create("InternetChecker")->AddComponentWith<InternetChecker>([&](InternetChecker& c) {
      c.pauseSeconds = pause;
    });
  }
  int Lines(const std::string& text) {
    int n = 0;
    for (const host::LogLine& l : log.lines()) n += l.text == text;
    return n;
  }
  static constexpr const char* kUp = "Internet connection is available.";
  static constexpr const char* kDown = "<color=red>No internet connection available.</color>";
};

TEST_F(Connectivity, FalseUntilTheFirstProbeHasCompleted) {
  server.Serve("/", "ok");
  InternetChecker::IsConnected = true;  // left over from before
  Checker();
  // No frame has run yet: creating the checker is enough to clear the old value.
  EXPECT_FALSE(InternetChecker::IsConnected);
  w.Step();
  EXPECT_FALSE(InternetChecker::IsConnected);  // the probe is still under way
  ASSERT_TRUE(RunUntil([] { return InternetChecker::IsConnected; }));
  EXPECT_EQ(Lines(kUp), 1);
  EXPECT_EQ(Lines(kDown), 0);
}

TEST_F(Connectivity, AnHttpErrorStatusCountsAsOffline) {
  for (int status : {403, 503}) {
    SCOPED_TRACE(status);
    // Lines counts from here, so the second status does not see the first one's log line.
    log.Clear();
    server.Serve("/", "no", status);
    // A pause longer than the 15 s that RunUntil waits leaves just one probe per status.
    InternetChecker* c = Checker(30.0f);
    ASSERT_TRUE(RunUntil([&] { return Lines(kDown) == 1; }));
    EXPECT_FALSE(InternetChecker::IsConnected);
    EXPECT_EQ(Lines(kUp), 0);
    // Removes this checker before the next status, so that it cannot add to the next count.
    w.scene().Destroy(c->gameObject());
    w.Step();
  }
}

TEST_F(Connectivity, FollowsTheNetworkGoingAndComingBack) {
  server.Serve("/", "ok");
  Checker();
  ASSERT_TRUE(RunUntil([] { return InternetChecker::IsConnected; }));
  server.Serve("/", "gone", 503);
  ASSERT_TRUE(RunUntil([] { return !InternetChecker::IsConnected; }));
  server.Serve("/", "ok");
  ASSERT_TRUE(RunUntil([] { return InternetChecker::IsConnected; }));
  int probes = 0;
  for (const std::string& h : server.hits()) probes += h == "/";
  // The server records a probe when it arrives, but one still under way has no log line yet, so
  // active requests are taken off.
  EXPECT_EQ(Lines(kUp) + Lines(kDown), probes - static_cast<int>(host::Http::activeCount()));
}

TEST_F(Connectivity, WithNoProbeAddressTheGameIsOffline) {
  // Replaces the fixture's settings, which point at the stub server, with ones that hold no
  // address; the offline line must still be logged.
  ServiceSettings s;
  ServiceSettings::SetCurrent(s);
  Checker();
  ASSERT_TRUE(RunUntil([&] { return Lines(kDown) == 1; }));
  EXPECT_FALSE(InternetChecker::IsConnected);
}

}  // namespace
