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

  CurlHttpBackend();
  ~CurlHttpBackend() override;  // requests still in flight complete as failures
  CurlHttpBackend(const CurlHttpBackend&) = delete;
  CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

  void Start(const std::shared_ptr<HttpRequest>& request) override;
  void Poll() override;
  size_t activeCount() const override { return transfers_.size(); }

  struct Transfer;

 private:
  void Release(Transfer* t);

  void* multi_ = nullptr;  // CURLM*; curl.h stays out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace host
