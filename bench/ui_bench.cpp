// The whole interface per frame with SDL's software renderer at the phone's size: a panel with one of
// every control (texts with accents and colour tags, a scroll list, a spinning wheel...), the event
// system raycasting the pointer, and the drawing; alone, and over 500 creature sprites. The time per
// iteration is the time per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "host/camera.h"
#include "host/frame_loop.h"
#include "host/input.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/sprite_renderer.h"
#include "host/time.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/wheel_picker.h"
#include "host/ui/widget_gallery.h"

using namespace host;

namespace {

// The interface alone (range 0 = 0) or over a world of that many creature sprites.
void BM_FullUi(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  Time::Reset();
  Random::Seed(7);
  Screen::SetSize(540, 960);
  Scene scene;
  FrameLoop loop(scene);
  PlatformOptions opt;
  opt.mode = PlatformMode::Headless;
  opt.width = 540;
  opt.height = 960;
  auto platform = Platform::Create(opt);
  if (!platform) {
    state.SkipWithError("no headless platform");
    return;
  }
  platform->Attach(loop);
  if (sprites > 0) {
    auto* cam = scene.CreateObject("camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 12, -8});
    cam->transform()->SetEulerAngles({42, 0, 0});
    for (int i = 0; i < sprites; ++i) {
      auto* go = scene.CreateObject("pux");
      go->transform()->SetPosition({Random::Range(-5.0f, 5.0f), 0, Random::Range(4.0f, 14.0f)});
      auto* s = go->AddComponent<SpriteRenderer>();
      s->sprite = platform->renderer().LoadSprite("sprites/pux_" + std::to_string(10 + i % 8) + ".png");
      s->size = {1.2f, 1.2f};
      s->faceCamera = true;
    }
  }
  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<ui::Canvas>();
  canvasObject->AddComponentWith<ui::CanvasScaler>([](ui::CanvasScaler& s) {
    s.referenceResolution = {1080, 1920};
  });
  scene.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  ui::WidgetGallery g = ui::BuildWidgetGallery(scene, canvasObject->transform());
  loop.RunFixed(3, 1.0f / 60.0f);  // warm the font caches
  g.wheel->spinDuration = 1e9f;    // keeps turning through the whole run
  g.wheel->Spin();
  // The pointer rests over the panel, so every frame raycasts through it.
  Input::InjectMove(200, 700);
  uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) loop.Frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocations) / state.iterations());
  state.counters["texts/frame"] = static_cast<double>(platform->renderer().lastFrameStats().texts.size());
  state.counters["draws/frame"] = static_cast<double>(platform->renderer().lastFrameStats().drawCalls);
  platform->Detach();
}
BENCHMARK(BM_FullUi)->ArgName("sprites")->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
