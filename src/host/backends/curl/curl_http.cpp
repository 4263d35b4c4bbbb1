/*
 * Carries HTTP requests over a libcurl that is opened at run time, so nothing here calls the
 * library except through a table of looked-up functions. One shared future holds the outcome of
 * the single load, and each backend takes it through Open before it creates its multi handle.
 * Start either parks a request until the load is over or turns it into a Transfer, which ties a
 * curl easy handle to its buffers and a weak reference to the request. Transfers advance only
 * inside Poll, which must be called repeatedly: it drives the sockets, finishes completed requests
 * and frees their handles.
 */
#include "host/backends/curl/curl_http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "host/log.h"
#include "host/shared_module.h"

namespace host {

// What the backend calls of libcurl, looked up when the library is loaded.
struct CurlApi {
  // decltype takes each signature from curl.h without evaluating the name, so no link-time
  // reference to libcurl arises. A new entry also needs its find call in LoadCurl.
  decltype(&curl_global_init) global_init;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_setopt) multi_setopt;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_strerror) multi_strerror;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// curl holds raw pointers to this object and its error buffer, so it must keep one address until
// its easy handle is cleaned up; transfers_ therefore stores unique_ptrs. The weak reference lets
// a caller abandon a request by dropping it.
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

constexpr const char* kCurlLibrary = "libcurl.so.4";

CURLM* Multi(void* p) {
  return static_cast<CURLM*>(p);
}

// A chunk that would pass the limit is refused whole: with a limit of 100 and 90 bytes held, 10
// more are accepted but 11 end the transfer. tooLarge lets Poll tell this from other write errors.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttpBackend::Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > kHttpMaxBodyBytes) {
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
    // The line arrives with its line ending, and the reason text may be empty: "HTTP/2 404 \r\n"
    // is kept as "HTTP/2 404".
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.remove_suffix(1);
    t->statusLine = line;
  }
  return n;
}

struct LoadedCurl {
  const CurlApi* api = nullptr;  // null when libcurl could not be loaded
  std::string error;
};

LoadedCurl LoadCurl() {
  // Static because the returned pointer is kept by every backend. Loading runs this function once,
  // so the table is filled once.
  static CurlApi api;
  std::string error;
  void* library = OpenModule(kCurlLibrary, error);
  if (!library) return {nullptr, "cannot load libcurl (" + error + ")"};
  bool found = true;
  const auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
    // One missing function keeps found false whatever the later lookups give, so a partly filled
    // table is never handed out.
    found = found && fn;
  };
  find(api.global_init, "curl_global_init");
  find(api.multi_init, "curl_multi_init");
  find(api.multi_setopt, "curl_multi_setopt");
  find(api.multi_add_handle, "curl_multi_add_handle");
  find(api.multi_remove_handle, "curl_multi_remove_handle");
  find(api.multi_perform, "curl_multi_perform");
  find(api.multi_info_read, "curl_multi_info_read");
  find(api.multi_strerror, "curl_multi_strerror");
  find(api.multi_cleanup, "curl_multi_cleanup");
  find(api.easy_init, "curl_easy_init");
  find(api.easy_setopt, "curl_easy_setopt");
  find(api.easy_getinfo, "curl_easy_getinfo");
  find(api.easy_strerror, "curl_easy_strerror");
  find(api.easy_cleanup, "curl_easy_cleanup");
  find(api.slist_append, "curl_slist_append");
  find(api.slist_free_all, "curl_slist_free_all");
  if (!found) return {nullptr, std::string(kCurlLibrary) + " lacks a function the game calls"};
  // Global setup has to precede the other curl calls; doing it before the future becomes ready
  // guarantees that for each backend.
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return {nullptr, "libcurl cannot start"};
  return {&api, {}};
}

struct LoadingState {
  std::mutex mutex;
  std::shared_future<LoadedCurl> loading;
};

LoadingState& State() {
  static LoadingState state;
  return state;
}

// One loading for the whole run: started on a thread of its own by PrepareCurlInBackground, or on
// the first backend's thread when it comes first.
std::shared_future<LoadedCurl> Loading(std::launch how) {
  LoadingState& s = State();
  std::lock_guard lock(s.mutex);
  // The first caller's launch policy holds for the run. With deferred, LoadCurl does not run here
  // under the lock but in the first wait or get on the future.
  if (!s.loading.valid()) s.loading = std::async(how, LoadCurl).share();
  return s.loading;
}

}  // namespace

void PrepareCurlInBackground() {
  Loading(std::launch::async);
}

void WaitForCurlPrepared() {
  std::shared_future<LoadedCurl> loading;
  {
    LoadingState& s = State();
    std::lock_guard lock(s.mutex);
    // Copied so that the wait happens without the mutex; otherwise a backend calling Loading would
    // block until the load ended.
    loading = s.loading;
  }
  if (loading.valid()) loading.wait();
}

CurlHttpBackend::CurlHttpBackend(HttpLimits limits) : limits_(limits) {
  Open();
}

bool CurlHttpBackend::Open() {
  if (opened_) return true;
  // Loaded now unless a loading is under way on its thread: then the frame does not wait for it.
  const std::shared_future<LoadedCurl> loading = Loading(std::launch::deferred);
  // A load running on its own thread gives timeout here. A deferred one gives deferred instead,
  // and get below then runs LoadCurl on this thread.
  if (loading.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
  const LoadedCurl& loaded = loading.get();
  // Set even when loading failed, so the error is logged once per backend and later requests fail
  // in StartTransfer instead of waiting.
  opened_ = true;
  curl_ = loaded.api;
  multi_ = curl_ ? curl_->multi_init() : nullptr;
  if (!multi_)
    Log::Error("HTTP: " + (curl_ ? std::string("cannot start libcurl") : loaded.error) +
               "; every request will fail");
  else
    curl_->multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, limits_.connectionsPerHost);
  return true;
}

