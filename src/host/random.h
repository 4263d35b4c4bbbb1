#pragma once
// One seedable generator for the whole game, so a seed reproduces a run.
#include <cstdint>

namespace host {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [a, b); a when the range is empty.
  static int Range(int a, int b);
  // Float in [a, b].
  static float Range(float a, float b);
  // Float in [0, 1].
  static float value();
};

}  // namespace host
