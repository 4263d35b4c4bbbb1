/*
 * Runs plain http requests to this machine over non-blocking sockets, a step at a time from Poll,
 * without waiting for a connection or a reply. Start checks the address and queues a transfer;
 * Poll connects it, sends the request, feeds what arrives through the head and body parsers and
 * erases it once it is done. The transfer's phase decides which step may act on it, and a redirect
 * puts it back in the queue with a new address. A transfer whose request no longer exists is
 * dropped without a result, and the destructor finishes those still left with kHttpClosedError.
 */
#include "host/backends/loopback/loopback_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace host {

namespace {

// Five redirects are followed; the sixth fails the request.
constexpr int kMaxRedirects = 5;
// A large reply is read over several polls rather than in one long frame.
constexpr size_t kMaxReadPerPoll = 1u << 20;

// tolower is undefined for negative values, so each byte goes through unsigned char first.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Line ends are cut only at the back. A bare "\r\n" becomes empty, which is how the parsers
// recognise a blank line.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Room for either address family; length is the size of the one stored, as connect wants it.
struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// Where a request goes, read from its address. Only what IsLoopbackHttp lets through is understood:
// the host is a numeric address or localhost, so nothing is ever looked up.
struct Target {
  std::string host;       // as written (lower case), for Host: and messages
  std::string authority;  // host[:port] as the Host header wants it
  std::string path;       // path and query, at least "/"
  int port = 80;
  Address addresses[2];
  int addressCount = 0;
};

// Fills the next free slot but counts it only when the text parses. The port must be set in t
// beforehand, since it is copied into the address here.
bool AddV4(Target& t, const std::string& numeric) {
  auto* a = reinterpret_cast<sockaddr_in*>(&t.addresses[t.addressCount].storage);
  a->sin_family = AF_INET;
  a->sin_port = htons(static_cast<uint16_t>(t.port));
  // inet_aton, not inet_pton: "127.1" is an address too.
  if (inet_aton(numeric.c_str(), &a->sin_addr) == 0) return false;
  t.addresses[t.addressCount++].length = sizeof(sockaddr_in);
  return true;
}

bool AddV6(Target& t, const std::string& numeric) {
  auto* a = reinterpret_cast<sockaddr_in6*>(&t.addresses[t.addressCount].storage);
  a->sin6_family = AF_INET6;
  a->sin6_port = htons(static_cast<uint16_t>(t.port));
  if (inet_pton(AF_INET6, numeric.c_str(), &a->sin6_addr) != 1) return false;
  t.addresses[t.addressCount++].length = sizeof(sockaddr_in6);
  return true;
}

bool ParseTarget(std::string_view url, Target& t, std::string& error) {
  if (!IsLoopbackHttp(url)) {
    error = "this client only fetches plain http from this machine, not " + RedactUrl(url);
    return false;
  }
  std::string_view rest = url.substr(url.find("://") + 3);
  rest = rest.substr(0, rest.find('#'));
  size_t pathStart = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority, port;
  // An IPv6 host has colons of its own, so the port is what follows the bracket: "[::1]:8080"
  // gives "[::1]" and ":8080".
  if (authority.starts_with('[')) {
    size_t close = authority.find(']');
    host = authority.substr(0, close + 1);
    port = authority.substr(close + 1);
  } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon);
  }
  if (!port.empty()) {
    // ":" alone means the default port, as it does for curl.
    port.remove_prefix(1);
    // Five digits at most keep std::stoi in range; 70000 passes this test and is refused by the
    // next.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
      error = "the address has a bad port";
      return false;
    }
    if (!port.empty()) t.port = std::stoi(std::string(port));
    if (t.port < 1 || t.port > 65535) {
      error = "the address has a bad port";
      return false;
    }
  }
  t.host = Lower(host);
  t.authority = Lower(authority);
  t.path = path.empty() ? "/" : path.starts_with('?') ? "/" + std::string(path) : std::string(path);
  t.addressCount = 0;
  bool ok;
  // A server may listen on only one of the two loopback addresses, so both are kept, IPv4 to be
  // tried first.
  if (t.host == "localhost") {
    ok = AddV4(t, "127.0.0.1") && AddV6(t, "::1");
  } else if (t.host.starts_with('[')) {
    // Strips the brackets: "[::1]" has 5 characters, and substr(1, 3) leaves "::1".
    ok = AddV6(t, t.host.substr(1, t.host.size() - 2));
  } else {
    ok = AddV4(t, t.host);
  }
  if (!ok) error = "cannot read the address " + t.host;
  return ok;
}

