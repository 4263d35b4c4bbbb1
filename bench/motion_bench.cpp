// Per-frame cost of the tween manager and of sphere overlaps over many colliders.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "host/frame_loop.h"
#include "host/physics.h"
#include "host/scene.h"
#include "host/time.h"
#include "host/tween.h"

namespace {

// 1,000 endless tweens of every transform kind plus value tweens; one frame per iteration.
void BM_TweenFrame1000(benchmark::State& state) {
  host::Time::Reset();
  host::Scene scene;
  host::FrameLoop loop(scene);
  // The value tweens add to this local through a captured reference, so it has to outlive them;
  // CancelAll at the end drops them before it goes out of scope.
  float sink = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    host::GameObject* go = scene.CreateObject("t");
    // The five kinds take turns, 200 tweens each: i = 7 gives 7 % 5 = 2, a scale tween.
    switch (i % 5) {
      case 0:
        host::Tween::Move(go, host::Vector3(1, 2, 3), 0.7f).SetLoopPingPong();
        break;
      case 1:
        host::Tween::MoveLocalY(go, 4.0f, 0.9f).SetEase(host::Ease::OutBounce).SetLoopPingPong();
        break;
      case 2:
        host::Tween::Scale(go, host::Vector3(2), 0.5f).SetEase(host::Ease::OutBack).SetRepeat();
        break;
      case 3:
        host::Tween::RotateAroundLocal(go, {0, 1, 0}, 360.0f, 1.3f).SetRepeat();
        break;
      case 4:
        host::Tween::Value(go, 0.0f, 1.0f, 0.6f, [&sink](float v) { sink += v; }).SetLoopPingPong();
        break;
    }
  }
  // The allocation count starts only after these frames, so what creating the tweens and first
  // stepping them allocates stays out of allocs/frame.
  loop.RunFixed(3, 1.0f / 60.0f);  // steady state
  uint64_t before = bench::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    loop.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(sink);
    ++frames;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                      static_cast<double>(frames));
  state.counters["tweens"] = host::Tween::activeCount();
  host::Tween::CancelAll();
}
BENCHMARK(BM_TweenFrame1000)->Unit(benchmark::kMicrosecond);

// One OverlapSphere among 500 colliders (half spheres, half boxes) spread over a 50 x 50 board.
void BM_OverlapSphere500(benchmark::State& state) {
  host::Scene scene;
  for (int i = 0; i < 500; ++i) {
    host::GameObject* go = scene.CreateObject("c");
    go->layer = i % 4;
    // A grid of 25 columns, 2 apart, and 20 rows, 2.5 apart: i = 499 is column 24 of row 19, so x
    // = 48 and z = 47.5.
    go->transform()->SetPosition(
        {static_cast<float>(i % 25) * 2.0f, 0.0f, static_cast<float>(i / 25) * 2.5f});
    if (i % 2)
      go->AddComponent<host::SphereCollider>();
    else
      go->AddComponent<host::BoxCollider>();
  }
  host::Collider* buffer[16];
  int probe = 0, found = 0;
  uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    // Both coordinates stay within 0 to 49. As 7 and 50 share no factor, z takes all 50 values
    // before the centres repeat: probe 8 gives x = 8 and z = 56 % 50 = 6.
    host::Vector3 at(static_cast<float>(probe % 50), 0.0f, static_cast<float>((probe * 7) % 50));
    found += host::Physics::OverlapSphere(at, 1.5f, buffer, 16, 0b0101);
    ++probe;
    benchmark::DoNotOptimize(buffer);
  }
  // probe went up once per iteration, so it is the number of queries.
  state.counters["allocs/query"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(probe));
  state.counters["found/query"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(probe));
}
BENCHMARK(BM_OverlapSphere500)->Unit(benchmark::kMicrosecond);

}  // namespace
