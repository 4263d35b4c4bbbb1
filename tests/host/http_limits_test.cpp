// What keeps a fetch from hanging or leaking out in the clear: the stall limit for a server that
// accepts and never answers, and plain http only to this machine.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "host/backends/curl/curl_http.h"
#include "host/http.h"

namespace {

using host::Http;

// A socket that accepts connections (the kernel does it) but never reads or writes.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/AdData.csv"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(HttpLimits, AFetchWithoutTimeOutStillEndsWhenTheServerSaysNothing) {
  Http::Use(std::make_unique<host::CurlHttpBackend>(host::CurlHttpBackend::Limits{2, 1}));
  SilentServer server;
  auto r = Http::Get(server.Url());  // no time-out of its own
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!r->done() && std::chrono::steady_clock::now() < giveUp) {
    Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(r->done());
  EXPECT_FALSE(r->result().ok);
  EXPECT_FALSE(r->result().error.empty());
  Http::Use(nullptr);
}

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
