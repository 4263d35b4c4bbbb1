// Costs of persistence per frame: the settings store's end-of-frame transaction and one atomic file
// write the size of a save file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/backends/null/memory_store.h"
#include "host/backends/sqlite/sqlite_store.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/settings_store.h"

namespace {

class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/pux-bench-XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "/tmp";
    host::DataFolder::Init(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("Achievement" + std::to_string(i) + "ID1");
  return keys;
}

// A busy frame: 20 changed integers, then the frame's flush.
void BM_SettingsFrameSqlite(benchmark::State& state) {
  BenchFolder folder;
  host::SettingsStore store(host::OpenSqliteSettings(host::kSettingsFileName));
  auto keys = Keys(static_cast<int>(state.range(0)));
  int v = 0;
  for (auto _ : state) {
    ++v;
    for (auto& k : keys) store.SetInt(k, v);
    store.Flush();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SettingsFrameSqlite)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SettingsFrameMemory(benchmark::State& state) {
  host::SettingsStore store(std::make_unique<host::MemorySettingsBackend>());
  auto keys = Keys(20);
  int v = 0;
  for (auto _ : state) {
    ++v;
    for (auto& k : keys) store.SetInt(k, v);
    store.Flush();
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_SettingsFrameMemory)->Unit(benchmark::kMicrosecond);

// A frame without changes costs only the check.
void BM_SettingsIdleFlush(benchmark::State& state) {
  BenchFolder folder;
  host::SettingsStore store(host::OpenSqliteSettings(host::kSettingsFileName));
  store.SetInt("coins", 1);
  store.Flush();
  for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_SettingsIdleFlush);

void BM_SettingsGetInt(benchmark::State& state) {
  host::SettingsStore store(std::make_unique<host::MemorySettingsBackend>());
  auto keys = Keys(200);
  for (auto& k : keys) store.SetInt(k, 1);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % keys.size()], 0));
}
BENCHMARK(BM_SettingsGetInt);

// One save-file-sized write: temporary file, fsync, rename, folder fsync.
void BM_AtomicWrite(benchmark::State& state) {
  BenchFolder folder;
  std::string bytes(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    if (!host::DataFolder::Write("save.json", bytes)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AtomicWrite)->Arg(20 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
