/*
 * Answers HTTP requests without a network: Start only logs the call and queues a weak reference,
 * and Poll later asks the responder for each request still alive. An answer finishes the request,
 * while no answer, or no responder, keeps it queued.
 */
#include "host/backends/null/null_http.h"

namespace host {

NullHttpBackend::NullHttpBackend() {
  SetResult(HttpResult{false, 0, {}, "no network (null HTTP backend)"});
}

NullHttpBackend::~NullHttpBackend() {
  for (auto& w : pending_)
    if (auto r = w.lock()) Finish(*r, HttpResult{false, 0, {}, "cancelled: the HTTP client was closed"});
}

void NullHttpBackend::SetResult(HttpResult result) {
  // The lambda hands out a copy each time, so one result can serve any number of requests.
  responder_ = [result = std::move(result)](const HttpRequest&) { return std::optional<HttpResult>(result); };
}

void NullHttpBackend::Start(const std::shared_ptr<HttpRequest>& request) {
  calls_.push_back({request->method(), request->url(), request->requestBody(), request->timeoutSeconds()});
  pending_.push_back(request);
}

void NullHttpBackend::Poll() {
  // A responder may start new requests; they wait for the next poll.
  auto batch = std::move(pending_);
  pending_.clear();
  std::vector<std::weak_ptr<HttpRequest>> held;
  for (auto& w : batch) {
    auto request = w.lock();
    if (!request) continue;  // abandoned
    std::optional<HttpResult> answer = responder_ ? responder_(*request) : std::nullopt;
    if (!answer) {
      held.push_back(w);
      continue;
    }
    // A HEAD reply has no body, even when the canned result does.
    if (request->method() == HttpMethod::Head) answer->body.clear();
    Finish(*request, std::move(*answer));
  }
  // Held requests go ahead of those started during this poll, which keeps the starting order.
  held.insert(held.end(), pending_.begin(), pending_.end());
  pending_ = std::move(held);
}

}  // namespace host