CurlHttpBackend::~CurlHttpBackend() {
  // Comes before the multi_ check because requests can be waiting while no multi handle exists
  // yet.
  for (const std::weak_ptr<HttpRequest>& w : waiting_)
    if (auto r = w.lock()) Finish(*r, HttpResult{false, 0, {}, kHttpClosedError});
  if (!multi_) return;
  for (auto& t : transfers_) {
    if (auto r = t->request.lock()) Finish(*r, HttpResult{false, 0, {}, kHttpClosedError});
    curl_->multi_remove_handle(Multi(multi_), t->easy);
    curl_->easy_cleanup(t->easy);
    curl_->slist_free_all(t->headers);
  }
  transfers_.clear();
  if (multi_) curl_->multi_cleanup(Multi(multi_));
}

void CurlHttpBackend::Start(const std::shared_ptr<HttpRequest>& request) {
  if (!Open()) {
    waiting_.push_back(request);
    return;
  }
  StartTransfer(request);
}

void CurlHttpBackend::StartTransfer(const std::shared_ptr<HttpRequest>& request) {
  CURL* easy = multi_ ? curl_->easy_init() : nullptr;
  if (!easy) {
    Finish(*request, HttpResult{false, 0, {}, "cannot start the request: libcurl is not available"});
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->easy = easy;
  t->request = request;
  // Poll gets only the easy handle back from curl and finds the Transfer through this pointer.
  curl_->easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_->easy_setopt(easy, CURLOPT_URL, request->url().c_str());
  curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Plain http is for loopback only: a redirect may not lead an https fetch out to it.
  curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     IsLoopbackHttp(request->url()) ? "http,https" : "https");
  curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Compressed replies save the network; on the loopback there is none to save, and compressing
  // costs the embedded server's memory and both ends' time.
  if (!IsLoopbackHttp(request->url())) curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_->easy_setopt(easy, CURLOPT_USERAGENT, "pux");
  curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
  curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_->easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_->easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
  curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
  curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kHttpStallBytesPerSecond);
  curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits_.stallSeconds);
  // Zero or less leaves curl without a limit on total time; the connect and stall limits above
  // still apply.
  if (request->timeoutSeconds() > 0)
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request->timeoutSeconds()));
  switch (request->method()) {
    case HttpMethod::Get:
      break;
    case HttpMethod::Head:
      curl_->easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post: {
      const std::string& body = request->requestBody();
      t->headers = curl_->slist_append(t->headers, "Content-Type: application/json");
      // No "100 Continue" round trip before the body.
      t->headers = curl_->slist_append(t->headers, "Expect:");
      curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
      curl_->easy_setopt(easy, CURLOPT_POST, 1L);
      // The size must be set before COPYPOSTFIELDS, which otherwise measures the body up to its
      // first zero byte. curl copies the body, so the request may be dropped during the transfer.
      curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      curl_->easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.data());
      break;
    }
  }
  CURLMcode mc = curl_->multi_add_handle(Multi(multi_), easy);
  if (mc != CURLM_OK) {
    curl_->easy_cleanup(easy);
    curl_->slist_free_all(t->headers);
    Finish(*request,
           HttpResult{false, 0, {}, std::string("cannot start the request: ") + curl_->multi_strerror(mc)});
    return;
  }
  transfers_.push_back(std::move(t));
}

// Detaches the handle before cleaning it up, and frees the header list last because the handle
// refers to it. t is dangling afterwards.
void CurlHttpBackend::Release(Transfer* t) {
  curl_->multi_remove_handle(Multi(multi_), t->easy);
  curl_->easy_cleanup(t->easy);
  curl_->slist_free_all(t->headers);
  std::erase_if(transfers_, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
}

void CurlHttpBackend::Poll() {
  if (!waiting_.empty() && Open()) {
    // waiting_ is emptied first, so activeCount does not count a started request twice.
    for (const std::weak_ptr<HttpRequest>& w : std::exchange(waiting_, {}))
      if (auto r = w.lock()) StartTransfer(r);
  }
  // Nobody waits for these any more.
  for (size_t i = transfers_.size(); i-- > 0;)
    if (transfers_[i]->request.expired()) Release(transfers_[i].get());
  // Also keeps a backend without libcurl from reaching the calls below, since curl_ is null there
  // and no transfer was ever added.
  if (transfers_.empty()) return;

  int running = 0;
  CURLMcode mc = curl_->multi_perform(Multi(multi_), &running);
  if (mc != CURLM_OK) Log::Error(std::string("HTTP: ") + curl_->multi_strerror(mc));

  int queued = 0;
  while (CURLMsg* msg = curl_->multi_info_read(Multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    // msg belongs to curl and becomes invalid once the handle is removed, so it is read before
    // Release.
    CURLcode code = msg->data.result;
    if (auto request = t->request.lock()) {
      HttpResult result;
      curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &result.status);
      // Checked before the status, since a transfer can break after a good one: an oversized reply
      // may carry 200 and still fails, without its body.
      if (code != CURLE_OK) {
        result.ok = false;
        if (t->tooLarge)
          result.error = HttpTooLargeError();
        else
          result.error = t->error[0] ? t->error : curl_->easy_strerror(code);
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
