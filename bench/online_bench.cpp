// The online side: how soon the remote values are ready against the embedded services, what the
// analytics endpoint stores under 64 concurrent loopback clients, and what fetches in flight cost
// a frame.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/request_ad_info.h"
#include "build_paths.h"
#include "host/frame_loop.h"
#include "host/http.h"
#include "host/log.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "online/service_settings.h"
#include "services/services_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A services server running inside the benchmark process, with its database in a temporary folder
// that lives as long as this object. The folder is named by process id, which keeps two benchmark
// processes apart; two of these alive in one process would share it.
struct Embedded {
  std::filesystem::path dir;
  std::unique_ptr<services::ServicesServer> server;
  explicit Embedded(int threads, bool syncEveryCommit = true) {
    dir = std::filesystem::temp_directory_path() / ("pux-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Stored() counts every row in the table, so events left by an earlier run must not be there.
    std::filesystem::remove(dir / "events.sqlite3");
    services::ServerConfig c;
    c.dataDir = PUX_SOURCE_DIR "/services";
    c.databasePath = (dir / "events.sqlite3").string();
    c.threads = threads;
    c.syncEveryCommit = syncEveryCommit;
    server = std::make_unique<services::ServicesServer>(c);
    std::string error;
    if (!server->Start(error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
  }
  ~Embedded() {
    // The server goes before the folder that holds its database.
    server.reset();
    std::filesystem::remove_all(dir);
  }
  // Counts the events through a read-only connection of its own, while the server still runs.
  // Returns -1 when the query gives no row.
  int64_t Stored() const {
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "events.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &q, nullptr);
    int64_t n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
  }
};

// A first start's whole chain: game values, global eCPM, country look-up, country eCPM.
void BM_StartToRemoteValuesReady(benchmark::State& state) {
  host::Log::SetEcho(false);
  Embedded services(4);
  ServiceSettings s;
  s.GameTag = "pux";
  s.PointAllAt(services.server->baseUrl());
  ServiceSettings::SetCurrent(s);
  host::Http::UseDefault();
  host::Prefs::UseMemory();
  std::vector<double> ms;
  for (auto _ : state) {
    host::Prefs::DeleteAll();  // a new installation asks for its country too
    host::Time::Reset();
    host::Scene scene;
    host::FrameLoop loop(scene);
    // Only ms starts here; the benchmark's own time also takes in clearing the settings and
    // building the scene.
    auto start = Clock::now();
    // The frames below follow each other without a pause, so readiness is noticed within one frame
    // of real time. The five-second cap ends the wait if the values never come.
    RequestAdInfo* info = scene.CreateObject("RequestAdInfo")->AddComponent<RequestAdInfo>();
    while (!info->initialized && Clock::now() - start < std::chrono::seconds(5)) loop.Frame(1.0f / 60.0f);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!info->initialized) state.SkipWithError("the remote values never became ready");
  }
  std::sort(ms.begin(), ms.end());
  // With 30 runs this is index 15, the upper of the two middle values.
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  // Client and settings are global, so they are put back before the server they point at is
  // destroyed at the end of the function.
  host::Http::Use(nullptr);
  ServiceSettings::SetCurrent({});
}
BENCHMARK(BM_StartToRemoteValuesReady)->Iterations(30)->Unit(benchmark::kMillisecond);

// 64 keep-alive clients posting as fast as the answers come; every answer means stored on disk.
void BM_AnalyticsUnder64Clients(benchmark::State& state) {
  constexpr int kClients = 64;
  const int perClient = static_cast<int>(state.range(0));
  // One server thread for each keep-alive client and eight to spare, 72 in all, so no client has
  // to wait for another's connection to end.
  Embedded services(kClients + 8, state.range(1) != 0);
  int port = services.server->port();
  double seconds = 0;
  std::vector<double> latencies;
  int64_t failed = 0;
  for (auto _ : state) {
    // Each client thread writes only to its own list, and the outer vector does not change while
    // they run, so the lists need no lock; the shared error count is atomic.
    std::vector<std::vector<double>> lat(kClients);
    std::atomic<int64_t> errors{0};
    // The throughput time covers starting the threads and connecting as well as the posts.
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);  // as curl (the game's client) does
        std::string body = "{\"playerID\":\"" + std::to_string(c) +
                           "\",\"gameName\":\"pux\",\"platform\":\"Android\",\"adType\":\"Rewarded\"}";
        lat[c].reserve(perClient);
        for (int i = 0; i < perClient; ++i) {
          auto t0 = Clock::now();
          auto r = client.Post("/Interact/PlayerWatchedAd", body, "application/json");
          lat[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          // The result is empty when no answer came at all, and only then is there an r.error() to
          // print instead of a status.
          if (!r || r->status != 200) {
            // The increment returns the old value atomically, so just one thread sees 0 and a
            // broken run prints one line instead of thousands.
            if (errors++ == 0)
              std::fprintf(stderr, "bench: a post failed: %s\n",
                           r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
          }
        }
      });
    }
    for (auto& t : threads) t.join();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& l : lat) latencies.insert(latencies.end(), l.begin(), l.end());
    failed += errors;
  }
  std::sort(latencies.begin(), latencies.end());
  // Failed posts have a latency too, so this counts every attempt: 64 clients with 250 events each
  // make 16,000.
  int64_t sent = static_cast<int64_t>(latencies.size());
  state.counters["events_per_s"] = static_cast<double>(sent) / seconds;
  state.counters["p50_ms"] = latencies[latencies.size() / 2];
  // For 16,000 latencies this is index 15,840 of the sorted list.
  state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["events_per_commit"] =
      static_cast<double>(sent) / static_cast<double>(services.server->batches());
  // Posts answered with 200 that have no row in the database: 16,000 sent, 3 failed and 15,997
  // stored give 0. A post that was stored although its answer failed would push this below zero.
  state.counters["lost"] = static_cast<double>(sent - failed - services.Stored());
}
// Args: events per client, and 1 to sync every commit (--sync full) or 0 (--sync normal).
BENCHMARK(BM_AnalyticsUnder64Clients)
    ->Args({250, 1})
    ->Args({250, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames while 32 fetches of a slow server (each answered after 50 ms) are always in flight.
void BM_FrameWhileFetching(benchmark::State& state) {
  host::Log::SetEcho(false);
  httplib::Server slow;
  // Each sleeping handler holds a thread, so the pool has to be larger than the 32 fetches in
  // flight, or they would queue and take longer than 50 ms. The server takes ownership of the
  // pool.
  slow.new_task_queue = [] { return new httplib::ThreadPool(40); };
  slow.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    res.set_content(std::string(20000, 'x'), "text/plain");
  });
  // Binding first makes the port known here, while listen_after_bind blocks and so needs a thread
  // of its own.
  int port = slow.bind_to_any_port("127.0.0.1");
  std::thread t([&] { slow.listen_after_bind(); });
  while (!slow.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  host::Http::UseDefault();
  host::Scene scene;
  host::FrameLoop loop(scene);
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/slow";
  std::vector<std::shared_ptr<host::HttpRequest>> inFlight;
  std::vector<double> frames;
  int64_t completed = 0;
  for (auto _ : state) {
    // The predicate also counts: ++completed runs only for a finished request and is never zero,
    // so that request is erased. The loop below then fills the list up to 32 again.
    std::erase_if(inFlight, [&](const auto& r) { return r->done() && ++completed; });
    while (inFlight.size() < 32) inFlight.push_back(host::Http::Get(url));
    // Only the frame is timed here; starting the fetches and the sleep count towards the
    // benchmark's own time, so the frame counters are the ones to read.
    auto t0 = Clock::now();
    loop.Frame(1.0f / 60.0f);
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the rest of a frame
  }
  // The worst frame on a busy machine is mostly the scheduler; the 99th percentile is the network's.
  std::sort(frames.begin(), frames.end());
  state.counters["p50_frame_ms"] = frames[frames.size() / 2];
  // Of 600 frames this is index 594, which leaves the five slowest above it.
  state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
  state.counters["worst_frame_ms"] = frames.back();
  state.counters["fetches_done"] = static_cast<double>(completed);
  // The requests and the client are let go while the server still answers. stop() then makes
  // listen_after_bind return, without which join() would wait forever.
  inFlight.clear();
  host::Http::Use(nullptr);
  slow.stop();
  t.join();
}
BENCHMARK(BM_FrameWhileFetching)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
