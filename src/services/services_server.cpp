/*
 * Serves analytics events, geo lookups, a status page and the files of a data folder over HTTP.
 * Starting resolves the folder, opens the event store and binds the port, then runs the library's
 * accept loop on thread_; the background variant binds first and opens the store on that thread.
 * Handlers reach the store through Store(), which gives a reason while there is none, and they
 * answer 503 with it. stopping_ and served_ tell the starting, serving and stopping sides how far
 * the thread has come.
 */
#include "services/services_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "services/analytics_store.h"
#include "services/status_page.h"

namespace services {
namespace {

namespace fs = std::filesystem;

constexpr int kListenBacklog = 1024;

// The names accepted after /Interact/. PlayerWatchedAd is also spelled out in the store's
// statistics query, so the two must change together.
constexpr const char* kEndpoints[] = {"Welcome", "PlayerEnteredGame", "PlayerWatchedAd"};

// The reason may echo bytes from the request. With the replace handler invalid UTF-8 becomes a
// replacement character, where the default would throw.
void Fail(httplib::Response& res, int status, const std::string& why) {
  res.status = status;
  nlohmann::json j;
  j["error"] = why;
  res.set_content(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// The comparison is case-sensitive and includes the dot: "a.png" is image/png, "a.PNG" falls
// through to octet-stream.
std::string ContentType(const fs::path& file) {
  std::string ext = file.extension().string();
  if (ext == ".csv") return "text/csv; charset=utf-8";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".json") return "application/json";
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".png") return "image/png";
  return "application/octet-stream";
}

// Refuses an empty segment, as in "a//b", and a leading dot, which covers "." and ".." as well as
// hidden files.
bool SafeSegment(const std::string& s) {
  if (s.empty() || s.front() == '.') return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_' || c == '.'))
      return false;
  return true;
}

// Compares whole path components, so /data2/x is not within /data although the text begins the
// same. Both paths must already be canonical.
bool Within(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q)
    if (q == p.end() || *r != *q) return false;
  return true;
}

}  // namespace

bool IsKnownEndpoint(const std::string& name) {
  for (const char* e : kEndpoints)
    if (name == e) return true;
  return false;
}

ServicesServer::ServicesServer(ServerConfig config) : config_(std::move(config)) {}

ServicesServer::~ServicesServer() {
  Stop();
}

std::string ServicesServer::baseUrl() const {
  std::string host = config_.host == "0.0.0.0" ? "127.0.0.1" : config_.host;
  return "http://" + host + ":" + std::to_string(port_);
}

// Stops at the first step that fails, so no thread is started unless the folder, the store and the
// port are all there.
bool ServicesServer::Start(std::string& error) {
  if (!FindDataRoot(error) || !OpenStore(error) || !Bind(error)) return false;
  thread_ = std::thread([this] {
    if (!stopping_) server_->listen_after_bind();
    // Set once the loop has returned or was skipped; Stop() and WaitUntilServing() rely on it to
    // end their loops.
    served_ = true;
  });
  WaitUntilServing();
  return true;
}

