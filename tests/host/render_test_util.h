/*
 * Pictures are RGBA bytes, four to a pixel, row after row: Solid fills such a buffer, and
 * ExpectRgb reads one through At, leaving alpha unchecked.
 */
#pragma once
// Small textures made in code and pixel checks, for the rendering tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/render.h"

namespace render_test {

inline std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return px;
}

struct Rgb {
  int r, g, b;
};

// Pixel (45, 80) of a picture 90 wide starts at byte (80 * 90 + 45) * 4 = 28980. The caller keeps
// x and y inside the picture.
inline Rgb At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2]};
}

inline void ExpectRgb(const std::vector<uint8_t>& rgba, int width, int x, int y, Rgb want,
                      int tolerance = 2) {
  Rgb got = At(rgba, width, x, y);
  EXPECT_NEAR(got.r, want.r, tolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "green at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "blue at " << x << "," << y;
}

// The process id keeps test processes running at the same time from sharing a file.
inline std::string TempPng(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("pux_") + name + "_" + std::to_string(::getpid()) + ".png"))
      .string();
}

}  // namespace render_test
