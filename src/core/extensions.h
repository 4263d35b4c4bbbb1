#pragma once
// Small helpers shared by many parts of the game.
#include <functional>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/math.h"
#include "host/routine.h"

namespace host {
class Component;
}

class Extensions {
 public:
  // Runs the action once in the next frame, as one of the owner's routines: a deactivated or destroyed
  // owner drops it. An empty action is skipped.
  static host::RoutineHandle ExecuteInNextFrame(host::Component* owner, std::function<void()> action);
  // Same, at the end of the current frame (after it is drawn).
  static host::RoutineHandle ExecuteInEndOfFrame(host::Component* owner, std::function<void()> action);

  static host::Vector3 PuntoMedio(host::Vector3 me, host::Vector3 other) { return (me + other) * 0.5f; }
  // The first min(length, maxLength) characters (UTF-8 code points, so a letter is never cut in half).
  static std::string Truncate(const std::string& value, int maxLength);
  static host::DateTime Yesterday(host::DateTime date) { return date.AddDays(-1); }
};

class Utils {
 public:
  static host::Color ChangeAlpha(host::Color colour, float newAlpha) {
    colour.a = newAlpha;
    return colour;
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* list) {
    return list == nullptr || list->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
  }
};
