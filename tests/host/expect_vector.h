#pragma once
// Component-wise closeness of vectors, with the failing component named by GoogleTest.
#include <gtest/gtest.h>

#include "host/math.h"

inline void ExpectNear(host::Vector3 a, host::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