// An address a redirect gives (absolute, from the host, or relative to the page) made whole.
std::string Resolve(const std::string& base, std::string_view location) {
  location = location.substr(0, location.find('#'));
  size_t schemeEnd = location.find(':');
  // A colon before any / or ? ends a scheme, so the location is already whole. In "/a?t=1:2" the
  // colon comes later and belongs to the query.
  if (schemeEnd != std::string_view::npos && location.find_first_of("/?") > schemeEnd)
    return std::string(location);
  size_t authorityStart = base.find("://") + 3;
  // Takes only the scheme from the base: authorityStart - 2 keeps "http:".
  if (location.starts_with("//")) return base.substr(0, authorityStart - 2) + std::string(location);
  // min turns "not found" into the end of the base, for an address without a path.
  size_t pathStart = std::min(base.find_first_of("/?#", authorityStart), base.size());
  if (location.starts_with('/')) return base.substr(0, pathStart) + std::string(location);
  std::string_view basePath = std::string_view(base).substr(pathStart);
  basePath = basePath.substr(0, basePath.find_first_of("?#"));
  size_t slash = basePath.rfind('/');
  // Everything after the last slash of the base path is replaced: "/a/b?x=1" and "c" give "/a/c".
  std::string dir = slash == std::string_view::npos ? "/" : std::string(basePath.substr(0, slash + 1));
  return base.substr(0, pathStart) + dir + std::string(location);
}

const char* MethodName(HttpMethod m) {
  switch (m) {
    case HttpMethod::Head:
      return "HEAD";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Get:
      break;
  }
  return "GET";
}

constexpr const char* kNotHttp = "the server's reply is not HTTP";

}  // namespace

// One request on its way from the queue to its result. It is reused across redirects, so fields
// that describe a single reply are reset in Restart, and those that span the chain are not.
struct LoopbackHttpBackend::Transfer {
  // Waiting and Done hold no socket. Head may lead back to Waiting through a redirect, and
  // Complete leads to Done from any phase.
  enum class Phase { Waiting, Connecting, Sending, Head, Body, Done };
  // What ends the body: a byte count, the chunk sizes, or the server closing the connection.
  enum class Body { Length, Chunked, ToClose };
  enum class Chunk { Size, Data, DataEnd, Trailer };

  // Weak, so that the transfer does not keep alive a request that nobody holds any more.
  std::weak_ptr<HttpRequest> request;
  HttpMethod method = HttpMethod::Get;
  std::string url;  // where it goes now, after any redirects
  std::string sendBody;
  int redirects = 0;
  Target target;
  // 0 makes Connect parse url and build the request anew; a higher index reuses both for the next
  // address.
  int addressIndex = 0;
  int fd = -1;
  Phase phase = Phase::Waiting;
  std::string out;
  size_t sent = 0;
  std::string head;
  // Where the line now arriving starts in head, so a line end split over two reads is still
  // recognised.
  size_t headScanned = 0;
  bool anyReply = false;
  long status = 0;
  std::string statusLine;
  Body body = Body::ToClose;
  // Bytes still due from the announced body or from the current chunk.
  uint64_t remaining = 0;
  Chunk chunk = Chunk::Size;
  std::string line;  // a chunk's size line or a trailer line, as it arrives
  std::string reply;
  Clock::time_point started, connectStarted, lastProgress;

  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  // The socket is closed and the phase set before Finish, so the transfer is already over when the
  // result is delivered.
  void Complete(HttpResult result) {
    Close();
    phase = Phase::Done;
    if (auto r = request.lock()) Finish(*r, std::move(result));
  }
  // status is 0 until a status line has been read; a reply that breaks off later is reported with
  // the status it announced.
  void Fail(std::string error) { Complete(HttpResult{false, status, {}, std::move(error)}); }
  std::string CannotConnect(const std::string& why) const {
    return "could not connect to " + target.host + " port " + std::to_string(target.port) + ": " + why;
  }

