/*
 * Runs timed coroutines for their owners. A scheduler record holds root, the outermost frame, and
 * leaf, the frame to resume next: awaiting a child moves leaf down to it, and the child's end
 * moves leaf back to the parent. Each wait is stored in the leaf's promise, where RunPhase tests
 * it before resuming. Stopping a routine marks its record dead, and the record itself goes later,
 * so a phase can keep indexing the list.
 */
#include "host/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "host/log.h"
#include "host/routine_scheduler.h"
#include "host/scene.h"
#include "host/time.h"

namespace host {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
  promise_type& p = self.promise();
  // Returning the parent's handle continues it within the same resume call. A root has no parent,
  // so the no-op handle gives control back to Resume, which then sees root.done().
  if (p.parent) {
    if (p.record) p.record->leaf = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  std::fprintf(stderr, "a routine threw; game code must not throw\n");
  std::terminate();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  // A child starts suspended, so returning its handle runs its first step at once. Sharing the
  // parent's record lets waits deep in the chain update the same leaf.
  child.parent = parent;
  child.record = parent.promise().record;
  if (child.record) child.record->leaf = handle_;
  return handle_;
}

namespace Wait {
void Awaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = kind;
  p.issuedFrame = Time::frameCount;
  switch (kind) {
    case WaitKind::GameTime:
      // At game time 10.0, a wait of 0.5 gives until = 10.5.
      p.until = Time::timeAsDouble + amount;
      break;
    case WaitKind::RealTime:
      p.until = Time::realtimeSinceStartup + amount;
      break;
    default:
      p.until = 0.0;
      break;
  }
  p.predicate = std::move(predicate);
  if (p.record) p.record->leaf = h;
}
}  // namespace Wait

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  auto rec = std::make_unique<RoutineRecord>();
  RoutineRecord* r = rec.get();
  r->id = nextId_++;
  r->root = routine.Release();
  r->leaf = r->root;
  r->owner = owner;
  r->name = std::move(name);
  r->root.promise().record = r;
  records_.push_back(std::move(rec));
  if (owner) owner->routines_.push_back(r);
  RoutineHandle handle{r->id};
  // The first step runs before Start returns, so the handle may name a routine that has already
  // ended.
  Resume(r);
  return handle;
}

void RoutineScheduler::Resume(RoutineRecord* r) {
  r->running = true;
  r->leaf.resume();
  r->running = false;
  if (!r->alive) {
    // Stopped while it ran: its frame could not be destroyed then.
    if (r->root) r->root.destroy();
    r->root = r->leaf = {};
  } else if (r->root.done()) {
    Finish(r);
  }
}

void RoutineScheduler::Finish(RoutineRecord* r) {
  if (!r->alive) return;
  // Marked dead before the frame is destroyed, so a destructor in it that stops this routine again
  // returns at the top.
  r->alive = false;
  sweepNeeded_ = true;
  if (r->owner) std::erase(r->owner->routines_, r);
  if (!r->running && r->root) {
    r->root.destroy();
    r->root = r->leaf = {};
  }
}

void RoutineScheduler::Stop(RoutineRecord* r) {
  Finish(r);
}

void RoutineScheduler::StopAll(Component* owner) {
  // Finish edits owner->routines_, so take them out first.
  if (owner->routines_.empty()) return;
  auto list = std::move(owner->routines_);
  owner->routines_.clear();
  for (RoutineRecord* r : list) {
    // With no owner set, Finish leaves the owner's list alone.
    r->owner = nullptr;
    Finish(r);
  }
  // Hands the storage back, so the owner's next routine is recorded without allocating.
  if (owner->routines_.empty()) {
    list.clear();
    owner->routines_ = std::move(list);
  }
}

static bool Ready(const Routine::promise_type& p, bool endOfFrame) {
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  switch (p.wait) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      return Time::frameCount > p.issuedFrame;
    case WaitKind::EndOfFrame:
      return false;
    // A timed wait always lasts at least until the next frame, even for zero seconds.
    case WaitKind::GameTime:
      // The small tolerance absorbs rounding: until = 10.5 passes at 10.4999995.
      return Time::frameCount > p.issuedFrame && Time::timeAsDouble + 1e-6 >= p.until;
    case WaitKind::RealTime:
      return Time::frameCount > p.issuedFrame && Time::realtimeSinceStartup + 1e-6 >= p.until;
    case WaitKind::Until:
      return !p.predicate || p.predicate();
  }
  return true;
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
  // Routines started during this phase already ran their first step; they wait for the next one.
  size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineRecord* r = records_[i].get();
    if (!r->alive || r->running) continue;
    if (!Ready(r->leaf.promise(), endOfFrame)) continue;
    // Cleared before resuming, because the routine may store its next wait in this same promise.
    r->leaf.promise().wait = WaitKind::None;
    r->leaf.promise().predicate = nullptr;
    Resume(r);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (!sweepNeeded_) return;
  sweepNeeded_ = false;
  // A running record stays, since Resume still reads it once the coroutine suspends.
  std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& r) { return !r->alive && !r->running; });
}

void RoutineScheduler::Clear() {
  for (auto& r : records_) {
    if (r->alive) {
      if (r->owner) std::erase(r->owner->routines_, r.get());
      r->alive = false;
    }
    // A running frame cannot be destroyed here; Resume does it on seeing alive false.
    if (!r->running && r->root) {
      r->root.destroy();
      r->root = r->leaf = {};
    }
  }
  std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& r) { return !r->running; });
}

}  // namespace host
