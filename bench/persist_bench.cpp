// Costs of persistence per frame: the settings store's end-of-frame transaction and one atomic file
// write the size of a save file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench_folder.h"
#include "host/backends/null/memory_store.h"
#include "host/backends/sqlite/sqlite_store.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/settings_store.h"

namespace {

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("Achievement" + std::to_string(i) + "ID1");
  return keys;
}

// A busy frame: 20 changed integers, then the frame's flush.
void BM_SettingsFrameSqlite(benchmark::State& state) {
  bench::DataFolder folder;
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
  bench::DataFolder folder;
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
  bench::DataFolder folder;
  std::string bytes(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    if (!host::DataFolder::Write("save.json", bytes)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AtomicWrite)->Arg(20 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A board of 60 Puxes as the save file holds it (~10 KB with the cosmetics tables).
std::string BoardText(int v) {
  std::string areas;
  for (int a = 0; a < 3; ++a) {
    areas += a ? ",{\"StoredPux\":[" : "{\"StoredPux\":[";
    for (int i = 0; i < 20; ++i)
      areas +=
          (i ? ",{\"evolutionIndex\":" : "{\"evolutionIndex\":") + std::to_string((i + v) % 6 + 6 * a) + "}";
    areas += "]}";
  }
  std::string row = "[false";
  for (int i = 1; i < 32; ++i) row += ",false";
  row += "]";
  std::string table = "[" + row;
  for (int i = 1; i < 22; ++i) table += "," + row;
  table += "]";
  return "{\"cookiePowerDuration\":5.0,\"worldData\":[{\"worldName\":null,\"AreaData\":[" + areas +
         "],\"StoredEtherealPux\":null}],\"headCosmetickUnlocked\":" + table +
         ",\"handCosmetickUnlocked\":" + table + "}";
}

// The frame of a purchase or a merge: the currencies and the board in one transaction, synced to the
// device (synchronous=FULL), then the save file replaced from it.
void BM_FrameCommitWithBoard(benchmark::State& state) {
  bench::DataFolder folder;
  host::SettingsStore store(host::OpenSqliteSettings(host::kSettingsFileName));
  int v = 0;
  for (auto _ : state) {
    ++v;
    store.SetString("coins", std::to_string(1000000 + v));
    store.SetInt("PUX0BOUGHT", v);
    store.SetString("LastExitTime", "2026-12-22 22:00:" + std::to_string(v % 60));
    store.StageFile("savedata.pux", [v] { return BoardText(v); });
    store.Flush();
  }
}
BENCHMARK(BM_FrameCommitWithBoard)->Unit(benchmark::kMicrosecond)->UseRealTime();

// An ordinary frame: coins and the time of the durable state, no board change.
void BM_FrameCommitWithoutBoard(benchmark::State& state) {
  bench::DataFolder folder;
  host::SettingsStore store(host::OpenSqliteSettings(host::kSettingsFileName));
  store.StageFile("savedata.pux", [] { return BoardText(0); });
  store.Flush();
  int v = 0;
  for (auto _ : state) {
    ++v;
    store.SetString("coins", std::to_string(1000000 + v));
    store.SetString("LastExitTime", "2026-12-22 22:00:" + std::to_string(v % 60));
    store.Flush();
  }
}
BENCHMARK(BM_FrameCommitWithoutBoard)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A start that finds the store damaged and brings it back from its last good copy.
void BM_StartRestoringTheLastGoodCopy(benchmark::State& state) {
  bench::DataFolder folder;
  {
    host::SettingsStore store(host::OpenSqliteSettings(host::kSettingsFileName));
    for (int i = 0; i < 200; ++i) store.SetInt("Achievement" + std::to_string(i), i);
    store.StageFile("savedata.pux", [] { return BoardText(0); });
  }
  { host::SettingsStore store(host::OpenSqliteSettings(host::kSettingsFileName)); }  // the last good copy
  const std::string live = host::DataFolder::FullPath(host::kSettingsFileName);
  host::Log::SetEcho(false);
  for (auto _ : state) {
    state.PauseTiming();
    host::DataFolder::Write(host::kSettingsFileName, std::string(8192, '\x42'));
    for (const auto& e : std::filesystem::directory_iterator(host::DataFolder::Path()))
      if (e.path().filename().string().find(".corrupt") != std::string::npos)
        std::filesystem::remove(e.path());
    state.ResumeTiming();
    host::SettingsStore store(host::OpenSqliteSettings(host::kSettingsFileName));
    if (store.GetInt("Achievement199", 0) != 199) state.SkipWithError("not restored");
  }
  host::Log::SetEcho(true);
}
BENCHMARK(BM_StartRestoringTheLastGoodCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
