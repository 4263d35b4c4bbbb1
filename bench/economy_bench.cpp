// One frame of game logic on a full board: every Pux producing coins (payouts shown only in the
// watched area), the crate timers running and crates falling, in the game's own scene from content.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "bench_folder.h"
#include "core/game_manager.h"
#include "creatures/pux.h"
#include "economy/box_sender.h"
#include "economy/crate.h"
#include "economy/upgrade_manager.h"
#include "host/data_folder.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "scene/content.h"
#include "scene/game_scene.h"

namespace {

void BM_EconomyFrameFullBoard(benchmark::State& state) {
  bench::DataFolder folder;
  host::Prefs::UseMemory();
  host::Prefs::SetInt("Tutorial", 1);
  host::Prefs::SetInt("boxWaitTime", 5);
  host::Prefs::SetInt("specialBoxEvolution", 2);
  host::Log::SetEcho(false);
  host::Time::Reset();
  host::Random::Seed(1);
  scene::Content content;
  std::string error;
  if (!scene::LoadContent(scene::ContentDir(), content, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    host::Scene scene;
    host::FrameLoop loop(scene);
    scene::GameScene game = scene::BuildGameScene(scene, content);
    loop.RunFixed(2, 1.0f / 60.0f);
    // Area 0 one short of full so crates keep their room; areas 1 and 2 full.
    GameManager* gm = game.gameManager;
    const bool full = state.range(0) >= 1;
    for (int area = 0; full && area < 3; ++area)
      for (int i = 0; i < gm->puxLimitPerArea - (area == 0 ? 1 : 0); ++i)
        gm->SpawnNewPux(0, area * 6 + i % 6);
    // Past the first payouts and crate drops, so the pools hold what a payout takes.
    loop.RunFixed(60 * 60, 1.0f / 60.0f);
    if (state.range(0) == 2) {
      // Only the crediting of a payout, as the game state does it (settings store and currency bar).
      const uint64_t before = bench::AllocationCount();
      int64_t credits = 0;
      for (auto _ : state) {
        gm->AddGameCurrency(coinType::Coin, "5");
        ++credits;
      }
      state.counters["allocs/credit"] = benchmark::Counter(
          static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(credits));
    } else {
      const uint64_t coinsBefore = gm->Coins();
      bench::AllocationWindow allocations;
      int64_t frames = 0;
      for (auto _ : state) {
        loop.Frame(1.0f / 60.0f);
        ++frames;
      }
      state.counters["allocs/frame"] = allocations.PerIteration(frames);
      state.counters["coins/frame"] =
          benchmark::Counter(static_cast<double>(gm->Coins() - coinsBefore) / frames);
      state.counters["crates"] =
          static_cast<double>(BoxSender::instance ? BoxSender::instance->crateList.size() : 0);
      state.counters["puxes"] = static_cast<double>(Pux::ActivePuxs.size());
    }
  }
  host::Log::SetEcho(true);
}
// Arg 0: the same scene with an empty board, to tell the board's cost from the rest of the frame.
// Arg 2: one coin credit alone.
BENCHMARK(BM_EconomyFrameFullBoard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
