#include "host/http.h"

#include "host/backends/curl/curl_http.h"
#include "host/frame_hook.h"

namespace host {
namespace {

struct HttpState {
  std::unique_ptr<HttpBackend> backend;
  FrameHook poll{FramePhase::Http, [] { Http::Poll(); }};
};

HttpState& State() {
  static HttpState state;
  return state;
}

std::shared_ptr<HttpRequest> Start(HttpMethod method, std::string url, std::string body, int timeoutSeconds) {
  auto request = std::make_shared<HttpRequest>(method, std::move(url), std::move(body),
                                               timeoutSeconds > 0 ? timeoutSeconds : 0);
  HttpBackend& backend = Http::Backend();
  State().poll.Attach();
  backend.Start(request);
  return request;
}

}  // namespace

void HttpBackend::Finish(HttpRequest& request, HttpResult result) {
  if (request.done_) return;
  if (result.status >= 400) {
    result.ok = false;
    if (result.error.empty()) result.error = "HTTP error " + std::to_string(result.status);
  }
  if (!result.ok && result.error.empty()) result.error = "request failed";
  request.result_ = std::move(result);
  request.done_ = true;
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, int timeoutSeconds) {
  return Start(HttpMethod::Get, std::move(url), {}, timeoutSeconds);
}

std::shared_ptr<HttpRequest> Http::Head(std::string url, int timeoutSeconds) {
  return Start(HttpMethod::Head, std::move(url), {}, timeoutSeconds);
}

std::shared_ptr<HttpRequest> Http::PostJson(std::string url, std::string body, int timeoutSeconds) {
  return Start(HttpMethod::Post, std::move(url), std::move(body), timeoutSeconds);
}

void Http::Poll() {
  if (HttpBackend* b = State().backend.get()) b->Poll();
}

size_t Http::activeCount() {
  HttpBackend* b = State().backend.get();
  return b ? b->activeCount() : 0;
}

void Http::Use(std::unique_ptr<HttpBackend> backend) {
  State().backend.reset();
  State().backend = std::move(backend);
}

void Http::UseCurl() {
  Use(std::make_unique<CurlHttpBackend>());
}

HttpBackend& Http::Backend() {
  HttpState& s = State();
  if (!s.backend) s.backend = std::make_unique<CurlHttpBackend>();
  return *s.backend;
}

}  // namespace host
