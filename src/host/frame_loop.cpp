/*
 * Runs one frame as a fixed sequence of hook phases and scene steps, and keeps a list of live
 * loops whose last entry is the current one. Hooks of one phase run in the order they were added.
 */
#include "host/frame_loop.h"

#include "host/scene.h"
#include "host/time.h"

namespace host {

FrameLoop::FrameLoop(Scene& scene) : scene_(scene) {
  live_.push_back(this);
}

FrameLoop::~FrameLoop() {
  // Erased by value, not popped, since loops need not be destroyed in reverse order of creation.
  std::erase(live_, this);
  // The hooks go first: an owner told that its loop went must not find this one current.
  hooks_.clear();
}

int FrameLoop::AddHook(FramePhase phase, std::function<void()> hook) {
  int token = nextToken_++;
  hooks_.push_back({token, phase, std::move(hook)});
  return token;
}

void FrameLoop::RemoveHook(int token) {
  std::erase_if(hooks_, [token](const Hook& h) { return h.token == token; });
}

void FrameLoop::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) hooks_[i].fn();
}

void FrameLoop::Frame(float realDelta) {
  // Time moves first, so that every later step of the frame sees the new time.
  Time::Advance(realDelta);
  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::Http);
  scene_.RunStarts();
  scene_.RunUpdates();
  scene_.RunRoutines();
  RunHooks(FramePhase::Tweens);
  RunHooks(FramePhase::RenderWorld);
  RunHooks(FramePhase::RenderUi);
  scene_.RunEndOfFrame();
  // After the end-of-frame routines, so objects marked for destruction this frame last until those
  // have run.
  scene_.RunDestroys();
  RunHooks(FramePhase::Flush);
}

void FrameLoop::RunFixed(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Frame(dt);
}

}  // namespace host
