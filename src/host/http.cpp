/*
 * Starts HTTP requests, checks their addresses and routes them to a replaceable backend. Start
 * either finishes a refused request at once or passes it to the backend, and the frame hook then
 * calls Poll in each frame's Http phase to move the work on. Backends deliver through
 * HttpBackend::Finish, which stores the result and marks the request done. The backend, the hook
 * and the list of started POSTs share one static state, which has no lock.
 */
#include "host/http.h"

#include <cctype>
#include <vector>

#include "host/backends/curl/curl_http.h"
#include "host/backends/loopback/loopback_http.h"
#include "host/frame_hook.h"

namespace host {
namespace {

struct HttpState {
  std::unique_ptr<HttpBackend> backend;
  FrameHook poll{FramePhase::Http, [] { Http::Poll(); }};
  // Weak, so that this list does not keep a request alive after its other owners drop it.
  std::vector<std::weak_ptr<HttpRequest>> sending;  // POSTs started, for sendingCount
};

HttpState& State() {
  static HttpState state;
  return state;
}

// The real client. What the game fetches on the embedded services is all plain http to this machine,
// which needs no library: libcurl (and the TLS and other libraries it brings, megabytes) is loaded
// only when a request for anything else comes.
class DefaultHttpBackend : public HttpBackend {
 public:
  explicit DefaultHttpBackend(HttpLimits limits) : limits_(limits), loopback_(limits) {}

  void Start(const std::shared_ptr<HttpRequest>& request) override {
    // Decided per request, so loopback and other addresses can be in progress side by side; Poll
    // and activeCount therefore cover both clients.
    if (IsLoopbackHttp(request->url())) {
      loopback_.Start(request);
      return;
    }
    if (!curl_) curl_ = std::make_unique<CurlHttpBackend>(limits_);
    curl_->Start(request);
  }
  void Poll() override {
    loopback_.Poll();
    if (curl_) curl_->Poll();
  }
  size_t activeCount() const override { return loopback_.activeCount() + (curl_ ? curl_->activeCount() : 0); }

