#pragma once
// HTTP backend on libcurl's multi interface (engine-internal), for https. libcurl and the libraries
// it brings (TLS, and what it can speak besides HTTP) are a third of what the program would load at
// its start, and a run offline or on the embedded services never needs them: the library is loaded
// when the first backend is made, or beforehand on a thread of its own (PrepareCurlInBackground).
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
  CurlHttpBackend() : CurlHttpBackend(HttpLimits{}) {}
  explicit CurlHttpBackend(HttpLimits limits);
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

  HttpLimits limits_;
  bool opened_ = false;
  std::vector<std::weak_ptr<HttpRequest>> waiting_;
  const CurlApi* curl_ = nullptr;  // null when libcurl could not be loaded
  void* multi_ = nullptr;          // CURLM*; curl.h stays out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace host
