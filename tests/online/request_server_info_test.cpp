// One fetch behind the two-field result: success with the body, failures that log the client's
// reason and leave data alone, and the time-out rule.
#include "online/request_server_info.h"

#include <gtest/gtest.h>

#include "online_env.h"

namespace {

class WebFetch : public test::OnlineTest {
 protected:
  class Fetcher : public host::Component {
   public:
    RequestServerInfo info;
    bool done = false;
    std::string url;
    int timeout = -1;
    host::Routine Run() {
      co_await info.RequestInfoFromWeb(url, timeout);
      done = true;
    }

   protected:
    void Start() override { StartRoutine(Run()); }
  };
  Fetcher* Fetch(const std::string& path, int timeout = -1, std::string previous = {}) {
    Fetcher* f = w.Create("Fetch")->AddComponentWith<Fetcher>([&](Fetcher& x) {
      x.url = server.base() + path;
      x.timeout = timeout;
      x.info.data = std::move(previous);
      x.info.success = true;  // a reused object starts again with success false
    });
    EXPECT_TRUE(RunUntil([&] { return f->done; }));
    return f;
  }
};

TEST_F(WebFetch, ASuccessfulFetchHoldsTheWholeBody) {
  server.Serve("/table.csv", "a,b\r\nc,d\n");
  server.Serve("/empty.csv", "");
  Fetcher* f = Fetch("/table.csv");
  EXPECT_TRUE(f->info.success);
  EXPECT_EQ(f->info.data, "a,b\r\nc,d\n");
  Fetcher* e = Fetch("/empty.csv", -1, "old");
  EXPECT_TRUE(e->info.success);
  EXPECT_EQ(e->info.data, "");
}

TEST_F(WebFetch, A404LeavesDataUntouchedAndLogsTheReason) {
  Fetcher* f = Fetch("/missing", -1, "what was there");
  EXPECT_FALSE(f->info.success);
  EXPECT_EQ(f->info.data, "what was there");  // not the error page
  EXPECT_TRUE(log.HasError("404"));
}

TEST_F(WebFetch, ATimeOutEndsAFetchOfAServerThatNeverAnswers) {
  server.Hang("/slow");
  Fetcher* f = Fetch("/slow", 1);
  EXPECT_FALSE(f->info.success);
  EXPECT_TRUE(log.HasError("imeout") || log.HasError("timed out"))
      << (log.lines().empty() ? "" : log.lines().back().text);
}

}  // namespace
