/*
 * Deferred actions become coroutines that wait once and then call them, started on the owner; with
 * a null owner nothing is scheduled and the handle is empty.
 */
#include "core/extensions.h"

#include "host/scene.h"

namespace {

// By value, so the suspended coroutine owns the action; a reference could dangle before it
// resumes.
host::Routine RunNextFrame(std::function<void()> action) {
  co_await host::Wait::NextFrame();
  if (action) action();
}

host::Routine RunEndOfFrame(std::function<void()> action) {
  co_await host::Wait::EndOfFrame();
  if (action) action();
}

}  // namespace

host::RoutineHandle Extensions::ExecuteInNextFrame(host::Component* owner, std::function<void()> action) {
  if (!owner) return {};
  return owner->StartRoutine(RunNextFrame(std::move(action)));
}

host::RoutineHandle Extensions::ExecuteInEndOfFrame(host::Component* owner, std::function<void()> action) {
  if (!owner) return {};
  return owner->StartRoutine(RunEndOfFrame(std::move(action)));
}

std::string Extensions::Truncate(const std::string& value, int maxLength) {
  if (value.empty()) return value;
  if (maxLength <= 0) return {};
  size_t i = 0;
  int chars = 0;
  while (i < value.size() && chars < maxLength) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray 0x80 counts as one, so
    // the loop still advances.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i += len;
    ++chars;
  }
  // An incomplete last sequence carries i past the end: a lone 0xC3 gives 2, cut back to 1.
  return value.substr(0, std::min(i, value.size()));
}
