#pragma once
// Timed routines on C++20 coroutines. A routine is owned by a component (Component::StartRoutine);
// deactivating or destroying the owner stops it and destroys its frame, so RAII releases what it held.
//
//   Routine Blink(float period) {                  // pass state as parameters, not lambda captures:
//     while (true) { co_await Wait::Seconds(period); ... }   // parameters live in the frame
//   }
//   auto h = StartRoutine(Blink(0.5f));
//
// Awaitables: Wait::Seconds (game time), Wait::RealSeconds, Wait::NextFrame, Wait::EndOfFrame,
// Wait::Until(pred), and another Routine (runs as a child; the parent resumes when it ends).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace host {

struct RoutineRecord;

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int issuedFrame = 0;
    std::function<bool()> predicate;
    Handle parent;
    RoutineRecord* record = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What StartRoutine returns; 0 means "no routine".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace Wait {

struct Awaiter {
  WaitKind kind;
  double amount = 0.0;
  std::function<bool()> predicate;

  bool await_ready() const { return kind == WaitKind::Until && (!predicate || predicate()); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Game seconds: stands still while Time::timeScale is 0.
inline Awaiter Seconds(float s) {
  return {WaitKind::GameTime, s, {}};
}
inline Awaiter RealSeconds(float s) {
  return {WaitKind::RealTime, s, {}};
}
inline Awaiter NextFrame() {
  return {WaitKind::NextFrame, 0.0, {}};
}
// After the frame is drawn, in the same frame.
inline Awaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0.0, {}};
}
// Checked once per frame in the routine phase; resumes right away when already true.
inline Awaiter Until(std::function<bool()> pred) {
  return {WaitKind::Until, 0.0, std::move(pred)};
}

}  // namespace Wait
}  // namespace host