 private:
  HttpLimits limits_;
  LoopbackHttpBackend loopback_;
  std::unique_ptr<CurlHttpBackend> curl_;
};

// Gives Start the right to complete a request it refuses before any backend sees it.
struct Refusal : HttpBackend {
  using HttpBackend::Finish;
};

// The returned view points into scratch, which must outlive it and stay unchanged. Empty when the
// address has no "://".
std::string_view LowerScheme(std::string_view url, std::string& scratch) {
  size_t colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  scratch.assign(url.substr(0, colon));
  for (char& c : scratch) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scratch;
}

// The host part of scheme://[user@]host[:port]/..., lower-cased.
std::string HostOf(std::string_view url) {
  size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = url.substr(start + 3);
  // Cut at the path before looking for "@", or an "@" inside a path or query would be taken for
  // the end of the user part.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  std::string host;
  if (rest.starts_with('[')) {
    size_t close = rest.find(']');
    // The brackets stay, so "[::1]:8080" gives "[::1]", the form IsLoopbackHttp compares with.
    // Colons inside them must not be read as the start of a port.
    host = std::string(rest.substr(0, close == std::string_view::npos ? rest.size() : close + 1));
  } else {
    host = std::string(rest.substr(0, rest.find(':')));
  }
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// A negative timeout is passed on as 0. The caller gets a request object even on refusal, already
// done and carrying the reason, so one way of handling results serves both cases.
std::shared_ptr<HttpRequest> Start(HttpMethod method, std::string url, std::string body, int timeoutSeconds) {
  auto request = std::make_shared<HttpRequest>(method, std::move(url), std::move(body),
                                               timeoutSeconds > 0 ? timeoutSeconds : 0);
  if (std::string why = Http::CheckAddress(request->url()); !why.empty()) {
    Refusal::Finish(*request, HttpResult{false, 0, {}, std::move(why)});
    return request;
  }
  HttpBackend& backend = Http::Backend();
  // Repeated for each request because the frame loop may have changed since the last one. With no
  // loop, Attach does nothing and someone has to call Http::Poll directly.
  State().poll.Attach();
  if (method == HttpMethod::Post) {
    // Entries of dropped requests are cleared here as well, so the list does not pile them up when
    // nobody asks for sendingCount.
    std::erase_if(State().sending, [](const std::weak_ptr<HttpRequest>& w) { return w.expired(); });
    State().sending.push_back(request);
  }
  backend.Start(request);
  return request;
}

}  // namespace

bool IsLoopbackHttp(std::string_view url) {
  std::string scratch;
  if (LowerScheme(url, scratch) != "http") return false;
  std::string host = HostOf(url);
  // 127.x only as a numeric address: "127.example.com" is somebody else's machine.
  bool numeric = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
  return host == "localhost" || host == "[::1]" || (numeric && host.starts_with("127."));
}

std::string RedactUrl(std::string_view url) {
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "(address)";
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  return std::string(url.substr(0, scheme + 3)) + std::string(rest);
}

std::string HttpTooLargeError() {
  return "the reply is larger than " + std::to_string(kHttpMaxBodyBytes) + " bytes";
}

// An empty string means the address may be fetched; otherwise the text is the reason, which Start
// stores as the request's error.
std::string Http::CheckAddress(std::string_view url) {
  if (url.empty()) return "no address is configured for this request";
  std::string scratch;
  std::string_view scheme = LowerScheme(url, scratch);
  // Catches an address whose host part is empty, such as a port alone after the slashes.
  if (scheme == "https") return HostOf(url).empty() ? "the address has no host" : "";
  if (scheme == "http") {
    if (IsLoopbackHttp(url)) return "";
    return "plain http is only allowed to this machine; use https";
  }
  return "only http(s) addresses can be fetched";
}

void HttpBackend::Finish(HttpRequest& request, HttpResult result) {
  // The first result wins: finishing a request again changes nothing.
  if (request.done_) return;
  // A status of 400 or more is a failure even if the backend reported ok. An error text the
  // backend gave is kept; otherwise 404 becomes "HTTP error 404".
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
  // Reads the slot directly instead of calling Backend(), so polling does not create a client when
  // no request was ever started.
  if (HttpBackend* b = State().backend.get()) b->Poll();
}

size_t Http::activeCount() {
  HttpBackend* b = State().backend.get();
  return b ? b->activeCount() : 0;
}

size_t Http::sendingCount() {
  std::vector<std::weak_ptr<HttpRequest>>& sending = State().sending;
  // Prunes as it counts: what remains are POSTs that someone still holds and that are not done.
  std::erase_if(sending, [](const std::weak_ptr<HttpRequest>& w) {
    const std::shared_ptr<HttpRequest> r = w.lock();
    return !r || r->done();
  });
  return sending.size();
}

void Http::Use(std::unique_ptr<HttpBackend> backend) {
  // Emptied first, so that a Poll or activeCount reached from the old backend's destructor finds
  // no backend instead of the new one. Passing null leaves the slot empty, and the next Backend()
  // call fills it with the default.
  State().backend.reset();
  State().backend = std::move(backend);
}

void Http::PrepareInBackground(std::span<const std::string_view> addresses) {
  for (std::string_view url : addresses) {
    // Loopback addresses do not use curl, so only another kind of address is worth the
    // preparation. One is enough, hence the return after the first.
    if (url.empty() || IsLoopbackHttp(url)) continue;
    PrepareCurlInBackground();
    return;
  }
}

void Http::WaitUntilPrepared() {
  WaitForCurlPrepared();
}

void Http::UseDefault(HttpLimits limits) {
  Use(std::make_unique<DefaultHttpBackend>(limits));
}

// Creates the default client on first use. The reference is good only until the next Use or
// UseDefault, which destroys the backend behind it.
HttpBackend& Http::Backend() {
  HttpState& s = State();
  if (!s.backend) s.backend = std::make_unique<DefaultHttpBackend>(HttpLimits{});
  return *s.backend;
}

}  // namespace host
