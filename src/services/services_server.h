#pragma once
// pux-services: our own small server for everything the game fetches and reports.
//
//   GET/HEAD /                 the connectivity probe
//   GET /<path>                a file of the data folder (remote values, eCPM reports, codes,
//                              house-ad catalogue, trailers, icons)
//   GET /geo/countryis/, /geo/freeipapi/api/json, /geo/ipwhois/, /geo/ipapico/json
//                              geolocation stand-ins answering the configured country
//   POST /Interact/<name>      one analytics event (JSON object), answered once it is on disk
//   GET /status                event counts as HTML + SVG
//
//   services::ServicesServer server({.dataDir = "services", .databasePath = "events.sqlite3"});
//   if (!server.Start(error)) ...;   // serves on its own threads until Stop() or destruction
//   server.baseUrl();                // "http://127.0.0.1:<port>"
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace services {

class AnalyticsStore;

struct ServerConfig {
  std::string dataDir;       // the files served
  std::string databasePath;  // the analytics store
  std::string host = "127.0.0.1";
  int port = 0;                // 0: any free port
  std::string country = "AR";  // what the geolocation stand-ins answer
  size_t maxEventBytes = 4096;
  int threads = 96;             // keep-alive clients each hold one
  bool syncEveryCommit = true;  // false: stored means handed to the OS (survives a server crash only)
};

// The analytics endpoints the game posts to.
bool IsKnownEndpoint(const std::string& name);

class ServicesServer {
 public:
  explicit ServicesServer(ServerConfig config);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Opens the store, binds and serves on a background thread. False with the reason.
  bool Start(std::string& error);
  // Binds (false with the reason) and returns: the store opens and serving begins on the server's
  // thread, so the caller's start-up does not wait for them. Clients that connect meanwhile wait in
  // the backlog. If the store cannot open, files and the geolocation stand-ins are served all the
  // same and analytics answer 503 with the reason.
  bool StartInBackground(std::string& error);
  // After StartInBackground: waits (a few milliseconds, while the store opens) until requests are
  // answered, or the server has stopped; gives up after a few seconds.
  void WaitUntilServing() const;
  // Stops serving and joins the threads (not from a handler of this server, not while another
  // thread is in Wait()).
  void Stop();
  // Asks the server to stop; safe from any thread. Wait() then returns.
  void RequestStop();
  // Blocks until the server stops serving (RequestStop from another thread).
  void Wait();

  int port() const { return port_; }
  // Analytics transactions committed since the start.
  uint64_t batches() const;
  std::string baseUrl() const;

 private:
  void Routes();
  bool FindDataRoot(std::string& error);
  bool Bind(std::string& error);
  bool OpenStore(std::string& error);
  AnalyticsStore* Store(std::string& error) const;  // null with the reason while it is not open
  ServerConfig config_;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<AnalyticsStore> store_;
  std::string dataRoot_;  // canonical dataDir
  mutable std::mutex storeMutex_;
  std::string storeError_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> served_{false};  // the server's thread is past serving
  int port_ = 0;
};

}  // namespace services
