#pragma once
// HTTP backend on libcurl's multi interface (engine-internal). libcurl and the libraries it brings
// (TLS, and what it can speak besides HTTP) are a third of what the program would load at its start,
// and a run offline never needs them: the library is loaded when the first backend is made, or
// beforehand on a thread of its own (PrepareCurlInBackground).
#include <memory>
#include <vector>

#include "host/http.h"

namespace host {

struct CurlApi;

// Starts loading libcurl on a thread of its own (once a run); requests made meanwhile wait for it.
void PrepareCurlInBackground();
// Waits for a loading PrepareCurlInBackground started (none started: returns at once).
void WaitForCurlPrepared();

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

  // A request made while libcurl is still loading on its thread waits for it in the backend, and
  // starts at the first poll after it has loaded.
  void Start(const std::shared_ptr<HttpRequest>& request) override;
  void Poll() override;
  size_t activeCount() const override { return transfers_.size() + waiting_.size(); }

  struct Transfer;

 private:
  // Takes the loaded library (loading it now if nothing loads it meanwhile); false while its
  // loading goes on elsewhere.
  bool Open();
  void StartTransfer(const std::shared_ptr<HttpRequest>& request);
  void Release(Transfer* t);

  Limits limits_;
  bool opened_ = false;
  std::vector<std::weak_ptr<HttpRequest>> waiting_;
  const CurlApi* curl_ = nullptr;  // null when libcurl could not be loaded
  void* multi_ = nullptr;          // CURLM*; curl.h stays out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace host
