#include "host/http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "host/backends/null/null_http.h"
#include "host/scene.h"
#include "temp_folder.h"
#include "test_world.h"

using host::Http;
using host::HttpMethod;
using host::HttpRequest;
using host::HttpResult;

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
      ++slowArrived_;
      std::unique_lock lock(mutex_);
      gate_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
      res.set_content("late", "text/plain");
    });
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
  }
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
  bool askedToCompress_ = true;
};

// Polls like the frame loop would, with a generous guard so a broken build cannot hang the suite.
template <class Pred>
bool PollUntil(Pred done) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

HttpResult Finish(const std::shared_ptr<HttpRequest>& r) {
  EXPECT_TRUE(PollUntil([&] { return r->done(); })) << r->url();
  return r->result();
}

// A port nobody listens on.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class CurlHttp : public ::testing::Test {
 protected:
  void SetUp() override { Http::UseCurl(); }
  void TearDown() override { Http::Use(nullptr); }
  TestServer server_;
};

class Fetcher : public host::Component {
 public:
  std::string url;
  bool finished = false;
  HttpResult result;

  host::Routine Fetch(std::string address) {
    result = co_await Http::Get(std::move(address));
    finished = true;
  }

 protected:
  void Start() override { StartRoutine(Fetch(url)); }
};

}  // namespace

TEST_F(CurlHttp, GetDeliversStatusAndBody) {
  struct Case {
    const char* path;
    bool ok;
    long status;
    const char* body;
    const char* errorHas;
  };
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
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    EXPECT_EQ(r.error.empty(), c.ok);
  }
  EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_F(CurlHttp, SeveralRequestsRunAtOnce) {
  auto a = Http::Get(server_.Url("/hello"));
  auto b = Http::Get(server_.Url("/missing"));
  auto c = Http::Head(server_.Url("/probe"));
  EXPECT_FALSE(a->done());  // nothing completes outside a poll
  ASSERT_TRUE(PollUntil([&] { return a->done() && b->done() && c->done(); }));
  EXPECT_TRUE(a->result().ok);
  EXPECT_FALSE(b->result().ok);
  EXPECT_TRUE(c->result().ok);
}

TEST_F(CurlHttp, HeadSendsHeadAndDeliversNoBody) {
  HttpResult r = Finish(Http::Head(server_.Url("/probe")));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(server_.lastMethod(), "HEAD");
}

// A run that ends waits for its reports to arrive, not for reads nobody will use: a slow GET is not
// counted, a POST is until it completes, and one its owner let go of is not.
TEST_F(CurlHttp, OnlyReportsOnTheirWayAreCountedAsSending) {
  auto read = Http::Get(server_.Url("/slow"));
  auto report = Http::PostJson(server_.Url("/Interact/event"), "{}");
  auto dropped = Http::PostJson(server_.Url("/Interact/event"), "{}");
  EXPECT_EQ(Http::sendingCount(), 2u);
  dropped.reset();
  EXPECT_EQ(Http::sendingCount(), 1u);
  ASSERT_TRUE(PollUntil([&] { return report->done(); }));
  EXPECT_EQ(Http::sendingCount(), 0u);
  EXPECT_FALSE(read->done());
  EXPECT_GE(Http::activeCount(), 1u);
}

// On the loopback (the embedded services) compressing would only cost both ends time and memory.
TEST_F(CurlHttp, ALoopbackServerIsNotAskedToCompress) {
  HttpResult r = Finish(Http::Get(server_.Url("/probe")));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.body, "a body HEAD must not deliver");
  EXPECT_FALSE(server_.askedToCompress());
}

TEST_F(CurlHttp, PostJsonDeliversTheBodyAsJson) {
  const std::string body = R"({"event":"merge","stage":5,"name":"ñandú"})";
  HttpResult r = Finish(Http::PostJson(server_.Url("/Interact/event"), body));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.body, "{\"stored\":true}");
  EXPECT_EQ(server_.lastBody(), body);
  EXPECT_EQ(server_.lastContentType(), "application/json");
}

TEST_F(CurlHttp, RefusedConnectionFailsWithAReadableError) {
  HttpResult r = Finish(Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("onnect"), std::string::npos) << r.error;
}

TEST_F(CurlHttp, UnsupportedSchemeFails) {
  HttpResult r = Finish(Http::Get("file:///etc/passwd"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.body, "");
  EXPECT_FALSE(r.error.empty());
}

TEST_F(CurlHttp, TimeOutEndsASilentServer) {
  HttpResult r = Finish(Http::Get(server_.Url("/slow"), 1));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(CurlHttp, DroppedRequestIsReleasedAtTheNextPoll) {
  auto r = Http::Get(server_.Url("/slow"));
  ASSERT_TRUE(PollUntil([&] { return server_.slowArrived() == 1; }));
  EXPECT_EQ(Http::activeCount(), 1u);
  r.reset();
  Http::Poll();
  EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_F(CurlHttp, RoutineAwaitsTheRequestInTheFrameLoop) {
  TestWorld world;
  auto* f =
      world.Create("fetcher")->AddComponentWith<Fetcher>([&](Fetcher& c) { c.url = server_.Url("/hello"); });
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!f->finished && std::chrono::steady_clock::now() < giveUp) {
    world.Step();  // the loop polls HTTP itself
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(f->finished);
  EXPECT_TRUE(f->result.ok);
  EXPECT_EQ(f->result.body, "hello");
}

TEST_F(CurlHttp, DestroyingTheAwaitingRoutineReleasesTheRequest) {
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
  world.Step(2);
  EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_F(CurlHttp, ClosingTheClientFailsWhatIsInFlight) {
  auto r = Http::Get(server_.Url("/slow"));
  Http::Poll();
  Http::Use(nullptr);
  ASSERT_TRUE(r->done());
  EXPECT_FALSE(r->result().ok);
  EXPECT_NE(r->result().error.find("cancelled"), std::string::npos);
}

TEST_F(CurlHttp, UntrustedCertificateIsRefused) {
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
  tls.stop();
  thread.join();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.body, "");
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

// --- the null backend -------------------------------------------------------------------------------

class NullHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<host::NullHttpBackend>();
    backend_ = b.get();
    Http::Use(std::move(b));
  }
  void TearDown() override { Http::Use(nullptr); }
  host::NullHttpBackend* backend_ = nullptr;
};

TEST_F(NullHttp, FailsByDefaultAtTheNextPoll) {
  auto r = Http::Get("https://example.invalid/AdData.csv", 5);
  EXPECT_FALSE(r->done());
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
    EXPECT_EQ(h->result().body, "");
  }
}

TEST_F(NullHttp, ResponderCanHoldARequestInFlight) {
  bool release = false;
  backend_->SetResponder([&](const HttpRequest& req) -> std::optional<HttpResult> {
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
  Http::PrepareInBackground();
  Http::UseCurl();
  auto hello = Http::Get(server.Url("/hello"));
  auto missing = Http::Get(server.Url("/missing"));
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
  Http::PrepareInBackground();
  Http::UseCurl();
  auto r = Http::Get(server.Url("/hello"));
  Http::Use(nullptr);
  ASSERT_TRUE(r->done());
  EXPECT_FALSE(r->result().ok);
  EXPECT_NE(r->result().error.find("cancelled"), std::string::npos);
}
