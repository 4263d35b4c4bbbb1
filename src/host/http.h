#pragma once
// HTTP client: requests run in the background and complete during the frame's HTTP phase, so the
// frame loop never waits for the network.
//
//   Routine Fetch(std::string url) {
//     HttpResult r = co_await Http::Get(url, 5);   // or: co_await Wait::Until([req] { return req->done(); })
//     if (!r.ok) Log::Error(r.error);
//   }
//
// A status of 400 or more is a failure (ok false, status kept). Server certificates are always
// verified, and plain http is refused unless it goes to this machine (127.0.0.1, ::1, localhost):
// such a request fails at once with the reason. Dropping the last reference to a request (also by destroying
// the routine that awaits it) abandons it: the transfer is stopped and released at the next poll.
#include <coroutine>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/routine.h"

namespace host {

enum class HttpMethod { Get, Head, Post };

struct HttpResult {
  bool ok = false;
  long status = 0;    // 0 when no reply arrived
  std::string body;   // the reply's bytes (empty for HEAD)
  std::string error;  // readable reason when !ok
};

class HttpRequest {
 public:
  HttpRequest(HttpMethod method, std::string url, std::string body, int timeoutSeconds)
      : method_(method), url_(std::move(url)), body_(std::move(body)), timeoutSeconds_(timeoutSeconds) {}
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  HttpMethod method() const { return method_; }
  const std::string& url() const { return url_; }
  const std::string& requestBody() const { return body_; }
  int timeoutSeconds() const { return timeoutSeconds_; }  // 0: the client's own limits only

  bool done() const { return done_; }
  // Meaningful once done().
  const HttpResult& result() const { return result_; }

 private:
  friend class HttpBackend;
  HttpMethod method_;
  std::string url_;
  std::string body_;
  int timeoutSeconds_;
  bool done_ = false;
  HttpResult result_;
};

// What every transport keeps to, so that no request can hang or fill memory.
// A request that sets no time-out of its own must still end: a server that never completes the
// connection gives up after connectTimeoutSeconds, and one that accepts and then sends nothing
// (fewer than kHttpStallBytesPerSecond for stallSeconds in a row) is dropped as stalled. A slow but
// moving download is never cut.
struct HttpLimits {
  long connectTimeoutSeconds = 15;
  long stallSeconds = 30;
  // Further requests to a host wait for one of its connections: a small server (the embedded one
  // keeps a thread per connection) is never asked for more than it has.
  long connectionsPerHost = 4;
};
inline constexpr long kHttpStallBytesPerSecond = 1;
// Bodies larger than this fail instead of filling memory.
inline constexpr size_t kHttpMaxBodyBytes = 64u << 20;
// What a request still in flight completes with when its client is closed.
inline constexpr const char* kHttpClosedError = "cancelled: the HTTP client was closed";
// What a reply over kHttpMaxBodyBytes fails with.
std::string HttpTooLargeError();

// The transport under Http. Engine-internal: the game's own client for plain http to this machine
// (LoopbackHttpBackend), curl for the rest, null for tests.
class HttpBackend {
 public:
  virtual ~HttpBackend() = default;
  // Keeps only a weak reference: the caller owns the request.
  virtual void Start(const std::shared_ptr<HttpRequest>& request) = 0;
  // Advances transfers and completes the finished ones; never blocks.
  virtual void Poll() = 0;
  // Transfers not yet completed (abandoned ones count until the next poll releases them).
  virtual size_t activeCount() const = 0;

 protected:
  // Completes a request; a status of 400 or more always makes it a failure.
  static void Finish(HttpRequest& request, HttpResult result);
};

class Http {
 public:
  // timeoutSeconds > 0 limits the whole transfer; 0 or less sets no limit of its own.
  static std::shared_ptr<HttpRequest> Get(std::string url, int timeoutSeconds = 0);
  static std::shared_ptr<HttpRequest> Head(std::string url, int timeoutSeconds = 0);
  // Sends body with "Content-Type: application/json".
  static std::shared_ptr<HttpRequest> PostJson(std::string url, std::string body, int timeoutSeconds = 0);

  // Empty when the address may be fetched; otherwise why not (only https, or http to loopback).
  static std::string CheckAddress(std::string_view url);

  // Called by the frame loop in FramePhase::Http; tests without a loop call it themselves.
  static void Poll();
  static size_t activeCount();
  // Of those, the reports on their way (POSTs not completed, whose owner still holds them): what a
  // run that ends waits for. A read is not: nothing will use its answer any more.
  static size_t sendingCount();

  // Installs a backend; requests of the previous one complete as failures. The default is the real
  // client: plain http to this machine on the game's own sockets (no library to load), anything else
  // on libcurl, which is loaded when the first such request comes.
  static void Use(std::unique_ptr<HttpBackend> backend);
  static void UseDefault(HttpLimits limits = {});
  static HttpBackend& Backend();
  // When one of these addresses needs libcurl (anything but plain http to this machine), loads it now
  // on a thread of its own, so that the first such request finds it ready; a run that will go online
  // calls it early with its addresses. Without it the first request loads it. Requests made while it
  // loads wait in the client, a few milliseconds.
  static void PrepareInBackground(std::span<const std::string_view> addresses);
  static void PrepareInBackground(std::initializer_list<std::string_view> addresses) {
    PrepareInBackground(std::span<const std::string_view>(addresses.begin(), addresses.size()));
  }
  // Waits until that loading is done (none started: returns at once). A run whose frames do not keep
  // to the clock (headless, as fast as it goes) calls it before its first frame, so its requests go
  // out on the frame they are made.
  static void WaitUntilPrepared();
};

// True for an http:// address whose host is 127.0.0.1 (any 127.x), [::1] or localhost.
bool IsLoopbackHttp(std::string_view url);

// Addresses may carry secrets (a user, a token in the query), so messages and logs show only
// scheme://host[:port]; "(address)" for what is not an address.
std::string RedactUrl(std::string_view url);

// co_await on a request suspends the routine until it is done and yields its result.
struct HttpAwaiter {
  std::shared_ptr<HttpRequest> request;
  bool await_ready() const { return !request || request->done(); }
  void await_suspend(Routine::Handle h) {
    Wait::Until([r = request] { return r->done(); }).await_suspend(h);
  }
  HttpResult await_resume() const {
    if (!request) return HttpResult{false, 0, {}, "no request"};
    return request->result();
  }
};

inline HttpAwaiter operator co_await(std::shared_ptr<HttpRequest> request) {
  return {std::move(request)};
}

}  // namespace host
