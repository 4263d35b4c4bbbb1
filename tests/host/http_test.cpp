/*
 * Runs the HTTP client end to end against servers in this process, and its null backend without a
 * network. A test chooses a client, starts a request, polls until it is done and then reads the
 * result; Http::Use(nullptr) closes the client and fails what is still in flight. TestServer
 * answers ordinary exchanges through httplib, while RawServer sends exact bytes, for replies that
 * a server library would not produce. TestServer's handlers run off the test thread, so what they
 * record is shared under a mutex or as an atomic.
 */
#include "host/http.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "host/backends/null/null_http.h"
#include "host/scene.h"
#include "http_test_support.h"
#include "temp_folder.h"
#include "test_world.h"

using host::Http;
using host::HttpMethod;
using host::HttpRequest;
using host::HttpResult;
using http_test::Finish;
using http_test::PollUntil;

namespace {

// An HTTP server on 127.0.0.1 in this process. Slow handlers wait on a gate that the destructor opens.
class TestServer {
 public:
  TestServer() {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<html>not here</html>", "text/html");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // HEAD reaches the GET handler.
    server.Get("/probe", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads these fields, so both sides take
      // the mutex.
      std::lock_guard lock(mutex_);
      lastMethod_ = req.method;
      askedToCompress_ = req.has_header("Accept-Encoding");
      res.set_content("a body HEAD must not deliver", "text/plain");
    });
    server.Post("/Interact/event", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      lastBody_ = req.body;
      lastContentType_ = req.get_header_value("Content-Type");
      res.status = 201;
      res.set_content("{\"stored\":true}", "application/json");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a test can tell that its request has reached the server while
      // the reply is still held back.
      ++slowArrived_;
      std::unique_lock lock(mutex_);
      // The predicate covers a gate that is already open and spurious wake-ups. The 20 seconds
      // bound the wait if nobody opens it.
      gate_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
      res.set_content("late", "text/plain");
    });
    // Binding comes before the thread starts, so port_ is set and Url works as soon as the
    // constructor returns.
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
  }
  // The gate opens first, because a handler still waiting in /slow would hold up the join. stop()
  // has an effect only on a running server, so the destructor waits for that state; otherwise a
  // very short test could stop too early and then join a thread that listens on.
  ~TestServer() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    gate_.notify_all();
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int slowArrived() const { return slowArrived_; }
  // Returns a copy made under the lock, so the caller holds no reference to a string that a
  // handler may overwrite.
  std::string lastMethod() {
    std::lock_guard lock(mutex_);
    return lastMethod_;
  }
  std::string lastBody() {
    std::lock_guard lock(mutex_);
    return lastBody_;
  }
  std::string lastContentType() {
    std::lock_guard lock(mutex_);
    return lastContentType_;
  }
  bool askedToCompress() {
    std::lock_guard lock(mutex_);
    return askedToCompress_;
  }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable gate_;
  bool open_ = false;
  std::atomic<int> slowArrived_{0};
  std::string lastMethod_, lastBody_, lastContentType_;
  // Starts as true so that a test expecting false passes only if the /probe handler has really run
  // and cleared it.
  bool askedToCompress_ = true;
};

// A port nobody listens on.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free one, which getsockname then reads back. The socket never
  // listens, and closing it leaves a number where a connection is refused.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Every behaviour, against libcurl alone and against the game's default client (which fetches this
// machine on its own sockets).
class CurlHttp : public ::testing::TestWithParam<http_test::Client> {
 protected:
  void SetUp() override { GetParam().use({}); }
  void TearDown() override { Http::Use(nullptr); }
  // A member of the fixture, so it outlives TearDown: the client is closed before the server it
  // talks to stops.
  TestServer server_;
};

// Awaits one request inside a routine. The url must be set before Start runs, which is why the
// tests fill it in through AddComponentWith.
class Fetcher : public host::Component {
 public:
  std::string url;
  bool finished = false;
  HttpResult result;

  // The address is taken by value, so the coroutine frame owns it however long the routine is
  // suspended.
  host::Routine Fetch(std::string address) {
    result = co_await Http::Get(std::move(address));
    // Set after result, so a test that sees finished can read the result.
    finished = true;
  }

 protected:
  void Start() override { StartRoutine(Fetch(url)); }
};

}  // namespace

