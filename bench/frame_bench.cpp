// The frame loop's own overhead: many idle components and many suspended routines.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/scene.h"
#include "host/time.h"

using namespace host;

namespace {

class Idle : public Component {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

class Sleeper : public Component {
 public:
  // At 1/60 s a frame the wait lasts about 60,000 frames, so in a shorter run the routine stays
  // suspended and costs only what the loop spends on waiting ones. It never finishes by itself.
  Routine Sleep() {
    while (true) co_await Wait::Seconds(1000.0f);
  }
};

// Shared body of the benchmarks below: setup fills the scene with as many items as the benchmark's
// Arg says, then single frames are timed.
template <class Setup>
void RunFrames(benchmark::State& state, Setup setup) {
  Time::Reset();
  Scene scene;
  FrameLoop loop(scene);
  setup(scene, static_cast<int>(state.range(0)));
  loop.RunFixed(3, 1.0f / 60.0f);  // starts done, steady state reached
  // Taken after setup and the first frames, so building the scene isn't counted. The counter
  // covers the whole process: 120 allocations over 60 frames would report 2.
  uint64_t before = bench::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    loop.Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                      static_cast<double>(frames));
}

void BM_FrameIdleComponents(benchmark::State& state) {
  RunFrames(state, [](Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.CreateObject("idle")->AddComponent<Idle>();
  });
}
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameSuspendedRoutines(benchmark::State& state) {
  RunFrames(state, [](Scene& scene, int n) {
    // One component owns all the routines, which keeps the cost of components out of the figure.
    auto* owner = scene.CreateObject("sleepers")->AddComponent<Sleeper>();
    for (int i = 0; i < n; ++i) owner->StartRoutine(owner->Sleep());
  });
}
BENCHMARK(BM_FrameSuspendedRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameComponentsAndRoutines(benchmark::State& state) {
  RunFrames(state, [](Scene& scene, int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = scene.CreateObject("both");
      go->AddComponent<Idle>();
      auto* s = go->AddComponent<Sleeper>();
      s->StartRoutine(s->Sleep());
    }
  });
}
BENCHMARK(BM_FrameComponentsAndRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
