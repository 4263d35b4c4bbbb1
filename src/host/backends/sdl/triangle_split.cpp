/*
 * A first pass over the triangles only looks for an edge beyond the limit and stops at the first
 * one found, so input that needs no splitting is never copied. Otherwise a second pass sends each
 * triangle through a recursion that drops, keeps or halves it, and kept corners are appended in
 * drawing order. Lengths stay squared throughout, which spares the square roots.
 */
#include "host/backends/sdl/triangle_split.h"

#include <algorithm>

namespace host::backend {
namespace {

// Far more halvings than any picture on screen needs; a triangle still too long after them (one
// reaching thousands of screens away) is left as it is rather than split without end.
constexpr int kMostHalvings = 48;

float LengthSquared(const Vertex& a, const Vertex& b) {
  const Vector2 d = a.position - b.position;
  return d.x * d.x + d.y * d.y;
}

Vertex Middle(const Vertex& a, const Vertex& b) {
  return {(a.position + b.position) * 0.5f, Lerp(a.color, b.color, 0.5f), (a.uv + b.uv) * 0.5f};
}

// True only when all three corners lie strictly beyond the same side, so a triangle touching the
// border, or passing diagonally by a corner, is kept.
bool Outside(const Vertex& a, const Vertex& b, const Vertex& c, const Rect& r) {
  const auto all = [&](auto beyond) {
    return beyond(a.position) && beyond(b.position) && beyond(c.position);
  };
  return all([&](Vector2 p) { return p.x < r.x; }) || all([&](Vector2 p) { return p.x > r.x + r.width; }) ||
         all([&](Vector2 p) { return p.y < r.y; }) || all([&](Vector2 p) { return p.y > r.y + r.height; });
}

void Split(const Vertex& a, const Vertex& b, const Vertex& c, const Rect& bounds, float limit, int halvings,
           std::vector<Vertex>& out) {
  if (Outside(a, b, c, bounds)) return;
  const float ab = LengthSquared(a, b), bc = LengthSquared(b, c), ca = LengthSquared(c, a);
  // The limit arrives squared: for a maxEdge of 1024, an edge of 3000 becomes 1500, then 750, and
  // stops there.
  if (std::max({ab, bc, ca}) <= limit || halvings >= kMostHalvings) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  // Across the longest edge, each half keeping the corners' order.
  if (ab >= bc && ab >= ca) {
    const Vertex m = Middle(a, b);
    Split(a, m, c, bounds, limit, halvings + 1, out);
    Split(m, b, c, bounds, limit, halvings + 1, out);
  } else if (bc >= ca) {
    const Vertex m = Middle(b, c);
    Split(a, b, m, bounds, limit, halvings + 1, out);
    Split(a, m, c, bounds, limit, halvings + 1, out);
  } else {
    const Vertex m = Middle(c, a);
    Split(a, b, m, bounds, limit, halvings + 1, out);
    Split(m, b, c, bounds, limit, halvings + 1, out);
  }
}

}  // namespace

bool SplitLongTriangles(std::span<const Vertex> vertices, std::span<const int> indices, Rect bounds,
                        float maxEdge, std::vector<Vertex>& out) {
  // Cleared before the input is read, so vertices must not be a view of out.
  out.clear();
  const size_t count = indices.empty() ? vertices.size() : indices.size();
  const auto at = [&](size_t i) -> const Vertex& {
    return indices.empty() ? vertices[i] : vertices[static_cast<size_t>(indices[i])];
  };
  const float limit = maxEdge * maxEdge;
  bool needed = false;
  // One or two corners left over after the last full triangle are ignored.
  for (size_t i = 0; i + 3 <= count && !needed; i += 3)
    needed = std::max({LengthSquared(at(i), at(i + 1)), LengthSquared(at(i + 1), at(i + 2)),
                       LengthSquared(at(i + 2), at(i))}) > limit;
  if (!needed) return false;
  for (size_t i = 0; i + 3 <= count; i += 3) Split(at(i), at(i + 1), at(i + 2), bounds, limit, 0, out);
  // Also true when each piece fell outside and out is empty: then there is nothing to draw.
  return true;
}

}  // namespace host::backend