TEST_P(CurlHttp, GetDeliversStatusAndBody) {
  struct Case {
    const char* path;
    bool ok;
    long status;
    const char* body;
    const char* errorHas;
  };
  // A status of 400 or more is a failure that still delivers its status and body. A followed
  // redirect reports the final reply, so /moved gives 200 and "hello".
  const Case cases[] = {
      {"/hello", true, 200, "hello", ""}, {"/empty", true, 200, "", ""},
      {"/moved", true, 200, "hello", ""}, {"/missing", false, 404, "<html>not here</html>", "404"},
      {"/broken", false, 503, "", "503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResult r = Finish(Http::Get(server_.Url(c.path)));
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    // An empty errorHas is found in any string, so for the successful rows the next check, that
    // the error is empty, is the one that counts.
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    EXPECT_EQ(r.error.empty(), c.ok);
  }
  EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_P(CurlHttp, SeveralRequestsRunAtOnce) {
  auto a = Http::Get(server_.Url("/hello"));
  auto b = Http::Get(server_.Url("/missing"));
  auto c = Http::Head(server_.Url("/probe"));
  EXPECT_FALSE(a->done());  // nothing completes outside a poll
  ASSERT_TRUE(PollUntil([&] { return a->done() && b->done() && c->done(); }));
  EXPECT_TRUE(a->result().ok);
  EXPECT_FALSE(b->result().ok);
  EXPECT_TRUE(c->result().ok);
}

TEST_P(CurlHttp, HeadSendsHeadAndDeliversNoBody) {
  HttpResult r = Finish(Http::Head(server_.Url("/probe")));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(server_.lastMethod(), "HEAD");
}

// A run that ends waits for its reports to arrive, not for reads nobody will use: a slow GET is not
// counted, a POST is until it completes, and one its owner let go of is not.
TEST_P(CurlHttp, OnlyReportsOnTheirWayAreCountedAsSending) {
  auto read = Http::Get(server_.Url("/slow"));
  auto report = Http::PostJson(server_.Url("/Interact/event"), "{}");
  auto dropped = Http::PostJson(server_.Url("/Interact/event"), "{}");
  EXPECT_EQ(Http::sendingCount(), 2u);
  // Letting go of the last handle lowers the sending count at once, with no poll in between.
  dropped.reset();
  EXPECT_EQ(Http::sendingCount(), 1u);
  ASSERT_TRUE(PollUntil([&] { return report->done(); }));
  EXPECT_EQ(Http::sendingCount(), 0u);
  EXPECT_FALSE(read->done());
  // The slow read is still held at the gate, so at least that one remains active.
  EXPECT_GE(Http::activeCount(), 1u);
}

// On the loopback (the embedded services) compressing would only cost both ends time and memory.
TEST_P(CurlHttp, ALoopbackServerIsNotAskedToCompress) {
  HttpResult r = Finish(Http::Get(server_.Url("/probe")));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.body, "a body HEAD must not deliver");
  EXPECT_FALSE(server_.askedToCompress());
}

TEST_P(CurlHttp, PostJsonDeliversTheBodyAsJson) {
  const std::string body = R"({"event":"merge","stage":5,"name":"ñandú"})";
  HttpResult r = Finish(Http::PostJson(server_.Url("/Interact/event"), body));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.body, "{\"stored\":true}");
  EXPECT_EQ(server_.lastBody(), body);
  EXPECT_EQ(server_.lastContentType(), "application/json");
}

