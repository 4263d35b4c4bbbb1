/*
 * Checks that SplitLongTriangles cuts triangles until their edges fit a length limit, without
 * changing how they look or cover the target. The helpers build vertices whose colour and texture
 * are functions of position, so a corner made by the split can be checked against the same
 * functions. The tests go from triangles left alone, through a split with nothing dropped, to one
 * where pieces off the target are dropped.
 */
#include "host/backends/sdl/triangle_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using host::Color;
using host::Rect;
using host::Vector2;
using host::Vertex;
using host::backend::SplitLongTriangles;

namespace {

// An affine texture mapping and colour ramp over the plane, as a triangle of a turned picture has.
Vector2 UvAt(Vector2 p) {
  // Affine on purpose: interpolating along an edge gives the same result as evaluating here, so
  // new corners can be checked from their position alone.
  return {0.001f * p.x + 0.0004f * p.y + 0.1f, -0.0003f * p.x + 0.0008f * p.y + 0.2f};
}
Color ColourAt(Vector2 p) {
  return {0.5f + 0.0002f * p.x, 0.3f, 0.4f - 0.0001f * p.y, 1.0f};
}
Vertex At(Vector2 p) {
  return {p, ColourAt(p), UvAt(p)};
}

float Area(const Vertex& a, const Vertex& b, const Vertex& c) {
  return 0.5f * std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                         (b.position.y - a.position.y) * (c.position.x - a.position.x));
}

// Accepts either winding and counts the boundary as inside, so a point on an edge shared by two
// pieces is found.
bool Inside(Vector2 p, const Vertex& a, const Vertex& b, const Vertex& c) {
  const auto side = [&](const Vertex& u, const Vertex& v) {
    return (v.position.x - u.position.x) * (p.y - u.position.y) -
           (v.position.y - u.position.y) * (p.x - u.position.x);
  };
  const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

TEST(TriangleSplit, TrianglesNoLongerThanTheLimitAreLeftAsTheyAre) {
  // The longest edge is the 500 hypotenuse of the 300 by 400 triangle, just under the limit of
  // 512.
  const std::vector<Vertex> v = {At({0, 0}),   At({400, 0}), At({0, 300}),
                                 At({10, 10}), At({20, 10}), At({10, 20})};
  // Starts with a stale vertex to show that the output is emptied even when the call returns
  // false.
  std::vector<Vertex> out = {At({1, 1})};
  EXPECT_FALSE(SplitLongTriangles(v, {}, {0, 0, 540, 960}, 512.0f, out));
  EXPECT_TRUE(out.empty());
}

TEST(TriangleSplit, LongTrianglesAreHalvedKeepingTheirTextureAndColours) {
  // A quad turned a little and larger than any screen, by indices.
  const std::vector<Vertex> v = {At({-542, 1059}), At({-436, -459}), At({1082, -353}), At({976, 1165})};
  const std::vector<int> idx = {0, 1, 2, 0, 2, 3};
  std::vector<Vertex> out;
  // The target encloses the quad, so no piece may be dropped and the area check below holds.
  ASSERT_TRUE(SplitLongTriangles(v, idx, {-5000, -5000, 10000, 10000}, 512.0f, out));
  ASSERT_EQ(out.size() % 3, 0u);
  float area = 0;
  for (size_t i = 0; i < out.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      const Vertex& a = out[i + k];
      const Vertex& b = out[i + (k + 1) % 3];
      EXPECT_LE(glm::length(a.position - b.position), 512.0f);
      // Each corner maps as the whole did.
      EXPECT_NEAR(a.uv.x, UvAt(a.position).x, 1e-4f);
      EXPECT_NEAR(a.uv.y, UvAt(a.position).y, 1e-4f);
      EXPECT_NEAR(a.color.r, ColourAt(a.position).r, 1e-4f);
      EXPECT_NEAR(a.color.b, ColourAt(a.position).b, 1e-4f);
    }
    area += Area(out[i], out[i + 1], out[i + 2]);
  }
  EXPECT_NEAR(area, Area(v[0], v[1], v[2]) + Area(v[0], v[2], v[3]), 1.0f);
}

TEST(TriangleSplit, PiecesWhollyOffTheTargetAreLeftOutAndTheRestCoverIt) {
  const std::vector<Vertex> v = {At({-1500, -1500}), At({2500, -1000}), At({200, 3000})};
  const Rect target{0, 0, 540, 960};
  std::vector<Vertex> out;
  ASSERT_TRUE(SplitLongTriangles(v, {}, target, 512.0f, out));
  for (size_t i = 0; i < out.size(); i += 3) {
    // A flag survives only if three corners lie beyond the same edge of the target.
    bool left = true, right = true, above = true, below = true;
    for (int k = 0; k < 3; ++k) {
      const Vector2 p = out[i + k].position;
      left = left && p.x < 0, right = right && p.x > 540, above = above && p.y < 0,
      below = below && p.y > 960;
    }
    EXPECT_FALSE(left || right || above || below) << "piece " << i / 3;
  }
  // Every pixel of the target inside the triangle lies in some piece.
  for (float y = 0.5f; y < 960; y += 37)
    for (float x = 0.5f; x < 540; x += 23) {
      if (!Inside({x, y}, v[0], v[1], v[2])) continue;
      bool found = false;
      for (size_t i = 0; i < out.size() && !found; i += 3)
        found = Inside({x, y}, out[i], out[i + 1], out[i + 2]);
      EXPECT_TRUE(found) << x << "," << y;
    }
}

}  // namespace
