#include "host/phase_hook.h"

#include <memory>

namespace host {

// Lives inside the loop's copy of the hook, so it dies with the loop (or with RemoveHook).
struct PhaseHook::Sentinel {
  Sentinel(PhaseHook* o, FrameLoop* l) : owner(o), loop(l) {}
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  ~Sentinel() {
    if (owner->loop_ != loop) return;
    owner->loop_ = nullptr;
    owner->gone_();
  }
  PhaseHook* owner;
  FrameLoop* loop;
};

bool PhaseHook::Ensure() {
  FrameLoop* current = FrameLoop::Current();
  if (!current) return false;
  if (loop_ == current) return true;
  loop_ = current;
  auto sentinel = std::make_shared<Sentinel>(this, current);
  current->AddHook(phase_, [sentinel, run = run_] { run(); });
  return true;
}

}  // namespace host
