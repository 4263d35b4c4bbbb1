#pragma once
// HTTP backend on libcurl's multi interface (engine-internal).
#include <memory>
#include <vector>

#include "host/http.h"

namespace host {

class CurlHttpBackend : public HttpBackend {
 public:
  // Bodies larger than this fail instead of filling memory.
  static constexpr size_t kMaxBodyBytes = 64u << 20;
  // A request that sets no time-out of its own must still end: a server that never completes the
  // connection gives up after Limits::connectTimeoutSeconds, and one that accepts and then sends nothing
  // (fewer than kStallBytesPerSecond for Limits::stallSeconds in a row) is dropped as stalled. A slow but
  // moving download is never cut.
  struct Limits {
    long connectTimeoutSeconds = 15;
    long stallSeconds = 30;
    // Further requests to a host wait for one of its connections: a small server (the embedded one
    // keeps a thread per kept-alive connection) is never asked for more than it has.
    long connectionsPerHost = 4;
  };
  static constexpr long kStallBytesPerSecond = 1;

  CurlHttpBackend() : CurlHttpBackend(Limits{}) {}
  explicit CurlHttpBackend(Limits limits);
  ~CurlHttpBackend() override;  // requests still in flight complete as failures
  CurlHttpBackend(const CurlHttpBackend&) = delete;
  CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

  void Start(const std::shared_ptr<HttpRequest>& request) override;
  void Poll() override;
  size_t activeCount() const override { return transfers_.size(); }

  struct Transfer;

 private:
  void Release(Transfer* t);

  Limits limits_;
  void* multi_ = nullptr;  // CURLM*; curl.h stays out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace host
