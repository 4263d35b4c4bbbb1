#include "host/backends/curl/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "host/log.h"

namespace host {

struct CurlHttpBackend::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::weak_ptr<HttpRequest> request;
  std::string body;
  std::string statusLine;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* p) {
  return static_cast<CURLM*>(p);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttpBackend::Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > CurlHttpBackend::kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

// Keeps the last status line (redirects bring several) for a readable error text.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttpBackend::Transfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.remove_suffix(1);
    t->statusLine = line;
  }
  return n;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpBackend::CurlHttpBackend(Limits limits) : limits_(limits) {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_)
    Log::Error("HTTP: cannot start libcurl; every request will fail");
  else
    curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, limits_.connectionsPerHost);
}

CurlHttpBackend::~CurlHttpBackend() {
  for (auto& t : transfers_) {
    if (auto r = t->request.lock())
      Finish(*r, HttpResult{false, 0, {}, "cancelled: the HTTP client was closed"});
    curl_multi_remove_handle(Multi(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
  }
  transfers_.clear();
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

void CurlHttpBackend::Start(const std::shared_ptr<HttpRequest>& request) {
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    Finish(*request, HttpResult{false, 0, {}, "cannot start the request: libcurl is not available"});
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->easy = easy;
  t->request = request;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Plain http is for loopback only: a redirect may not lead an https fetch out to it.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                   IsLoopbackHttp(request->url()) ? "http,https" : "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Compressed replies save the network; on the loopback there is none to save, and compressing
  // costs the embedded server's memory and both ends' time.
  if (!IsLoopbackHttp(request->url())) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "pux");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits_.stallSeconds);
  if (request->timeoutSeconds() > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request->timeoutSeconds()));
  switch (request->method()) {
    case HttpMethod::Get:
      break;
    case HttpMethod::Head:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post: {
      const std::string& body = request->requestBody();
      t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
      // No "100 Continue" round trip before the body.
      t->headers = curl_slist_append(t->headers, "Expect:");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.data());
      break;
    }
  }
  CURLMcode mc = curl_multi_add_handle(Multi(multi_), easy);
  if (mc != CURLM_OK) {
    curl_easy_cleanup(easy);
    curl_slist_free_all(t->headers);
    Finish(*request,
           HttpResult{false, 0, {}, std::string("cannot start the request: ") + curl_multi_strerror(mc)});
    return;
  }
  transfers_.push_back(std::move(t));
}

void CurlHttpBackend::Release(Transfer* t) {
  curl_multi_remove_handle(Multi(multi_), t->easy);
  curl_easy_cleanup(t->easy);
  curl_slist_free_all(t->headers);
  std::erase_if(transfers_, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
}

void CurlHttpBackend::Poll() {
  // Nobody waits for these any more.
  for (size_t i = transfers_.size(); i-- > 0;)
    if (transfers_[i]->request.expired()) Release(transfers_[i].get());
  if (transfers_.empty()) return;

  int running = 0;
  CURLMcode mc = curl_multi_perform(Multi(multi_), &running);
  if (mc != CURLM_OK) Log::Error(std::string("HTTP: ") + curl_multi_strerror(mc));

  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    CURLcode code = msg->data.result;
    if (auto request = t->request.lock()) {
      HttpResult result;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &result.status);
      if (code != CURLE_OK) {
        result.ok = false;
        if (t->tooLarge)
          result.error = "the reply is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        else
          result.error = t->error[0] ? t->error : curl_easy_strerror(code);
      } else if (result.status >= 400) {
        result.ok = false;
        result.error = t->statusLine.empty() ? "HTTP error " + std::to_string(result.status) : t->statusLine;
        result.body = std::move(t->body);
      } else {
        result.ok = true;
        result.body = std::move(t->body);
      }
      Finish(*request, std::move(result));
    }
    Release(t);
  }
}

}  // namespace host
