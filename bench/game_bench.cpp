// The game with a full board (three areas at puxLimitPerArea): start-up to the first frame, one save
// of the board, and one frame, drawn by the software renderer at the phone's size; and the same frame
// with the daily wheel spinning or the customization preview open over the board.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/loading_screens.h"
#include "alloc_counter.h"
#include "bench_folder.h"
#include "core/game_manager.h"
#include "core/save_system.h"
#include "creatures/pux.h"
#include "full_board.h"
#include "host/data_folder.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "host/ui/wheel_picker.h"
#include "progression/cosmetic_holder.h"
#include "scene/content.h"
#include "scene/game_scene.h"

namespace {

const scene::Content& GameContent() {
  static scene::Content content = [] {
    scene::Content c;
    std::string error;
    if (!scene::LoadContent(scene::ContentDir(), c, error)) host::Log::Error(error);
    return c;
  }();
  return content;
}

using bench::FullBoardSave;

struct Session {
  std::unique_ptr<host::Platform> platform;
  std::unique_ptr<host::Scene> scene;
  std::unique_ptr<host::FrameLoop> loop;
};

void StartSession(Session& s, const std::string& save) {
  // The board at once, as automation starts the game: otherwise whichever benchmark runs first in
  // the process would time frames of the start-up loading screen.
  FakeLoadingScreen::skipAtStart = true;
  host::Time::Reset();
  host::Random::Seed(1);
  host::Prefs::UseMemory();
  host::Prefs::SetInt("Tutorial", 1);
  host::DataFolder::Write("savedata.pux", save);
  s.scene = std::make_unique<host::Scene>();
  s.loop = std::make_unique<host::FrameLoop>(*s.scene);
  s.platform->Attach(*s.loop);
  scene::BuildGameScene(*s.scene, GameContent());
  s.loop->Frame(1.0f / 60.0f);
}

void EndSession(Session& s) {
  s.platform->Detach();
  s.loop.reset();
  s.scene.reset();
}

std::unique_ptr<host::Platform> HeadlessPlatform() {
  host::PlatformOptions options;
  options.mode = host::PlatformMode::Headless;
  return host::Platform::Create(options);
}

void BM_StartUpToFirstFrameFullBoard(benchmark::State& state) {
  host::Log::SetEcho(false);
  bench::DataFolder folder;
  Session s;
  s.platform = HeadlessPlatform();
  const std::string save = FullBoardSave(GameContent());
  StartSession(s, save);  // textures and sounds are loaded once, as a running game has them
  EndSession(s);
  for (auto _ : state) {
    StartSession(s, save);
    state.PauseTiming();
    if (Pux::ActivePuxs.size() != static_cast<size_t>(3 * GameContent().puxLimitPerArea))
      state.SkipWithError("the board did not come back whole");
    EndSession(s);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstFrameFullBoard)->Unit(benchmark::kMillisecond);

// A save listing N Puxes spread over the areas and their stages, far beyond the areas' limits:
// start-up reads them all, puts each area's limit on the board, keeps the file aside and writes once.
std::string CrowdedBoardSave(const scene::Content& c, int n) {
  GameData data;
  data.worldData.resize(1);
  data.worldData[0].AreaData.resize(static_cast<size_t>(c.numberOfAreas));
  for (int i = 0; i < n; ++i) {
    const int a = i % c.numberOfAreas;
    data.worldData[0].AreaData[static_cast<size_t>(a)].StoredPux.push_back(
        {nullptr, a * c.puxPerArea + i % c.puxPerArea});
  }
  return SaveSystem::SerializeGameData(data);
}

void BM_StartUpWithStoredPuxes(benchmark::State& state) {
  host::Log::SetEcho(false);
  bench::DataFolder folder;
  Session s;
  host::PlatformOptions options;
  options.mode = host::PlatformMode::Null;
  s.platform = host::Platform::Create(options);
  const std::string save = CrowdedBoardSave(GameContent(), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StartSession(s, save);
    state.PauseTiming();
    if (Pux::ActivePuxs.size() != static_cast<size_t>(3 * GameContent().puxLimitPerArea))
      state.SkipWithError("the board is not full");
    EndSession(s);
    // The copies kept aside, so the next start finds the same folder.
    for (int n = 0;; ++n) {
      const std::string kept =
          n == 0 ? "savedata.pux.repaired" : "savedata.pux.repaired." + std::to_string(n);
      if (!host::DataFolder::Exists(kept)) break;
      host::DataFolder::Delete(kept);
    }
    state.ResumeTiming();
  }
  state.counters["saveBytes"] = static_cast<double>(save.size());
}
BENCHMARK(BM_StartUpWithStoredPuxes)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SaveFullBoard(benchmark::State& state) {
  host::Log::SetEcho(false);
  bench::DataFolder folder;
  Session s;
  s.platform = HeadlessPlatform();
  StartSession(s, FullBoardSave(GameContent()));
  GameManager* gm = GameManager::Instance;
  for (auto _ : state) gm->SaveGameData();
  state.counters["bytes"] = static_cast<double>(SaveSystem::SerializeGameData(gm->gameData).size());
  EndSession(s);
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

void BM_FrameFullBoard(benchmark::State& state) {
  host::Log::SetEcho(false);
  bench::DataFolder folder;
  Session s;
  s.platform = HeadlessPlatform();
  StartSession(s, FullBoardSave(GameContent()));
  // A minute of play (a payout every five seconds a Pux, each of a value drawn at random): "+N"
  // texts rise, the coin counter changes, and the pools, texts and textures hold what that takes.
  s.loop->RunFixed(60 * 60, 1.0f / 60.0f);
  bench::AllocationWindow allocations;
  for (auto _ : state) s.loop->Frame(1.0f / 60.0f);
  state.counters["allocs/frame"] = allocations.PerIteration(state.iterations());
  EndSession(s);
}
// Measured once, after that minute: a longer measure is not worth another minute.
BENCHMARK(BM_FrameFullBoard)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Range 0: the daily wheel spinning (its pieces, icons, labels and ticks); 1: the customization
// window on a stage wearing a hat and a hand item (the preview recoloured by its hue); 2: the wheel's
// window standing still, to tell the spin from the window's own drawing. Opened after a minute of
// play, as BM_FrameFullBoard measures the board, and measured ten seconds later: the payouts go on
// under the window, and the rendered texts take those seconds to hold the window's texts besides
// the board's, as many of them at once as payouts coming together show.
void BM_FrameProgressionWindow(benchmark::State& state) {
  host::Log::SetEcho(false);
  bench::DataFolder folder;
  Session s;
  s.platform = HeadlessPlatform();
  StartSession(s, FullBoardSave(GameContent()));
  s.loop->RunFixed(60 * 60, 1.0f / 60.0f);
  const bool wheel = state.range(0) != 1;
  host::GameObject* window = s.scene->Find(wheel ? "RouletteWindow" : "CustomizationWindow");
  if (!window) {
    state.SkipWithError("no progression window in the scene");
    EndSession(s);
    return;
  }
  window->SetActive(true);
  if (!wheel) {
    CosmeticHolder::UnlockCosmetic(0, CosmeticPlace::Head, 0);
    CosmeticHolder::UnlockCosmetic(0, CosmeticPlace::Hand, 0);
    CosmeticHolder::UpdateAllPuxCosmetics(0, CosmeticPlace::Head, 0);
    CosmeticHolder::UpdateAllPuxCosmetics(0, CosmeticPlace::Hand, 0);
    host::Prefs::SetFloat("HueIndex0", 0.3f);
  }
  s.loop->RunFixed(600, 1.0f / 60.0f);  // grown in, two rounds of payouts
  if (state.range(0) == 0) {
    auto* picker = s.scene->Find("RouletteWheel")->GetComponent<host::ui::WheelPicker>();
    picker->spinDuration = 1e9f;  // keeps turning through the whole run
    picker->Spin();
  }
  bench::AllocationWindow allocations;
  for (auto _ : state) s.loop->Frame(1.0f / 60.0f);
  state.counters["allocs/frame"] = allocations.PerIteration(state.iterations());
  EndSession(s);
}
// Measured once, as BM_FrameFullBoard.
BENCHMARK(BM_FrameProgressionWindow)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
