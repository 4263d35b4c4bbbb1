#pragma once
// The frame loop: input → HTTP completions → Starts → Updates → routines → tweens → render world →
// render UI → end-of-frame routines → deferred destroys → settings-store flush.
// Engine parts (input, HTTP, tweens, renderer, settings store) hook into their phase.
#include <functional>
#include <vector>

namespace host {

class Scene;

enum class FramePhase { Input, Http, Tweens, RenderWorld, RenderUi, Flush, Count };

class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The newest loop alive: when a loop made inside another's lifetime goes, the older one is current
  // again.
  static FrameLoop* Current() { return live_.empty() ? nullptr : live_.back(); }

  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int token);

  // One whole frame that took realDelta seconds of real time.
  void Frame(float realDelta);
  // Fixed steps, as headless runs and tests do.
  void RunFixed(int frames, float dt);

  Scene& scene() { return scene_; }

  // The hooks of one phase outside a frame: a drawing asked for between two frames.
  void RunPhase(FramePhase phase) { RunHooks(phase); }

 private:
  struct Hook {
    int token;
    FramePhase phase;
    std::function<void()> fn;
  };
  void RunHooks(FramePhase phase);

  static inline std::vector<FrameLoop*> live_;
  Scene& scene_;
  std::vector<Hook> hooks_;
  int nextToken_ = 1;
};

}  // namespace host