  // From 400 on the result is a failure, yet it still carries the body; the error is the status
  // line, such as "HTTP/1.1 404 Not Found".
  void Succeed() {
    HttpResult result{status < 400, status, std::move(reply), {}};
    if (status >= 400) result.error = statusLine;
    Complete(std::move(result));
  }

  // Back to the queue for the address a redirect gave.
  void Restart(std::string next) {
    // started and redirects are left alone, so the request's timeout and the redirect limit cover
    // the whole chain.
    Close();
    url = std::move(next);
    addressIndex = 0;
    head.clear();
    headScanned = 0;
    anyReply = false;
    status = 0;
    statusLine.clear();
    reply.clear();
    phase = Phase::Waiting;
  }

  // The reply's bytes as they come; may complete the transfer or send it on to a redirect.
  void Feed(const char* data, size_t n) {
    // One read may hold the head and some of the body, so each parser returns how much it used.
    // The loop ends at Done or Waiting, which drops the rest of a finished or redirected reply.
    while (n > 0 && phase != Phase::Done && phase != Phase::Waiting) {
      size_t used = phase == Phase::Head ? FeedHead(data, n) : FeedBody(data, n);
      data += used;
      n -= used;
    }
  }

  size_t FeedHead(const char* data, size_t n) {
    anyReply = true;
    // Only what belongs to the head is taken: the rest is the body (or another head after a 1xx).
    size_t taken = 0;
    size_t end = std::string::npos;
    while (taken < n) {
      head.push_back(data[taken++]);
      if (head.back() == '\n') {
        std::string_view last(head.data() + headScanned, head.size() - headScanned);
        headScanned = head.size();
        if (last == "\n" || last == "\r\n") {
          end = head.size();
          break;
        }
      }
      // Anything that is not HTTP is refused at the fifth byte rather than at the size limit.
      if (head.size() == 5 && head != "HTTP/") {
        Fail(kNotHttp);
        return taken;
      }
      if (head.size() > kMaxHeadBytes) {
        Fail("the server's reply headers are larger than " + std::to_string(kMaxHeadBytes) + " bytes");
        return taken;
      }
    }
    if (end != std::string::npos) ReadHead();
    return taken;
  }