// Ends when the server runs, when its thread is already done, or after 5 seconds. The caller is
// not told which.
void ServicesServer::WaitUntilServing() const {
  if (!server_) return;
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && !served_ && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The port is bound before this returns, so baseUrl() is already right; clients that connect while
// the store opens wait in the listen backlog.
bool ServicesServer::StartInBackground(std::string& error) {
  if (!FindDataRoot(error) || !Bind(error)) return false;
  thread_ = std::thread([this] {
    std::string why;
    // A failure does not stop the server: files and geo replies still work, and requests that need
    // the store get the reason with a 503.
    OpenStore(why);  // kept for the replies
    if (!stopping_) server_->listen_after_bind();
    served_ = true;
  });
  return true;
}

// The store is opened before storeMutex_ is taken, so a request asking for it meanwhile gets its
// answer at once and does not wait for the disk.
bool ServicesServer::OpenStore(std::string& error) {
  auto store = std::make_unique<AnalyticsStore>();
  if (!store->Open(config_.databasePath, error, config_.syncEveryCommit)) {
    std::lock_guard lock(storeMutex_);
    storeError_ = "the analytics store is not open: " + error;
    return false;
  }
  std::lock_guard lock(storeMutex_);
  store_ = std::move(store);
  return true;
}

// The lock covers only the lookup, not the use of the pointer. Stop() therefore drops the store
// after the serving thread has ended.
AnalyticsStore* ServicesServer::Store(std::string& error) const {
  std::lock_guard lock(storeMutex_);
  if (!store_) error = storeError_.empty() ? "the analytics store is still opening" : storeError_;
  return store_.get();
}

// The folder is kept with its links resolved, because the file route compares resolved paths
// against it.
bool ServicesServer::FindDataRoot(std::string& error) {
  std::error_code ec;
  fs::path root = fs::canonical(config_.dataDir, ec);
  if (ec || !fs::is_directory(root)) {
    error = "the data folder " + config_.dataDir + " does not exist";
    return false;
  }
  dataRoot_ = root.string();
  return true;
}

bool ServicesServer::Bind(std::string& error) {
  server_ = std::make_unique<httplib::Server>();
  int threads = config_.threads;
  // The library takes ownership of the pool. A request storing an event holds its thread until the
  // commit, so the thread count also bounds how many events can share a batch.
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  server_->set_payload_max_length(config_.maxEventBytes);
  server_->set_keep_alive_max_count(100000);
  // Replies go out in two writes (head, body): without this the client waits out a delayed ACK.
  server_->set_tcp_nodelay(true);
  server_->set_read_timeout(10, 0);
  server_->set_write_timeout(10, 0);
  Routes();

  // The library listens with a backlog of 5: a burst of new clients would see dropped connections
  // and one-second retries. Its socket is caught here and given a real backlog once bound.
  int listening = -1;
  // Setting this replaces the library's default options, so they are applied by hand first. The
  // callback writes to a local, which works because the socket is created during the bind below.
  server_->set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  port_ = config_.port == 0 ? server_->bind_to_any_port(config_.host)
                            : (server_->bind_to_port(config_.host, config_.port) ? config_.port : -1);
  // Calling listen again on a socket that already listens changes its backlog.
  if (port_ > 0 && listening >= 0) ::listen(listening, kListenBacklog);
  if (port_ <= 0) {
    error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port);
    port_ = 0;
    server_.reset();
    // Start() opened the store before binding, so a failed bind has to give it up again.
    std::lock_guard lock(storeMutex_);
    store_.reset();
    return false;
  }
  return true;
}

