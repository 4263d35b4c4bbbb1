#pragma once
// HTTP/1.1 client for plain http to this machine (engine-internal). All the game fetches in the clear
// is the embedded services or a server beside it on 127.0.0.1: that needs no TLS and no name lookup,
// so no library either, and a run on the embedded services never loads one. Non-blocking sockets,
// advanced in Poll only: a connection in progress and a partial write or read are resumed at the next
// poll, so the frame never waits. One request per connection (the loopback makes connecting cheap).
#include <poll.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "host/http.h"

namespace host {

class LoopbackHttpBackend : public HttpBackend {
 public:
  LoopbackHttpBackend() : LoopbackHttpBackend(HttpLimits{}) {}
  explicit LoopbackHttpBackend(HttpLimits limits);
  ~LoopbackHttpBackend() override;  // requests still in flight complete as failures
  LoopbackHttpBackend(const LoopbackHttpBackend&) = delete;
  LoopbackHttpBackend& operator=(const LoopbackHttpBackend&) = delete;

  // Only plain http to 127.x, [::1] or localhost; anything else fails at once.
  void Start(const std::shared_ptr<HttpRequest>& request) override;
  void Poll() override;
  size_t activeCount() const override { return transfers_.size(); }

  // A reply's headers larger than this are refused as not HTTP.
  static constexpr size_t kMaxHeadBytes = 64u << 10;
  struct Transfer;

 private:
  using Clock = std::chrono::steady_clock;
  bool HasRoomFor(const Transfer& t) const;
  void Connect(Transfer& t, Clock::time_point now);
  void Advance(Transfer& t, short revents, Clock::time_point now);
  void Receive(Transfer& t, Clock::time_point now);
  void CheckTime(Transfer& t, Clock::time_point now);

  HttpLimits limits_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  // Kept between polls so that a poll with nothing to do allocates nothing.
  std::vector<pollfd> polled_;
  std::vector<Transfer*> polledFor_;
  std::array<char, 16384> buffer_{};
};

}  // namespace host