  void ReadHead() {
    std::string_view text(head);
    size_t eol = text.find('\n');
    std::string_view first = Trim(text.substr(0, eol));
    // HTTP/d.d SSS[ reason]
    if (first.size() < 12 || !first.starts_with("HTTP/") ||
        !std::isdigit(static_cast<unsigned char>(first[5])) || first[6] != '.' ||
        !std::isdigit(static_cast<unsigned char>(first[7])) || first[8] != ' ' ||
        !std::all_of(first.begin() + 9, first.begin() + 12,
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        (first.size() > 12 && first[12] != ' ')) {
      Fail(kNotHttp);
      return;
    }
    status = std::stol(std::string(first.substr(9, 3)));
    statusLine = first;
    std::string_view location;
    bool chunked = false, hasLength = false;
    uint64_t length = 0;
    for (size_t at = eol + 1; at < text.size();) {
      size_t next = text.find('\n', at);
      if (next == std::string_view::npos) break;
      std::string_view raw = text.substr(at, next - at);
      at = next + 1;
      std::string_view header = Trim(raw);
      if (header.empty()) break;
      // A missing name or a blank inside it is refused, as in "Content-Length : 5".
      size_t colon = header.find(':');
      if (colon == 0 || colon == std::string_view::npos ||
          header.substr(0, colon).find_first_of(" \t") != std::string_view::npos) {
        Fail(kNotHttp);
        return;
      }
      std::string_view name = header.substr(0, colon), value = Trim(header.substr(colon + 1));
      if (EqualsNoCase(name, "content-length")) {
        // 18 digits fit into 64 bits, so stoull cannot overflow. A repeated header is accepted
        // only with the same value, since otherwise the end of the body would be unclear.
        if (value.empty() || value.size() > 18 ||
            value.find_first_not_of("0123456789") != std::string_view::npos) {
          Fail(kNotHttp);
          return;
        }
        uint64_t v = std::stoull(std::string(value));
        if (hasLength && v != length) {
          Fail(kNotHttp);
          return;
        }
        hasLength = true;
        length = v;
      } else if (EqualsNoCase(name, "transfer-encoding")) {
        std::string codings = Lower(value);
        // Chunks mark the end only when chunked is the last coding, as in "gzip, chunked".
        chunked = codings.ends_with("chunked");
      } else if (EqualsNoCase(name, "location")) {
        location = value;
      }
    }

    // The phase stays Head after an interim reply such as 100, so the bytes that follow are read
    // as a new head.
    if (status >= 100 && status < 200) {
      if (status == 101) {
        Fail("the server switched to another protocol");
        return;
      }
      // An interim reply: the real one follows.
      head.clear();
      headScanned = 0;
      status = 0;
      statusLine.clear();
      return;
    }
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // A redirect without a location has nowhere to lead and is handled as an ordinary reply.
    if (redirect && !location.empty()) {
      FollowRedirect(location);
      return;
    }
    // No body follows here, even if a reply to HEAD announces a length. An announced length of 0
    // must finish here as well, because FeedBody runs only when bytes arrive.
    if (method == HttpMethod::Head || status == 204 || status == 304 ||
        (hasLength && length == 0 && !chunked)) {
      Succeed();
      return;
    }
    phase = Phase::Body;
    // Chunked takes precedence when a length is given too.
    if (chunked) {
      body = Body::Chunked;
      chunk = Chunk::Size;
      line.clear();
    } else if (hasLength) {
      if (length > kHttpMaxBodyBytes) {
        Fail(HttpTooLargeError());
        return;
      }
      body = Body::Length;
      remaining = length;
      reply.reserve(static_cast<size_t>(std::min<uint64_t>(length, 1u << 20)));  // a promise, not yet bytes
    } else {
      body = Body::ToClose;
    }
  }

  void FollowRedirect(std::string_view location) {
    // location points into head, which Restart clears, so the new address is built as a string of
    // its own first.
    std::string next = Resolve(url, location);
    if (!IsLoopbackHttp(next)) {
      Fail("the server redirected to " + RedactUrl(next) +
           ", which is not plain http on this machine: such a redirect is not followed");
      return;
    }
    if (redirects >= kMaxRedirects) {
      Fail("stopped after " + std::to_string(kMaxRedirects) + " redirects");
      return;
    }
    ++redirects;
    // What browsers and curl do: 303 always asks again with GET, 301 and 302 do after a POST.
    if (method == HttpMethod::Post && (status == 301 || status == 302 || status == 303)) {
      method = HttpMethod::Get;
      sendBody.clear();
    } else if (status == 303 && method != HttpMethod::Head) {
      method = HttpMethod::Get;
    }
    // After 307 or 308 the method and sendBody are unchanged, so a POST is sent again in full.
    Restart(std::move(next));
  }

  // Caps the stored reply for each kind of body; exactly kHttpMaxBodyBytes still fits. On false
  // the transfer is already done and the callers return without touching their counters.
  bool Keep(const char* data, size_t n) {
    if (reply.size() + n > kHttpMaxBodyBytes) {
      Fail(HttpTooLargeError());
      return false;
    }
    reply.append(data, n);
    return true;
  }

  size_t FeedBody(const char* data, size_t n) {
    switch (body) {
      case Body::ToClose:
        Keep(data, n);
        return n;
      case Body::Length: {
        // With 100 bytes due and 130 received, 100 are kept and the transfer succeeds.
        size_t take = static_cast<size_t>(std::min<uint64_t>(remaining, n));
        if (!Keep(data, take)) return n;
        remaining -= take;
        if (remaining == 0) Succeed();
        return n;  // anything after the announced length is not ours
      }
      case Body::Chunked:
        return FeedChunked(data, n);
    }
    return n;
  }

  // Uses part of a chunk or at most one line per call. "5\r\nhello\r\n0\r\n\r\n" reads size 5,
  // keeps hello, checks the line end after it, reads size 0 and succeeds at the blank line.
  size_t FeedChunked(const char* data, size_t n) {
    if (chunk == Chunk::Data) {
      size_t take = static_cast<size_t>(std::min<uint64_t>(remaining, n));
      if (!Keep(data, take)) return n;
      remaining -= take;
      if (remaining == 0) chunk = Chunk::DataEnd;
      return take;
    }
    // The other states read lines: a size, the end of a chunk's data, a trailer.
    size_t taken = 0;
    while (taken < n) {
      char c = data[taken++];
      line.push_back(c);
      if (line.size() > 4096) {
        Fail(kNotHttp);
        return taken;
      }
      if (c == '\n') break;
    }
    // The line is incomplete; what came so far stays in line for the next read.
    if (line.back() != '\n') return taken;
    std::string_view text = Trim(line);
    switch (chunk) {
      case Chunk::Size: {
        // Extensions after a semicolon are ignored: "1a;x=1" means 26 bytes.
        text = Trim(text.substr(0, text.find(';')));
        // 15 hex digits are at most 60 bits, so neither stoull nor the sum with reply.size()
        // overflows.
        if (text.empty() || text.size() > 15 ||
            text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
          Fail(kNotHttp);
          return taken;
        }
        remaining = std::stoull(std::string(text), nullptr, 16);
        if (reply.size() + remaining > kHttpMaxBodyBytes) {
          Fail(HttpTooLargeError());
          return taken;
        }
        chunk = remaining == 0 ? Chunk::Trailer : Chunk::Data;
        break;
      }
      case Chunk::DataEnd:
        if (!text.empty()) {
          Fail(kNotHttp);
          return taken;
        }
        chunk = Chunk::Size;
        break;
      case Chunk::Trailer:
        // Trailer lines are read and dropped until the blank one that ends the reply.
        if (text.empty()) {
          Succeed();
          return taken;
        }
        break;
      case Chunk::Data:
        break;
    }
    line.clear();
    return taken;
  }

  // The server closed its end.
  void Closed() {
    // Closing is a proper end only for a body without length or chunks; elsewhere the message says
    // how far the reply had come.
    if (phase == Phase::Body && body == Body::ToClose) {
      Succeed();
    } else if (phase == Phase::Body) {
      Fail("the server closed the connection before the end of its reply");
    } else if (!anyReply) {
      Fail("the server closed the connection without replying");
    } else {
      Fail("the server closed the connection inside its reply's headers");
    }
  }
};

LoopbackHttpBackend::LoopbackHttpBackend(HttpLimits limits) : limits_(limits) {}

LoopbackHttpBackend::~LoopbackHttpBackend() {
  for (auto& t : transfers_) t->Complete(HttpResult{false, 0, {}, kHttpClosedError});
}

// Only checks and queues; the connection is made in a later Poll. A bad address is reported at
// once, and the parsed target is what HasRoomFor compares.
void LoopbackHttpBackend::Start(const std::shared_ptr<HttpRequest>& request) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->method = request->method();
  t->url = request->url();
  if (t->method == HttpMethod::Post) t->sendBody = request->requestBody();
  std::string error;
  if (!ParseTarget(t->url, t->target, error)) {
    Finish(*request, HttpResult{false, 0, {}, std::move(error)});
    return;
  }
  t->started = Clock::now();
  transfers_.push_back(std::move(t));
}