TEST_P(CurlHttp, RefusedConnectionFailsWithAReadableError) {
  HttpResult r = Finish(Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  // Leaving out the first letter accepts both "Connect" and "connect", as the wording differs
  // between clients.
  EXPECT_NE(r.error.find("onnect"), std::string::npos) << r.error;
}

TEST_P(CurlHttp, UnsupportedSchemeFails) {
  HttpResult r = Finish(Http::Get("file:///etc/passwd"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.body, "");
  EXPECT_FALSE(r.error.empty());
}

TEST_P(CurlHttp, TimeOutEndsASilentServer) {
  // The limit of 1 second ends the fetch long before the gate's 20 seconds. No reply line has
  // arrived by then, so the status stays 0.
  HttpResult r = Finish(Http::Get(server_.Url("/slow"), 1));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_P(CurlHttp, DroppedRequestIsReleasedAtTheNextPoll) {
  auto r = Http::Get(server_.Url("/slow"));
  // Waits until the server has the request, so that what is dropped next is a transfer under way
  // and not one that is yet to start.
  ASSERT_TRUE(PollUntil([&] { return server_.slowArrived() == 1; }));
  EXPECT_EQ(Http::activeCount(), 1u);
  r.reset();
  // The client notices the dropped handle while polling, so the active count falls here and not at
  // the reset.
  Http::Poll();
  EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_P(CurlHttp, RoutineAwaitsTheRequestInTheFrameLoop) {
  TestWorld world;
  auto* f =
      world.Create("fetcher")->AddComponentWith<Fetcher>([&](Fetcher& c) { c.url = server_.Url("/hello"); });
  // The deadline turns a request that never completes into a failed assertion instead of a test
  // that hangs.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!f->finished && std::chrono::steady_clock::now() < giveUp) {
    world.Step();  // the loop polls HTTP itself
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(f->finished);
  EXPECT_TRUE(f->result.ok);
  EXPECT_EQ(f->result.body, "hello");
}

TEST_P(CurlHttp, DestroyingTheAwaitingRoutineReleasesTheRequest) {
  TestWorld world;
  host::GameObject* obj = world.Create("fetcher");
  auto* f = obj->AddComponentWith<Fetcher>([&](Fetcher& c) { c.url = server_.Url("/slow"); });
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server_.slowArrived() == 0 && std::chrono::steady_clock::now() < giveUp) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(server_.slowArrived(), 1);
  EXPECT_EQ(Http::activeCount(), 1u);
  EXPECT_FALSE(f->finished);
  world.scene().Destroy(obj);
  // The Http phase comes early in a frame and the object may go only near its end. The second
  // frame gives the client a poll after the routine, and the request it held, are gone.
  world.Step(2);
  EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_P(CurlHttp, ClosingTheClientFailsWhatIsInFlight) {
  auto r = Http::Get(server_.Url("/slow"));
  // One poll lets the transfer begin, so closing the client has something in flight to fail.
  Http::Poll();
  Http::Use(nullptr);
  // The test still holds the handle, so closing must complete the request with an error; a routine
  // awaiting it would otherwise wait forever.
  ASSERT_TRUE(r->done());
  EXPECT_FALSE(r->result().ok);
  EXPECT_NE(r->result().error.find("cancelled"), std::string::npos);
}

TEST_P(CurlHttp, UntrustedCertificateIsRefused) {
  test::TempFolder tmp;
  std::string cert = tmp / "cert.pem", key = tmp / "key.pem";
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "the openssl tool is needed to make a test certificate";
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/hello",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
  int port = tls.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { tls.listen_after_bind(); });
  HttpResult r = Finish(Http::Get("https://127.0.0.1:" + std::to_string(port) + "/hello"));
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // As in TestServer, stop() follows the wait for a running server, since the refused fetch may
  // return before the thread has begun to listen.
  tls.stop();
  thread.join();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.body, "");
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

// Repeats each CurlHttp test for every entry of kClients, which holds the clients to the same
// results.
INSTANTIATE_TEST_SUITE_P(Clients, CurlHttp, ::testing::ValuesIn(http_test::kClients), http_test::ClientName);

// --- replies a server library would never send, and the limits ------------------------------------

using http_test::RawServer;

// Each answered by a raw server, the same way for both clients.
class RawReplies : public ::testing::TestWithParam<http_test::Client> {
 protected:
  void SetUp() override { GetParam().use({}); }
  void TearDown() override { Http::Use(nullptr); }
};

TEST_P(RawReplies, EveryWayAReplyCanArriveOrBreak) {
  struct Case {
    const char* name;
    std::string reply;
    bool trickle;   // a byte at a time
    bool holdOpen;  // the server keeps the connection after it: the reply must end by itself
    bool ok;
    long status;
    const char* body;
  };
  // The chunks carry 5 and 6 bytes, together "hello world". The extension after the semicolon and
  // the trailer after the last chunk must not end up in the body.
  const std::string chunked =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;note=x\r\n world\r\n0\r\n"
      "X-Trailer: 1\r\n\r\n";
  // The odd capitals check that header names are matched without regard to case.
  const std::string sized = "HTTP/1.1 200 OK\r\ncontent-LENGTH: 11\r\n\r\nhello world";
  // A reply cut short keeps the status it had announced but loses its partial body: 5 of 100 bytes
  // give status 200, ok false and an empty body. Chunk sizes are hexadecimal, so "10" promises 16
  // bytes, of which 5 arrive.
  const Case cases[] = {
      {"chunked", chunked, false, true, true, 200, "hello world"},
      {"chunked, a byte at a time", chunked, true, true, true, 200, "hello world"},
      {"sized, a byte at a time", sized, true, true, true, 200, "hello world"},
      {"until the server closes", "HTTP/1.0 200 OK\r\nServer: old\r\n\r\nall of it", false, false, true, 200,
       "all of it"},
      {"no content", "HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\n\r\n", false, true, true, 204,
       ""},
      {"an interim reply first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true, true, true, 200,
       "ok"},
      {"an error keeps its body", "HTTP/1.1 418 I'm a teapot\r\nContent-Length: 5\r\n\r\nshort", false, true,
       false, 418, "short"},
      {"closed before its length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", false, false, false,
       200, ""},
      {"closed inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nshort", false,
       false, false, 200, ""},
      {"closed without a reply", "", false, false, false, 0, ""},
      {"not HTTP at all", "SSH-2.0-OpenSSH_9.6\r\n", false, false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler refers to the current case, which works because the server is destroyed at the
    // end of the same iteration.
    RawServer server([&c](RawServer& s, int fd, const std::string&) {
      if (c.trickle)
        http_test::Trickle(fd, c.reply);
      else
        http_test::WriteAll(fd, c.reply);
      if (c.holdOpen) s.WaitForTurn();
    });
    HttpResult r = Finish(Http::Get(server.Url("/x")));
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    if (c.status >= 400) {
      EXPECT_EQ(r.error, c.reply.substr(0, c.reply.find('\r')));
    }
  }
}

// Whether the server says how large the reply is or not, the client stops at its limit.
TEST_P(RawReplies, ABodyOverTheLimitFails) {
  for (bool announced : {true, false}) {
    SCOPED_TRACE(announced ? "announced" : "unannounced");
    RawServer server([announced](RawServer& s, int fd, const std::string&) {
      std::string head = "HTTP/1.1 200 OK\r\n";
      // One byte over the limit is enough to fail. Without this header the body has no stated end,
      // so the client has to count what it receives.
      if (announced) head += "Content-Length: " + std::to_string(host::kHttpMaxBodyBytes + 1) + "\r\n";
      if (!http_test::WriteAll(fd, head + "\r\n")) return;
      const std::string block(1 << 20, 'x');
      // Sends blocks of 1 MiB until the total has passed the limit. A failed write means that the
      // client has hung up, which is expected here, and stopping() lets the server end early.
      for (size_t sent = 0; sent <= host::kHttpMaxBodyBytes && !s.stopping(); sent += block.size())
        if (!http_test::WriteAll(fd, block)) return;
    });
    HttpResult r = Finish(Http::Get(server.Url("/big")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(r.error, "the reply is larger than " + std::to_string(host::kHttpMaxBodyBytes) + " bytes");
  }
}

// What a redirect asks is followed as browsers do: 303 (and 301/302 after a POST) asks again with GET.
TEST_P(RawReplies, RedirectsOnThisMachineAreFollowed) {
  RawServer server([](RawServer& s, int fd, const std::string& request) {
    // Cuts the request line at its first two spaces. In "GET /dir/relative HTTP/1.1" the method
    // has 3 characters, the path starts at 4 and the second space is at 17, so the path is 17 - 3
    // - 1 = 13 long.
    std::string method = request.substr(0, request.find(' '));
    std::string path =
        request.substr(method.size() + 1, request.find(' ', method.size() + 1) - method.size() - 1);
    auto redirect = [&](const char* status, const std::string& to) {
      http_test::WriteAll(
          fd, std::string("HTTP/1.1 ") + status + "\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n");
    };
    // A relative target replaces the last segment of the path, so "target" leads to /dir/target.
    if (path == "/dir/relative") return redirect("302 Found", "target");
    if (path == "/absolute")
      return redirect("301 Moved Permanently",
                      "http://localhost:" + std::to_string(s.port()) + "/dir/target");
    if (path == "/see-other") return redirect("303 See Other", "/dir/target");
    if (path == "/found") return redirect("302 Found", "/dir/target");
    if (path == "/temporary") return redirect("307 Temporary Redirect", "/dir/target?kept=1");
    // Points back at itself, so the fetch can end only by the client giving up, which the table
    // expects as a failure without a body.
    if (path == "/loop") return redirect("302 Found", "/loop");
    // Echoes method, path and body, so the reply shows how the request was repeated. A GET has no
    // body, which is why its expected text ends in a space; only the 307 case keeps POST and its
    // JSON.
    std::string seen = method + " " + path + " " + request.substr(request.find("\r\n\r\n") + 4);
    http_test::WriteAll(
        fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(seen.size()) + "\r\n\r\n" + seen);
  });
  struct Case {
    HttpMethod method;
    const char* path;
    bool ok;
    const char* body;
  };
  const Case cases[] = {
      {HttpMethod::Get, "/dir/relative", true, "GET /dir/target "},
      {HttpMethod::Get, "/absolute", true, "GET /dir/target "},
      {HttpMethod::Post, "/see-other", true, "GET /dir/target "},
      {HttpMethod::Post, "/found", true, "GET /dir/target "},
      {HttpMethod::Post, "/temporary", true, "POST /dir/target?kept=1 {\"a\":1}"},
      {HttpMethod::Get, "/loop", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResult r = Finish(c.method == HttpMethod::Post ? Http::PostJson(server.Url(c.path), "{\"a\":1}")
                                                       : Http::Get(server.Url(c.path)));
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_EQ(r.body, c.body);
  }
}

// A 5th request to a host waits until one of the 4 it holds has finished.
TEST_P(RawReplies, RequestsToAHostWaitForAFreeConnection) {
  RawServer server([](RawServer& s, int fd, const std::string&) {
    // Holds the reply until the test lets it through, so the test decides when a connection
    // becomes free.
    if (s.WaitForTurn())
      http_test::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  });
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 5; ++i) requests.push_back(Http::Get(server.Url("/held")));
  ASSERT_TRUE(PollUntil([&] { return server.requestCount() == 4; }));
  // The condition is never true, so this simply polls for 200 ms and gives a fifth request time to
  // appear if the client were to send one.
  PollUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(server.requestCount(), 4u);
  // The request still waiting for a connection counts as active too.
  EXPECT_EQ(Http::activeCount(), 5u);
  server.Let(1);
  ASSERT_TRUE(PollUntil([&] { return server.requestCount() == 5; }));
  // The fifth request reaches the server only after one of the first four has completed, so
  // exactly one is done at this point.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](auto& r) { return r->done(); }), 1);
  server.Let(4);
  ASSERT_TRUE(PollUntil([&] { return Http::activeCount() == 0; }));
  for (auto& r : requests) EXPECT_TRUE(r->result().ok) << r->result().error;
}

// A report larger than the socket takes at once goes out over several polls, whole and in order.
TEST_P(RawReplies, ALargeBodyIsSentWhole) {
  RawServer server([](RawServer&, int fd, const std::string& request) {
    // Replies with the number of body bytes received, counted from after the blank line, whose
    // "\r\n\r\n" accounts for the 4.
    const std::string size = std::to_string(request.size() - request.find("\r\n\r\n") - 4);
    http_test::WriteAll(
        fd, "HTTP/1.1 201 Created\r\nContent-Length: " + std::to_string(size.size()) + "\r\n\r\n" + size);
  });
  std::string body = "[";
  for (int i = 0; body.size() < (16u << 20); ++i) body += "{\"event\":" + std::to_string(i) + "},";
  // Overwrites the last comma, so the body becomes a closed JSON array without changing its
  // length.
  body.back() = ']';
  HttpResult r = Finish(Http::PostJson(server.Url("/Interact/event"), body));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, std::to_string(body.size()));
  const std::string request = server.requests().at(0);
  // The length alone would not show parts sent twice or out of order, so the bytes are compared as
  // well.
  EXPECT_TRUE(request.ends_with("\r\n\r\n" + body));
}

// localhost is either address of this machine: a server only on ::1 is found, and [::1] is one too.
TEST_P(RawReplies, ServersOnIpv6AreFoundByNameAndByNumber) {
  RawServer server(
      [](RawServer&, int fd, const std::string&) {
        http_test::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
      },
      AF_INET6);
  if (!server.valid()) GTEST_SKIP() << "this machine has no IPv6 loopback";
  for (const std::string host : {"localhost", "[::1]"}) {
    SCOPED_TRACE(host);
    HttpResult r = Finish(Http::Get("http://" + host + ":" + std::to_string(server.port()) + "/x"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "hello");
  }
}

// Runs the raw replies through every client in kClients, as for CurlHttp.
INSTANTIATE_TEST_SUITE_P(Clients, RawReplies, ::testing::ValuesIn(http_test::kClients),
                         http_test::ClientName);

// Plain http is for this machine only: a redirect may not lead a fetch out of it.
TEST(DefaultHttp, ARedirectOffThisMachineIsRefused) {
  Http::UseDefault();
  RawServer server([](RawServer&, int fd, const std::string&) {
    http_test::WriteAll(fd,
                        "HTTP/1.1 302 Found\r\nLocation: https://data.example.com/x?token=secret\r\n\r\n");
  });
  HttpResult r = Finish(Http::Get(server.Url("/away")));
  Http::Use(nullptr);
  EXPECT_FALSE(r.ok);
  // The message names where the redirect led but leaves out the query, which may carry a token.
  EXPECT_NE(r.error.find("https://data.example.com"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("not followed"), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find("secret"), std::string::npos) << r.error;
  // The refusal is final: the client does not ask the first server again.
  EXPECT_EQ(server.requestCount(), 1u);
}

// A run on the embedded services fetches only plain http from this machine, and libcurl (with the
// TLS and other libraries it brings, megabytes) stays out of the process; an https address brings it
// in. Checked in a fresh process: this one may have loaded it for an earlier test.
TEST(DefaultHttp, OnlyAnAddressOffThisMachineLoadsLibcurl) {
  const auto curlLoaded = [] {
    // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads it.
    // A handle obtained this way adds a reference, which dlclose gives back.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  };
  // The test runs twice. With the variable set it is the child and does the checks; without it, it
  // is the parent, which starts the child and reads its report.
  if (const char* report = std::getenv("PUX_HTTP_TEST_REPORT")) {
    ASSERT_FALSE(curlLoaded()) << "the test program itself brings libcurl";
    TestServer server;
    Http::UseDefault();
    // Neither loopback addresses nor an empty one may bring the library in, whether while
    // preparing or during the two fetches that follow.
    Http::PrepareInBackground({server.Url("/"), "http://localhost:1/", ""});
    Http::WaitUntilPrepared();
    HttpResult get = Finish(Http::Get(server.Url("/hello")));
    HttpResult post = Finish(Http::PostJson(server.Url("/Interact/event"), "{}"));
    EXPECT_TRUE(get.ok && post.ok) << get.error << post.error;
    EXPECT_FALSE(curlLoaded());
    // A single https address in the list is enough to load the library; nothing is fetched from
    // it.
    Http::PrepareInBackground({server.Url("/"), "https://data.example.com/pux/"});
    Http::WaitUntilPrepared();
    EXPECT_TRUE(curlLoaded());
    Http::Use(nullptr);
    // Written only if no check failed. The parent needs this besides the exit status, because a
    // filter that matched no test would also exit with 0.
    if (!HasFailure()) std::ofstream(report) << "checked";
    return;
  }
  test::TempFolder tmp;
  const std::string report = tmp / "report";
  // The link names the running test program, so the child is the same binary wherever it was
  // started from.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Limits the child to this one test, so that no other test can load the library first.
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::vector<std::string> env = {"PUX_HTTP_TEST_REPORT=" + report};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp,
      argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  // The pointers refer into the strings of env, so they are taken only once env is complete;
  // growing it later could move the strings. posix_spawn needs both lists to end in a null
  // pointer.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  // The child must have ended before its report is read.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(report);
  std::string said;
  std::getline(in, said);
  EXPECT_EQ(said, "checked");
}

// --- the null backend -------------------------------------------------------------------------------

class NullHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<host::NullHttpBackend>();
    // Http owns the backend after the move. This pointer serves to script it and read its calls,
    // and is valid only until TearDown closes the client.
    backend_ = b.get();
    Http::Use(std::move(b));
  }
  void TearDown() override { Http::Use(nullptr); }
  host::NullHttpBackend* backend_ = nullptr;
};

TEST_F(NullHttp, FailsByDefaultAtTheNextPoll) {
  auto r = Http::Get("https://example.invalid/AdData.csv", 5);
  EXPECT_FALSE(r->done());
  // Even an immediate failure is delivered by a poll, so a caller always gets to see the request
  // before it is done.
  Http::Poll();
  ASSERT_TRUE(r->done());
  EXPECT_FALSE(r->result().ok);
  EXPECT_FALSE(r->result().error.empty());
  ASSERT_EQ(backend_->calls().size(), 1u);
  EXPECT_EQ(backend_->calls()[0].method, HttpMethod::Get);
  EXPECT_EQ(backend_->calls()[0].timeoutSeconds, 5);
}

TEST_F(NullHttp, CannedResultsFollowTheStatusRule) {
  struct Case {
    HttpResult canned;
    bool ok;
  };
  // The second row is canned as ok with no error text, yet 403 must turn it into a failure with a
  // message while its status and body stay.
  const Case cases[] = {
      {{true, 200, "a,b\n", ""}, true},
      {{true, 403, "denied", ""}, false},  // a status of 400 or more is never a success
      {{false, 0, {}, "Could not resolve host"}, false},
  };
  for (const Case& c : cases) {
    backend_->SetResult(c.canned);
    auto r = Http::Get("https://example.invalid/");
    auto h = Http::Head("https://example.invalid/");
    Http::Poll();
    ASSERT_TRUE(r->done() && h->done());
    EXPECT_EQ(r->result().ok, c.ok);
    EXPECT_EQ(r->result().status, c.canned.status);
    EXPECT_EQ(r->result().body, c.canned.body);
    EXPECT_EQ(r->result().error.empty(), c.ok);
    // The canned body is dropped for HEAD, as a real server's would be.
    EXPECT_EQ(h->result().body, "");
  }
}

TEST_F(NullHttp, ResponderCanHoldARequestInFlight) {
  bool release = false;
  backend_->SetResponder([&](const HttpRequest& req) -> std::optional<HttpResult> {
    // An empty optional means no answer yet: the request stays active and the responder is asked
    // again at a later poll.
    if (!release) return std::nullopt;
    return HttpResult{true, 200, req.requestBody(), ""};
  });
  auto r = Http::PostJson("https://example.invalid/Interact/", "{\"a\":1}");
  for (int i = 0; i < 3; ++i) Http::Poll();
  EXPECT_FALSE(r->done());
  EXPECT_EQ(Http::activeCount(), 1u);
  release = true;
  Http::Poll();
  ASSERT_TRUE(r->done());
  EXPECT_EQ(r->result().body, "{\"a\":1}");
  EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_F(NullHttp, AbandonedRequestIsForgotten) {
  // Never answers, so only dropping the handle can end the request.
  backend_->SetResponder([](const HttpRequest&) { return std::optional<HttpResult>(); });
  auto r = Http::Get("https://example.invalid/");
  Http::Poll();
  r.reset();
  Http::Poll();
  EXPECT_EQ(Http::activeCount(), 0u);
}

// The game has libcurl loaded on a thread of its own while it starts, and may ask before that is
// done: what it asks for waits in the client and completes once the library is there, and closing
// the client meanwhile fails what waits. (When an earlier test of this process loaded it already,
// the requests simply start at once, with the same results.)
TEST(CurlHttpLoading, RequestsMadeWhileTheLibraryLoadsCompleteOnceItHasLoaded) {
  TestServer server;
  host::PrepareCurlInBackground();
  Http::Use(std::make_unique<host::CurlHttpBackend>());
  auto hello = Http::Get(server.Url("/hello"));
  auto missing = Http::Get(server.Url("/missing"));
  // Both requests count as active from the start, whether they wait for the library or are already
  // under way.
  EXPECT_EQ(Http::activeCount(), 2u);
  ASSERT_TRUE(PollUntil([&] { return hello->done() && missing->done(); }));
  EXPECT_TRUE(hello->result().ok);
  EXPECT_EQ(hello->result().body, "hello");
  EXPECT_EQ(missing->result().status, 404);
  EXPECT_EQ(Http::activeCount(), 0u);
  Http::Use(nullptr);
}

TEST(CurlHttpLoading, ClosingTheClientFailsWhatWaitsForTheLibrary) {
  TestServer server;
  host::PrepareCurlInBackground();
  Http::Use(std::make_unique<host::CurlHttpBackend>());
  auto r = Http::Get(server.Url("/hello"));
  // Closes the client without a single poll, so the request has had no chance to complete. It must
  // still end, as cancelled, and not stay pending for a library that finishes loading later.
  Http::Use(nullptr);
  ASSERT_TRUE(r->done());
  EXPECT_FALSE(r->result().ok);
  EXPECT_NE(r->result().error.find("cancelled"), std::string::npos);
}
