// [MATH] colours and noise; the small vector and colour helpers live in sprites.h.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sprites.h"

namespace sprites {
namespace {

// Keeps the low 24 bits and divides by their largest value, so the result runs from 0 to 1 with
// both ends included.
float Hash2(int x, int y, uint32_t seed) {
  return (Hash(static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed) &
          0xffffff) /
         16777215.0f;
}

}  // namespace

Col Hsv(float h, float s, float v, float a) {
  // The second fmod brings negative hues into range: -30 becomes 330, then sector position 5.5.
  h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f) / 60.0f;
  int i = static_cast<int>(h) % 6;
  float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}
void ToHsv(Col c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  // Greys have no hue; 0 is returned, which also avoids dividing by a tiny d.
  if (d <= 1e-6f) {
    h = 0;
  } else if (mx == c.r) {
    h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
  } else if (mx == c.g) {
    h = 60 * ((c.b - c.r) / d + 2);
  } else {
    h = 60 * ((c.r - c.g) / d + 4);
  }
}
Col InkOf(Col c) {
  // Keeps the hue but cuts the value to 34%. The added 0.25 saturation gives even a grey a tinted
  // ink, at hue 0.
  float h, s, v;
  ToHsv(c, h, s, v);
  return Hsv(h, std::min(1.0f, s * 0.9f + 0.25f), v * 0.34f, c.a);
}

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
// Value noise with a period (cells), so textures built from it tile.
float Noise(float x, float y, int period, uint32_t seed) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - xi, fy = y - yi;
  auto at = [&](int i, int j) {
    // C++ remainders can be negative, so the period is added before the second one: -1 with period
    // 4 gives 3.
    int pi = ((i % period) + period) % period, pj = ((j % period) + period) % period;
    return Hash2(pi, pj, seed);
  };
  float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  return Mix(Mix(at(xi, yi), at(xi + 1, yi), ux), Mix(at(xi, yi + 1), at(xi + 1, yi + 1), ux), uy);
}
// The period doubles along with the coordinates, so every octave still wraps at the same place.
// Dividing by norm keeps the sum within 0 to 1; octaves must be at least 1.
float Fbm(float x, float y, int period, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, period, seed + static_cast<uint32_t>(i) * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace sprites
