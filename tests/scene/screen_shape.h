#pragma once
// A phone screen for layout tests: its size in pixels and its safe area (a notch, rounded corners),
// named for the test's parameter.
#include <gtest/gtest.h>

#include <string>

#include "host/screen.h"

namespace test {

struct ScreenShape {
  const char* name;
  int width, height;
  host::Rect safe;  // pixels from the top-left corner
};

inline std::string ShapeName(const testing::TestParamInfo<ScreenShape>& info) {
  return info.param.name;
}

}  // namespace test
