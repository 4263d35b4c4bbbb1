#pragma once
// The analytics events of pux-services in SQLite (WAL): every event with its arrival time. Store()
// returns only once the event is on disk, so an answer to the client means the event survives a
// crash of the server. Many callers share one writer thread that commits whatever has queued up in
// one transaction (group commit): one sync covers a whole batch.
//
//   AnalyticsStore store;
//   if (!store.Open("events.sqlite3", error)) ...
//   store.Store("Welcome", R"({"playerID":"..."})", error);   // blocks until durable
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace services {

struct EventCount {
  std::string endpoint;
  std::string day;  // YYYY-MM-DD (UTC)
  int64_t count = 0;
};

struct AnalyticsStats {
  std::vector<EventCount> perEndpointAndDay;  // by day, then endpoint
  int64_t events = 0;
  int64_t playersSeen = 0;  // distinct playerID
  int64_t adsWatched = 0;   // PlayerWatchedAd events
};

class AnalyticsStore {
 public:
  AnalyticsStore() = default;
  ~AnalyticsStore();  // commits what is queued, then closes
  AnalyticsStore(const AnalyticsStore&) = delete;
  AnalyticsStore& operator=(const AnalyticsStore&) = delete;

  // syncEveryCommit: each commit waits for the disk (survives a power cut); otherwise it reaches the
  // operating system (survives a crash of the server, not of the machine).
  bool Open(const std::string& path, std::string& error, bool syncEveryCommit = true);
  void Close();

  // The event's JSON text as received; player is its playerID when it has one. False with the
  // reason when it could not be made durable.
  bool Store(const std::string& endpoint, const std::string& body, const std::string& player,
             std::string& error);

  bool Stats(AnalyticsStats& out, std::string& error);
  // Transactions committed so far (each holds every event that queued up meanwhile).
  uint64_t batches() const { return batches_; }

 private:
  struct Outcome {
    bool done = false;
    bool ok = false;
    std::string error;
  };
  struct Pending {
    std::string endpoint, body, player;
    int64_t receivedMs = 0;
    std::shared_ptr<Outcome> outcome;  // guarded by mutex_
  };
  void WriterLoop();
  bool CommitBatch(std::vector<Pending>& batch, std::string& error);

  sqlite3* writer_ = nullptr;
  sqlite3* reader_ = nullptr;
  std::mutex readMutex_;

  std::mutex mutex_;
  std::condition_variable queued_;     // the writer waits for work
  std::condition_variable committed_;  // callers wait for their outcome
  std::deque<Pending> queue_;
  bool stopping_ = false;
  std::atomic<uint64_t> batches_{0};
  std::thread writer_thread_;
};

}  // namespace services
