#pragma once
// A template that pools copy. Where an editor would keep a prefab asset, the scene builder keeps a
// function that gives a new object its components and values.
#include <functional>
#include <string>

#include "host/math.h"

namespace host {
class GameObject;
}

struct Prefab {
  std::string name;
  host::Vector3 position{0.0f};  // the template's position: its x is the x of every copy
  // Fills a new, inactive object (components are added while it is inactive, so Awake runs first).
  std::function<void(host::GameObject&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};
