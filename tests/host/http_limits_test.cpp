// What keeps a fetch from hanging or leaking out in the clear: the stall limit for a server that
// accepts and never answers or stops halfway, and plain http only to this machine.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/http.h"
#include "http_test_support.h"

namespace {

using host::Http;

// A socket that accepts connections (the kernel does it) but never reads or writes.
class SilentServer {
 public:
  SilentServer() : fd_(http_test::LoopbackListener(port_)) {}
  ~SilentServer() { close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/AdData.csv"; }

 private:
  int port_ = 0;
  int fd_ = -1;
};

// Both real clients, with limits short enough for a test.
class HttpStall : public ::testing::TestWithParam<http_test::Client> {
 protected:
  void SetUp() override { GetParam().use(host::HttpLimits{2, 1}); }
  void TearDown() override { Http::Use(nullptr); }
};

TEST_P(HttpStall, AFetchWithoutTimeOutStillEndsWhenTheServerSaysNothing) {
  SilentServer server;
  auto r = Http::Get(server.Url());  // no time-out of its own
  ASSERT_TRUE(http_test::PollUntil([&] { return r->done(); }));
  EXPECT_FALSE(r->result().ok);
  EXPECT_FALSE(r->result().error.empty());
}

// A reply that starts and then stops for longer than the stall limit ends too, with what it had
// said kept out of the result.
TEST_P(HttpStall, AReplyThatStopsHalfwayEnds) {
  http_test::RawServer server([](http_test::RawServer& s, int fd, const std::string&) {
    http_test::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\na");
    s.WaitForTurn();
  });
  auto r = Http::Get(server.Url("/AdData.csv"));
  ASSERT_TRUE(http_test::PollUntil([&] { return r->done(); }));
  EXPECT_FALSE(r->result().ok);
  EXPECT_EQ(r->result().body, "");
  EXPECT_FALSE(r->result().error.empty());
}

// A server whose queue of connections is full never completes another: the connection gives up.
TEST_P(HttpStall, AConnectionThatNeverCompletesGivesUp) {
  GetParam().use(host::HttpLimits{1, 5});
  int port = 0;
  const int listener = http_test::LoopbackListener(port, AF_INET, 0);
  ASSERT_GE(listener, 0);
  // Nobody accepts: these fill the queue, and the kernel drops what comes after them.
  std::vector<int> fillers;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  for (int i = 0; i < 3; ++i) {
    fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    connect(fillers.back(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  auto r = Http::Get("http://127.0.0.1:" + std::to_string(port) + "/AdData.csv");
  ASSERT_TRUE(http_test::PollUntil([&] { return r->done(); }));
  for (int fd : fillers) close(fd);
  close(listener);
  EXPECT_FALSE(r->result().ok);
  EXPECT_EQ(r->result().status, 0);
  EXPECT_NE(r->result().error.find("onnect"), std::string::npos) << r->result().error;
}

INSTANTIATE_TEST_SUITE_P(Clients, HttpStall, ::testing::ValuesIn(http_test::kClients), http_test::ClientName);

TEST(HttpLimits, PlainHttpIsOnlyForThisMachine) {
  const std::pair<const char*, bool> cases[] = {
      {"https://data.example.com/pux/AdData.csv", true},
      {"http://127.0.0.1:8080/", true},
      {"http://127.3.4.5/", true},
      {"http://localhost:1/", true},
      {"http://[::1]:80/x", true},
      {"HTTP://LOCALHOST/x", true},
      {"http://data.example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://127.example.com/", false},
      {"http://localhost@evil.example.com/", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/", false},
      {"", false},
      {"https://", false},
  };
  for (auto [url, allowed] : cases) EXPECT_EQ(Http::CheckAddress(url).empty(), allowed) << url;
  // A refused request fails at once with the reason, before any transfer.
  auto r = Http::Get("http://data.example.com/");
  ASSERT_TRUE(r->done());
  EXPECT_NE(r->result().error.find("plain http"), std::string::npos);
  EXPECT_EQ(Http::activeCount(), 0u);
}

}  // namespace
