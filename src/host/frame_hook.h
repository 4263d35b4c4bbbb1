#pragma once
// A frame-loop hook owned by an engine service that may outlive the loop, or be created before it.
// Attach() hooks into FrameLoop::Current() (again, if the loop changed); the destructor unhooks only
// when the loop is still alive, which the link tells: the loop destroys its hooks, and with them the
// link's last owner.
#include <functional>
#include <memory>

#include "host/frame_loop.h"

namespace host {

class FrameHook {
 public:
  FrameHook(FramePhase phase, std::function<void()> fn) : phase_(phase), fn_(std::move(fn)) {}
  ~FrameHook() { Detach(); }
  FrameHook(const FrameHook&) = delete;
  FrameHook& operator=(const FrameHook&) = delete;

  // Cheap when already attached to the current loop; does nothing without a loop.
  void Attach() {
    FrameLoop* loop = FrameLoop::Current();
    if (!loop || (loop == loop_ && !link_.expired())) return;
    Detach();
    auto link = std::make_shared<char>(0);
    link_ = link;
    loop_ = loop;
    token_ = loop->AddHook(phase_, [fn = &fn_, link] { (*fn)(); });
  }

  void Detach() {
    if (!link_.expired()) loop_->RemoveHook(token_);
    link_.reset();
    loop_ = nullptr;
    token_ = 0;
  }

  bool attached() const { return !link_.expired(); }

 private:
  FramePhase phase_;
  std::function<void()> fn_;
  FrameLoop* loop_ = nullptr;
  int token_ = 0;
  std::weak_ptr<char> link_;
};

}  // namespace host
