#pragma once
// The one way an engine part hooks into the frame loop: input, HTTP, tweens, UI drawing, audio and the
// settings store each own a FrameHook for their phase. A part may outlive the loop or be created
// before it, so Attach() hooks into FrameLoop::Current() (again, when the loop changed) and is cheap
// when already attached; without a loop it does nothing.
//
//   FrameHook hook{FramePhase::Tweens, [] { Tick(); }, [] { DropAll(); }};
//   hook.Attach();  // at every use: the first use under a new loop hooks in
//
// The loop's copy of the hook holds a link back to its owner: when the loop goes, the link tells the
// owner (and runs loopGone, if given); when the owner goes first, it unhooks itself.
#include <functional>
#include <memory>

#include "host/frame_loop.h"

namespace host {

class FrameHook {
 public:
  FrameHook(FramePhase phase, std::function<void()> run, std::function<void()> loopGone = {})
      : phase_(phase), run_(std::move(run)), gone_(std::move(loopGone)) {}
  ~FrameHook() { Detach(); }
  FrameHook(const FrameHook&) = delete;
  FrameHook& operator=(const FrameHook&) = delete;

  // False when there is no loop to attach to.
  bool Attach() {
    FrameLoop* loop = FrameLoop::Current();
    if (!loop) return false;
    if (loop == loop_ && !link_.expired()) return true;
    Detach();
    auto link = std::make_shared<Link>(this);
    link_ = link;
    loop_ = loop;
    token_ = loop->AddHook(phase_, [link] { link->owner->run_(); });
    return true;
  }

  void Detach() {
    if (auto link = link_.lock()) {
      link->owner = nullptr;  // an unhook, not a loop that went
      loop_->RemoveHook(token_);
    }
    link_.reset();
    loop_ = nullptr;
    token_ = 0;
  }

  bool attached() const { return !link_.expired(); }

 private:
  struct Link {
    explicit Link(FrameHook* o) : owner(o) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() {
      if (!owner) return;
      owner->loop_ = nullptr;
      owner->token_ = 0;
      if (owner->gone_) owner->gone_();
    }
    FrameHook* owner;
  };

  FramePhase phase_;
  std::function<void()> run_;
  std::function<void()> gone_;
  FrameLoop* loop_ = nullptr;
  int token_ = 0;
  std::weak_ptr<Link> link_;
};

}  // namespace host
