#pragma once
// Keeps a static engine part (input, tweens) hooked into the current frame loop. The hook is added
// the first time the part is used under a loop; when that loop goes away the part hears of it and
// hooks into the next loop on its next use.
#include "host/frame_loop.h"

namespace host {

class PhaseHook {
 public:
  // run: called in the phase every frame; loopGone: called when the hooked loop is destroyed.
  PhaseHook(FramePhase phase, void (*run)(), void (*loopGone)())
      : phase_(phase), run_(run), gone_(loopGone) {}
  PhaseHook(const PhaseHook&) = delete;
  PhaseHook& operator=(const PhaseHook&) = delete;

  // Hooks into FrameLoop::Current() unless already hooked there; false when there is no loop.
  bool Ensure();
  FrameLoop* loop() const { return loop_; }

 private:
  struct Sentinel;
  FramePhase phase_;
  void (*run_)();
  void (*gone_)();
  FrameLoop* loop_ = nullptr;
};

}  // namespace host