// Counts the other transfers to the same host and port that hold a connection. With a limit of 2
// and three waiting, the third finds 2 open and stays queued. max keeps a limit of 0 from blocking
// the queue for good.
bool LoopbackHttpBackend::HasRoomFor(const Transfer& t) const {
  long open = 0;
  for (const auto& other : transfers_)
    if (other.get() != &t && other->phase != Transfer::Phase::Waiting &&
        other->phase != Transfer::Phase::Done && other->target.host == t.target.host &&
        other->target.port == t.target.port)
      ++open;
  return open < std::max(1L, limits_.connectionsPerHost);
}

// Tries the addresses from addressIndex on until one connects or is under way, and fails the
// transfer with the last error when none is left.
void LoopbackHttpBackend::Connect(Transfer& t, Clock::time_point now) {
  if (t.addressIndex == 0) {
    std::string error;
    if (!ParseTarget(t.url, t.target, error)) {
      t.Fail(std::move(error));
      return;
    }
    t.out.clear();
    t.out.append(MethodName(t.method)).append(" ").append(t.target.path).append(" HTTP/1.1\r\n");
    t.out.append("Host: ").append(t.target.authority).append("\r\n");
    t.out.append("User-Agent: pux\r\nAccept: */*\r\nConnection: close\r\n");
    if (t.method == HttpMethod::Post) {
      t.out.append("Content-Type: application/json\r\nContent-Length: ")
          .append(std::to_string(t.sendBody.size()))
          .append("\r\n");
    }
    t.out.append("\r\n");
    if (t.method == HttpMethod::Post) t.out.append(t.sendBody);
  }
  // Another address gets the request from its first byte.
  t.sent = 0;
  int lastError = 0;
  while (t.addressIndex < t.target.addressCount) {
    const Address& a = t.target.addresses[t.addressIndex];
    t.fd = socket(a.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (t.fd < 0) {
      lastError = errno;
      ++t.addressIndex;
      continue;
    }
    int one = 1;
    setsockopt(t.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Set for each address, so a second one has the full connect time to itself.
    t.connectStarted = t.lastProgress = now;
    if (connect(t.fd, reinterpret_cast<const sockaddr*>(&a.storage), a.length) == 0) {
      t.phase = Transfer::Phase::Sending;
      return;
    }
    if (errno == EINPROGRESS) {
      t.phase = Transfer::Phase::Connecting;
      return;
    }
    lastError = errno;
    t.Close();
    ++t.addressIndex;
  }
  t.Fail(t.CannotConnect(std::strerror(lastError)));
}

void LoopbackHttpBackend::Advance(Transfer& t, short revents, Clock::time_point now) {
  using Phase = Transfer::Phase;
  if (t.phase == Phase::Connecting) {
    // No event means that the connection is still being made; CheckTime watches how long that
    // takes.
    if (revents == 0) return;
    int error = 0;
    socklen_t len = sizeof error;
    // A non-blocking connect leaves its outcome in SO_ERROR: writable alone does not mean
    // connected.
    if (getsockopt(t.fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
    if (error != 0) {
      // localhost has a second address to try.
      t.Close();
      if (++t.addressIndex < t.target.addressCount) {
        Connect(t, now);
        if (t.phase != Phase::Sending) return;
      } else {
        t.Fail(t.CannotConnect(std::strerror(error)));
        return;
      }
    }
    t.phase = Phase::Sending;
    t.lastProgress = now;
  }
  if (t.phase == Phase::Sending) {
    while (t.sent < t.out.size()) {
      // MSG_NOSIGNAL makes a closed connection come back as an error instead of a SIGPIPE that
      // could end the process.
      ssize_t n = send(t.fd, t.out.data() + t.sent, t.out.size() - t.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        t.sent += static_cast<size_t>(n);
        t.lastProgress = now;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      t.Fail(std::string("could not send the request: ") + std::strerror(errno));
      return;
    }
    t.phase = Phase::Head;
    return;  // the reply is looked for at the next poll
  }
  if ((t.phase == Phase::Head || t.phase == Phase::Body) && revents != 0) Receive(t, now);
}

void LoopbackHttpBackend::Receive(Transfer& t, Clock::time_point now) {
  using Phase = Transfer::Phase;
  size_t read = 0;
  // The phase is tested again after each read, because Feed may have finished the transfer or
  // closed its socket for a redirect. The amount is tested before a read, so the last one may go
  // over the limit.
  while (read < kMaxReadPerPoll && (t.phase == Phase::Head || t.phase == Phase::Body)) {
    ssize_t n = recv(t.fd, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (n > 0) {
      read += static_cast<size_t>(n);
      t.lastProgress = now;
      t.Feed(buffer_.data(), static_cast<size_t>(n));
      continue;
    }
    if (n == 0) {
      t.Closed();
      return;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    t.Fail(std::string("the connection failed: ") + std::strerror(errno));
    return;
  }
}

void LoopbackHttpBackend::CheckTime(Transfer& t, Clock::time_point now) {
  using Phase = Transfer::Phase;
  if (t.phase == Phase::Done) return;
  const auto seconds = [](long s) { return std::chrono::seconds(s); };
  // Counted from Start, so time spent in the queue and on redirects is included.
  if (auto r = t.request.lock();
      r && r->timeoutSeconds() > 0 && now - t.started >= seconds(r->timeoutSeconds())) {
    t.Fail("timed out after " + std::to_string(r->timeoutSeconds()) + " s");
    return;
  }
  if (t.phase == Phase::Connecting && now - t.connectStarted >= seconds(limits_.connectTimeoutSeconds)) {
    t.Fail(t.CannotConnect("timed out after " + std::to_string(limits_.connectTimeoutSeconds) + " s"));
    return;
  }
  // Any byte sent or received moves lastProgress, so a slow but steady reply is not a stall.
  if ((t.phase == Phase::Sending || t.phase == Phase::Head || t.phase == Phase::Body) &&
      now - t.lastProgress >= seconds(limits_.stallSeconds)) {
    t.Fail("stalled: nothing came from the server for " + std::to_string(limits_.stallSeconds) + " s");
  }
}

void LoopbackHttpBackend::Poll() {
  using Phase = Transfer::Phase;
  // Nobody waits for these any more.
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) {
    if (!t->request.expired()) return false;
    t->Close();
    return true;
  });
  if (transfers_.empty()) return;
  const Clock::time_point now = Clock::now();

  // In the order they were made, as far as each host has connections free.
  for (auto& t : transfers_)
    if (t->phase == Phase::Waiting && HasRoomFor(*t)) Connect(*t, now);

  // The two lists run in parallel: polledFor_[i] is the transfer behind polled_[i]. Its plain
  // pointers stay valid through the loop below because finished transfers are erased only at the
  // end.
  polled_.clear();
  polledFor_.clear();
  for (auto& t : transfers_) {
    if (t->fd < 0) continue;
    const bool writing = t->phase == Phase::Connecting || t->phase == Phase::Sending;
    polled_.push_back(pollfd{t->fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0});
    polledFor_.push_back(t.get());
  }
  // A timeout of 0 makes poll return at once with whatever is ready.
  if (!polled_.empty() && ::poll(polled_.data(), polled_.size(), 0) > 0)
    for (size_t i = 0; i < polled_.size(); ++i) Advance(*polledFor_[i], polled_[i].revents, now);
  for (auto& t : transfers_) CheckTime(*t, now);
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->phase == Phase::Done; });
}

}  // namespace host
