#pragma once
// HTTP backend without a network, for tests. Each request is answered at the next poll, as a real
// transfer would be: by default with a failure, or with a canned result, or by a responder that
// may also hold a request back (return nullopt) to keep it in flight.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/http.h"

namespace host {

struct HttpCall {
  HttpMethod method;
  std::string url;
  std::string body;
  int timeoutSeconds;
};

class NullHttpBackend : public HttpBackend {
 public:
  using Responder = std::function<std::optional<HttpResult>(const HttpRequest&)>;

  NullHttpBackend();
  ~NullHttpBackend() override;  // requests still held complete as failures

  // Every request gets this result (a status of 400 or more still makes it a failure).
  void SetResult(HttpResult result);
  void SetResponder(Responder responder) { responder_ = std::move(responder); }

  void Start(const std::shared_ptr<HttpRequest>& request) override;
  void Poll() override;
  size_t activeCount() const override { return pending_.size(); }

  // Every request started, in order.
  const std::vector<HttpCall>& calls() const { return calls_; }

 private:
  Responder responder_;
  std::vector<std::weak_ptr<HttpRequest>> pending_;
  std::vector<HttpCall> calls_;
};

}  // namespace host
