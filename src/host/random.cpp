#include "host/random.h"

#include <random>

namespace host {
namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0x5eed);
  return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  Engine().seed(seed);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Rejection-free mapping is good enough here; the range is tiny next to 2^64.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  double t = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
  float r = static_cast<float>(a + (b - a) * t);
  return r > b ? b : r;
}

float Random::value() {
  return Range(0.0f, 1.0f);
}

}  // namespace host