// The flag goes first, so a thread that is still opening its store skips the accept loop when it
// gets there.
void ServicesServer::Stop() {
  stopping_ = true;
  // A server still opening its store has not begun serving: stop it once it has.
  if (thread_.joinable()) {
    while (!served_) {
      // A stop before the loop runs has no effect, so a single call could come too early and leave
      // the join waiting; it is repeated until served_ is set.
      server_->stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
  }
  server_.reset();
  std::lock_guard lock(storeMutex_);
  store_.reset();
}

// Only asks the loop to end and does not join, so Wait() or Stop() has to follow.
void ServicesServer::RequestStop() {
  if (server_) server_->stop();
}

uint64_t ServicesServer::batches() const {
  std::string unused;
  AnalyticsStore* store = Store(unused);
  return store ? store->batches() : 0;
}

void ServicesServer::Wait() {
  if (thread_.joinable()) thread_.join();
}

// The library tries handlers in the order they were added, so the catch-all POST and the file
// route must stay behind the specific ones.
void ServicesServer::Routes() {
  httplib::Server& s = *server_;

  // HEAD reaches this too: the probe only needs the status.
  s.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("pux-services\n", "text/plain");
  });

  s.Get("/status", [this](const httplib::Request&, httplib::Response& res) {
    AnalyticsStats stats;
    std::string error;
    AnalyticsStore* store = Store(error);
    if (!store || !store->Stats(stats, error)) return Fail(res, 503, error);
    res.set_content(StatusPage(stats), "text/html; charset=utf-8");
  });

  // Makes one handler per geo address; they differ only in the key for the country. With country
  // "ES", geo("countryCode") answers with the client's ip and "countryCode":"ES".
  auto geo = [this](const char* member) {
    return [this, member](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json j;
      j["ip"] = req.remote_addr;
      j[member] = config_.country;
      res.set_content(j.dump(), "application/json");
    };
  };
  s.Get("/geo/countryis/", geo("country"));
  s.Get("/geo/freeipapi/api/json", geo("countryCode"));
  s.Get("/geo/ipwhois/", geo("country_code"));
  s.Get("/geo/ipapico/json", geo("country_code"));

  s.Post(R"(/Interact/([^/]*))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    if (!IsKnownEndpoint(name))
      return Fail(res, 404, "unknown analytics endpoint '" + name.substr(0, 64) + "'");
    if (req.body.size() > config_.maxEventBytes)
      return Fail(res, 413, "the event is larger than " + std::to_string(config_.maxEventBytes) + " bytes");
    // With exceptions turned off, bad JSON comes back as a discarded value and leads to a 400.
    nlohmann::json j = nlohmann::json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail(res, 400, "the body must be a JSON object");
    std::string player;
    // A missing playerID, or one that is not a string, leaves player empty; the event is still
    // stored, without a player.
    if (auto it = j.find("playerID"); it != j.end() && it->is_string()) player = it->get<std::string>();
    std::string error;
    AnalyticsStore* store = Store(error);
    // The body is stored as received, not as parsed, and the reply waits until its batch is
    // committed.
    if (!store || !store->Store(name, req.body, player, error)) return Fail(res, 503, error);
    res.set_content("{\"stored\":true}", "application/json");
  });
  s.Post(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
    Fail(res, 404, "unknown endpoint " + req.path.substr(0, 64));
  });

  s.Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string rel = req.matches[1];
    std::vector<std::string> segments;
    std::stringstream split(rel);
    for (std::string seg; std::getline(split, seg, '/');) segments.push_back(seg);
    // getline yields no empty last piece, so "a/" would pass as "a". The added empty segment makes
    // SafeSegment refuse it.
    if (rel.back() == '/') segments.emplace_back();
    for (const std::string& seg : segments) {
      // Tested before SafeSegment, which would refuse it as well but with a 400.
      if (seg == "..") return Fail(res, 403, "the path leads outside the data folder");
      if (!SafeSegment(seg)) return Fail(res, 400, "bad path: use letters, digits, '.', '-', '_' and '/'");
    }
    fs::path root(dataRoot_);
    std::error_code ec;
    // Resolves links in the part that exists and accepts a missing rest, so an absent file gets as
    // far as the 404 below.
    fs::path file = fs::weakly_canonical(root / rel, ec);
    // A link inside the folder may still point out of it.
    if (ec || !Within(root, file)) return Fail(res, 403, "the path leads outside the data folder");
    if (!fs::is_regular_file(file, ec)) return Fail(res, 404, "no such file: /" + rel);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened fails here. An empty one does not: inserting nothing marks
    // bytes as failed, not in, and the reply is an empty body.
    if (!in.good() && !in.eof()) return Fail(res, 500, "cannot read /" + rel);
    res.set_content(bytes.str(), ContentType(file));
  });

  // Runs for error statuses. Replies from Fail already have a body and are kept; this fills in
  // those the library refused itself, such as a body over the payload limit.
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413)
      Fail(res, 413, "the request body is too large");
    else
      Fail(res, res.status, "request refused (" + std::to_string(res.status) + ")");
  });
}

}  // namespace services
