#include "host/log.h"

#include <gtest/gtest.h>

#include <thread>

using host::LogCapture;
using host::LogLine;

// Work done on a thread of its own keeps its lines until the frame thread replays them: nothing
// reaches the sinks from the other thread, and the lines come back in order, errors as errors.
TEST(LogDeferral, KeepsAThreadsLinesForTheThreadThatReplaysThem) {
  host::Log::SetEcho(false);
  LogCapture log;
  std::vector<LogLine> kept;
  std::thread worker([&kept] {
    host::LogDeferral deferral;
    host::Log::Info("leído content/stages.json");
    host::Log::Error("assets/sounds/coin.wav: no se puede leer");
    kept = deferral.Take();
  });
  worker.join();
  EXPECT_TRUE(log.lines().empty());
  ASSERT_EQ(kept.size(), 2u);
  host::Log::Info("before them");
  host::Log::Replay(kept);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[1].text, "leído content/stages.json");
  EXPECT_FALSE(log.lines()[1].error);
  EXPECT_EQ(log.lines()[2].text, "assets/sounds/coin.wav: no se puede leer");
  EXPECT_TRUE(log.lines()[2].error);
  host::Log::SetEcho(true);
}

// A deferral covers its own thread only, and only while it lives.
TEST(LogDeferral, OtherThreadsAndLaterLinesAreLoggedAsUsual) {
  host::Log::SetEcho(false);
  LogCapture log;
  {
    host::LogDeferral deferral;
    std::thread other([] { host::Log::Info("from another thread"); });
    other.join();
    host::Log::Info("kept");
    EXPECT_EQ(deferral.Take().size(), 1u);
  }
  host::Log::Info("after");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "from another thread");
  EXPECT_EQ(log.lines()[1].text, "after");
  host::Log::SetEcho(true);
}
