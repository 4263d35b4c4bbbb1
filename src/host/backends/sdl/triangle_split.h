#pragma once
// SDL's software renderer fills a textured triangle with 32-bit sums that overflow once the
// triangle is about two thousand pixels across: it then reads texels from outside the picture
// (showing other pictures' pixels, or crashing). A turned picture larger than the screen, as the
// discovery card's rays are, makes such triangles. So long triangles are halved across their
// longest edge until no edge is longer than a limit, each half taking the texture coordinates and
// colours at its corners from the whole (the mapping is affine, so halving changes nothing of it),
// and the pieces lying wholly outside the target are dropped.
//
//   std::vector<Vertex> pieces;
//   if (SplitLongTriangles(vertices, indices, {0, 0, width, height}, 1024.0f, pieces))
//     ...draw pieces, three corners a triangle, instead of vertices and indices
#include <span>
#include <vector>

#include "host/render.h"

namespace host::backend {

// The triangles of vertices (three a triangle by indices, or in order when there are none), as
// pieces with no edge longer than maxEdge and none wholly outside bounds, into out (cleared);
// false, leaving out empty, when no triangle needs it and they can be drawn as they are.
bool SplitLongTriangles(std::span<const Vertex> vertices, std::span<const int> indices, Rect bounds,
                        float maxEdge, std::vector<Vertex>& out);

}  // namespace host::backend
