// One frame of game logic on a full board while the powers run: the magnet active with the finger
// held on area 0 (a merge search every frame outside its pause), a cookie's effect on every Pux of the
// watched area, and the crate rain speeding the crate timers; in the game's own scene from content.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "bench_folder.h"
#include "core/game_manager.h"
#include "creatures/pux.h"
#include "economy/coins_generator.h"
#include "economy/crate_rain_power.h"
#include "economy/pux_magnet.h"
#include "host/camera.h"
#include "host/data_folder.h"
#include "host/frame_loop.h"
#include "host/input.h"
#include "host/log.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "scene/content.h"
#include "scene/game_scene.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Fewer frames than a cookie's 30 s: the effect runs through the whole measure.
constexpr int kFrames = 1500;

void BM_PowersFrameFullBoard(benchmark::State& state) {
  bench::DataFolder folder;
  host::Prefs::UseMemory();
  host::Prefs::SetInt("Tutorial", 1);
  host::Prefs::SetInt("boxWaitTime", 5);
  host::Prefs::SetInt("lastEvolutionDiscovered", 17);  // no discovery card in the way
  host::Log::SetEcho(false);
  host::Time::Reset();
  host::Random::Seed(1);
  host::Input::Reset();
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
    loop.RunFixed(2, kStep);
    GameManager* gm = game.gameManager;
    for (int area = 0; area < 3; ++area)
      for (int i = 0; i < gm->puxLimitPerArea - (area == 0 ? 1 : 0); ++i)
        gm->SpawnNewPux(0, area * 6 + i % 6);
    loop.RunFixed(60 * 60, kStep);  // past the first payouts and crate drops: the pools hold what they take
    const bool powers = state.range(0) == 1;
    if (powers) {
      int fed = 0;
      for (Pux* p : Pux::ActivePuxs)
        if (p->areaIndex == 0 && p->coinsGenerator && p->coinsGenerator->TryApplyNasheCookie()) ++fed;
      state.counters["fed"] = fed;
      game.puxMagnet->activeTime = 1e6f;  // active through the whole measure
      game.puxMagnet->Activate();
      for (const auto& o : scene.objects())
        if (auto* rain = o->GetComponent<CrateRainPower>()) rain->ActivatePower();
      const host::Vector3 centre = content.worlds[0].areas[0].center;
      const host::Vector3 s = game.mainCamera->WorldToScreenPoint(centre);
      host::Input::InjectPress(s.x, s.y);
      // The pairs under the finger merge first; then every frame outside the pause searches.
      loop.RunFixed(60 * 5, kStep);
    }
    bench::AllocationWindow allocations;
    int64_t frames = 0;
    for (auto _ : state) {
      loop.Frame(kStep);
      ++frames;
    }
    state.counters["allocs/frame"] = allocations.PerIteration(frames);
    state.counters["puxes"] = static_cast<double>(Pux::ActivePuxs.size());
    if (powers && !(game.puxMagnet->IsActive() && CrateRainPower::isPowerActive))
      state.SkipWithError("a power ended before the measure did");
    host::Input::InjectRelease();
    loop.Frame(kStep);
  }
  host::Log::SetEcho(true);
}
// Arg 0: the same full board without the powers, for comparison.
BENCHMARK(BM_PowersFrameFullBoard)->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
