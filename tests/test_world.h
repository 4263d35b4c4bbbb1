#pragma once
// A headless world for tests: a fresh scene and frame loop, time reset, seeded random, quiet log. Tests
// choose their own settings store (host::Prefs::UseMemory or a shared memory backend for restarts).
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/time.h"

class TestWorld {
 public:
  explicit TestWorld(uint64_t seed = 1) {
    host::Time::Reset();
    host::Random::Seed(seed);
    host::Log::SetEcho(false);
  }
  ~TestWorld() { host::Log::SetEcho(true); }

  host::Scene& scene() { return scene_; }
  host::FrameLoop& loop() { return loop_; }
  host::GameObject* Create(std::string name = "object", host::Transform* parent = nullptr) {
    return scene_.CreateObject(std::move(name), parent);
  }
  void Step(int frames = 1, float dt = 1.0f / 60.0f) { loop_.RunFixed(frames, dt); }

 private:
  host::Scene scene_;
  host::FrameLoop loop_{scene_};
};
