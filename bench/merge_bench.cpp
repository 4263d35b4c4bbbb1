// Merging by hand on the game's own scene: one merge from the drop (the partner search, the new Pux
// from its pool, the two saves of the board, the effect and the sound), and one frame of a full board
// while the finger carries a Pux across it, drawn by the software renderer at the phone's size.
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
#include "creatures/drag_pux.h"
#include "creatures/pux.h"
#include "full_board.h"
#include "host/camera.h"
#include "host/data_folder.h"
#include "host/frame_loop.h"
#include "host/input.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/render.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "scene/content.h"
#include "scene/game_scene.h"

namespace {

// A minute of play, a dozen payouts of every Pux of the area in view (one every five seconds, each
// of a value drawn at random): the pools, the texts and their textures hold what the payouts take.
constexpr int kPastFirstPayouts = 60 * 60;
// Drawn frames measured once, after that minute (not run again for a longer measure).
constexpr int kDrawnFrames = 300;

// A game on a board whose three areas are full, in a data folder of its own.
class MergeGame {
 public:
  // warmFrames: frames run before the measure (loaded, scaled in, the camera arrived at 90).
  explicit MergeGame(host::PlatformMode mode, int warmFrames = 90) {
    host::Log::SetEcho(false);
    // The board at once, as automation starts the game, whichever benchmark runs first.
    FakeLoadingScreen::skipAtStart = true;
    host::Time::Reset();
    host::Random::Seed(3);
    host::Input::Reset();
    host::Prefs::UseMemory();
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetInt("lastEvolutionDiscovered", 17);  // every stage known: no splash in the way
    std::string error;
    if (!scene::LoadContent(scene::ContentDir(), content_, error)) host::Log::Error(error);
    host::DataFolder::Write("savedata.pux", FullBoard());
    host::PlatformOptions options;
    options.mode = mode;
    platform_ = host::Platform::Create(options);
    scene_ = std::make_unique<host::Scene>();
    loop_ = std::make_unique<host::FrameLoop>(*scene_);
    platform_->Attach(*loop_);
    game_ = scene::BuildGameScene(*scene_, content_);
    loop_->RunFixed(warmFrames, 1.0f / 60.0f);
  }
  ~MergeGame() {
    platform_->Detach();
    loop_.reset();
    scene_.reset();
  }

  host::FrameLoop& loop() { return *loop_; }
  const scene::GameScene& game() const { return game_; }
  const scene::Content& content() const { return content_; }

 private:
  std::string FullBoard() const { return bench::FullBoardSave(content_); }

  bench::DataFolder folder_;
  scene::Content content_;
  std::unique_ptr<host::Platform> platform_;
  std::unique_ptr<host::Scene> scene_;
  std::unique_ptr<host::FrameLoop> loop_;
  scene::GameScene game_;
};

// Two stage-2 Puxes dropped onto each other in area 0; the result is put away untimed, so every
// iteration merges on the same full board.
void BM_OneMergeFromTheDrop(benchmark::State& state) {
  MergeGame g(host::PlatformMode::Null);
  GameManager* gm = g.game().gameManager;
  const host::Vector3 spot = g.content().worlds[0].areas[0].center;
  int64_t merged = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host::GameObject* a = gm->SpawnNewPux(0, 2);
    host::GameObject* b = gm->SpawnNewPux(0, 2);
    a->transform()->SetPosition(spot);
    b->transform()->SetPosition(spot + host::Vector3(0.3f, 0.0f, 0.0f));
    DragPux* drag = a->GetComponent<DragPux>();
    state.ResumeTiming();

    drag->CheckForCombination();

    state.PauseTiming();
    if (!a->activeSelf() && !b->activeSelf()) ++merged;
    for (Pux* p : std::vector<Pux*>(Pux::ActivePuxs))
      if (p->evolutionIndex == 3 && glm::distance(p->transform()->position(), spot) < 0.5f) {
        gm->RemovePux(0, 0, p->gameObject());
        p->Release();
      }
    g.loop().Frame(1.0f / 60.0f);  // effects and deferred work of the merge settle
    state.ResumeTiming();
  }
  if (merged != state.iterations()) state.SkipWithError("a drop did not merge");
}
BENCHMARK(BM_OneMergeFromTheDrop)->Unit(benchmark::kMicrosecond);

// A full board while the hand carries a Pux from side to side (first argument 1), or with the
// pointer moving over it without a press (0), for comparison; drawn by the software renderer (second
// argument 1) or not drawn at all (0), to tell the game's share of the frame from the drawing. Past
// the first payouts: their "+N" texts rise and the coin counter changes in the measured frames.
void BM_FrameFullBoardWhileDragging(benchmark::State& state) {
  const bool dragging = state.range(0) != 0;
  MergeGame g(state.range(1) != 0 ? host::PlatformMode::Headless : host::PlatformMode::Null,
              kPastFirstPayouts);
  host::Camera* camera = g.game().mainCamera;
  Pux* carried = nullptr;
  for (Pux* p : Pux::ActivePuxs)
    if (p->areaIndex == 0) carried = p;
  if (!carried) {
    state.SkipWithError("no Pux in area 0");
    return;
  }
  const host::Vector3 start = carried->transform()->position();
  const host::Vector3 at = start + host::Vector3(0.0f, 0.6f, 0.0f);  // the body, above the feet
  const host::Vector3 s = camera->WorldToScreenPoint(at);
  if (dragging) host::Input::InjectPress(s.x, s.y);
  g.loop().Frame(1.0f / 60.0f);
  bench::AllocationWindow allocations;
  int64_t frames = 0;
  for (auto _ : state) {
    const float x = 120.0f + 300.0f * static_cast<float>(frames % 60) / 60.0f;
    host::Input::InjectMove(x, s.y);
    g.loop().Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] = allocations.PerIteration(frames);
  if (dragging && glm::distance(carried->transform()->position(), start) < 0.01f)
    state.SkipWithError("the Pux was not carried");
  host::Input::InjectRelease();
  g.loop().Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameFullBoardWhileDragging)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(kDrawnFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFullBoardWhileDragging)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMicrosecond);

// A full board while the view moves (the camera nudged every frame, as on the way between areas):
// the cached background is of no use, so this is the frame that draws every ground (the sky behind
// them is hidden); BM_FloorFrameMovingView is its floor.
void BM_FrameFullBoardViewMoving(benchmark::State& state) {
  MergeGame g(host::PlatformMode::Headless);
  host::Transform* camera = g.game().mainCamera->transform()->parent();  // the rig
  const host::Vector3 at = camera->localPosition;
  int64_t frames = 0;
  for (auto _ : state) {
    camera->localPosition = at + host::Vector3(0.001f * static_cast<float>(frames % 2), 0.0f, 0.0f);
    g.loop().Frame(1.0f / 60.0f);
    ++frames;
  }
  camera->localPosition = at;
  state.counters["drawCalls"] = host::Renderer::Current()->lastFrameStats().drawCalls;
  state.counters["quads"] = host::Renderer::Current()->lastFrameStats().quads;
}
BENCHMARK(BM_FrameFullBoardViewMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
