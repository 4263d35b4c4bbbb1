#pragma once
// What the HTTP client tests share: the real clients they run against, a poll loop like the frame's,
// and a server on a raw socket that answers exactly what a test writes, however slowly or badly.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/backends/curl/curl_http.h"
#include "host/http.h"

namespace http_test {

// The real clients: libcurl on its own, and the game's default (its own client for this machine,
// libcurl for the rest).
struct Client {
  const char* name;
  void (*use)(host::HttpLimits limits);
};
inline const Client kClients[] = {
    {"Curl", [](host::HttpLimits l) { host::Http::Use(std::make_unique<host::CurlHttpBackend>(l)); }},
    {"Default", [](host::HttpLimits l) { host::Http::UseDefault(l); }},
};
inline void PrintTo(const Client& c, std::ostream* os) {
  *os << c.name;
}
inline std::string ClientName(const ::testing::TestParamInfo<Client>& info) {
  return info.param.name;
}

// Polls like the frame loop would, with a generous guard so a broken build cannot hang the suite.
template <class Pred>
bool PollUntil(Pred done, std::chrono::milliseconds giveUpAfter = std::chrono::seconds(20)) {
  auto giveUp = std::chrono::steady_clock::now() + giveUpAfter;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    host::Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline host::HttpResult Finish(const std::shared_ptr<host::HttpRequest>& r) {
  EXPECT_TRUE(PollUntil([&] { return r->done(); })) << r->url();
  return r->result();
}

// Writes all of it (false once the client has gone).
inline bool WriteAll(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = send(fd, s.data(), s.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    s.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// One byte at a time, each its own packet, so the client sees every split there can be.
inline void Trickle(int fd, std::string_view s) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  for (char c : s) {
    if (!WriteAll(fd, std::string_view(&c, 1))) return;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

// A socket listening on a free port of 127.0.0.1 (or ::1, -1 when this machine has no IPv6), with
// room for `backlog` connections the kernel completes before anyone accepts them.
inline int LoopbackListener(int& port, int family = AF_INET, int backlog = 16) {
  int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_storage storage{};
  socklen_t len = 0;
  if (family == AF_INET6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    a->sin6_addr = in6addr_loopback;
    len = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    len = sizeof *a;
  }
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&storage), len) != 0 || listen(fd, backlog) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &len);
  port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                  : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  return fd;
}

// An HTTP server on 127.0.0.1 that reads each request (head and Content-Length body) and hands the
// connection to the test's handler, which writes what it likes; the connection closes when it returns.
// A handler may wait for its turn (Let gives turns); the destructor ends every wait.
class RawServer {
 public:
  using Handler = std::function<void(RawServer& server, int fd, const std::string& request)>;

  // On ::1 instead when family is AF_INET6: valid() is false when this machine has no IPv6.
  explicit RawServer(Handler handler, int family = AF_INET) : handler_(std::move(handler)) {
    listen_ = LoopbackListener(port_, family);
    if (listen_ >= 0) acceptor_ = std::thread([this] { Accept(); });
  }
  ~RawServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    turns_.notify_all();
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : connections_) t.join();
    if (listen_ >= 0) close(listen_);
  }
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  bool valid() const { return listen_ >= 0; }
  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  size_t requestCount() {
    std::lock_guard lock(mutex_);
    return requests_.size();
  }
  void Let(int turns) {
    {
      std::lock_guard lock(mutex_);
      turns_left_ += turns;
    }
    turns_.notify_all();
  }
  // For handlers: false when the server is closing instead.
  bool WaitForTurn() {
    std::unique_lock lock(mutex_);
    turns_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_ || turns_left_ > 0; });
    if (stopping_ || turns_left_ == 0) return false;
    --turns_left_;
    return true;
  }
  bool stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

 private:
  void Accept() {
    while (!stopping()) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    size_t need = std::string::npos;  // the whole request's size once its head is in
    while (request.size() < need) {
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
      size_t end = request.find("\r\n\r\n");
      if (need == std::string::npos && end != std::string::npos) {
        need = end + 4;
        std::string lower = request.substr(0, end);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
          need += std::stoul(lower.substr(at + 17));
      }
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    handler_(*this, fd, request);
    close(fd);
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // only the acceptor adds, only the destructor joins
  std::mutex mutex_;
  std::condition_variable turns_;
  bool stopping_ = false;
  int turns_left_ = 0;
  std::vector<std::string> requests_;
};

}  // namespace http_test
