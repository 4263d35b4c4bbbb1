#include "host/backends/sdl/rect_copy.h"

#include <algorithm>
#include <cmath>

namespace host::backend {
namespace {

// Screen positions closer than this are the same corner.
constexpr float kSamePixel = 1e-3f;
// Beyond this a quad is left to the triangles, which clip it; a copy's rectangle is in ints.
constexpr float kFarOut = 1e6f;

// A texel edge at e: whole, or near enough that rounding it moves what is shown by at most half a
// pixel on screen (pixelsPerTexel says how far one texel is drawn).
bool TexelEdge(float e, float pixelsPerTexel, int& out) {
  const float r = std::round(e);
  const float off = std::abs(r - e);
  if (off > 1e-3f && off * pixelsPerTexel > 0.5f) return false;
  out = static_cast<int>(r);
  return true;
}

int PixelEdge(float x) {
  return static_cast<int>(std::floor(x + 0.5f));
}

}  // namespace

bool FindRectCopy(std::span<const Vertex, 6> v, int textureWidth, int textureHeight, RectCopy& out) {
  const bool textured = textureWidth > 0 || textureHeight > 0;
  if (textured && (textureWidth <= 0 || textureHeight <= 0)) return false;
  for (const Vertex& c : v)
    if (!(c.color == v[0].color)) return false;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const Vertex& c : v) {
    if (!(std::abs(c.position.x) < kFarOut && std::abs(c.position.y) < kFarOut)) return false;
    x0 = std::min(x0, c.position.x), x1 = std::max(x1, c.position.x);
    y0 = std::min(y0, c.position.y), y1 = std::max(y1, c.position.y);
  }
  // Each vertex on a corner: bit 0 for the right side, bit 1 for the bottom.
  int corner[6];
  for (int i = 0; i < 6; ++i) {
    const Vector2 p = v[i].position;
    const bool left = std::abs(p.x - x0) < kSamePixel, right = std::abs(p.x - x1) < kSamePixel;
    const bool top = std::abs(p.y - y0) < kSamePixel, bottom = std::abs(p.y - y1) < kSamePixel;
    if (!(left || right) || !(top || bottom)) return false;
    corner[i] = (right && !left ? 1 : 0) | (bottom && !top ? 2 : 0);
  }
  out.color = v[0].color;
  if (x1 - x0 < kSamePixel || y1 - y0 < kSamePixel) {
    out.dstW = out.dstH = 0;  // no area: nothing to draw
    return true;
  }
  // Each triangle three different corners; the two leave out opposite corners, so they share a
  // diagonal and fill the rectangle once.
  int missing[2];
  for (int t = 0; t < 2; ++t) {
    const int a = corner[3 * t], b = corner[3 * t + 1], c = corner[3 * t + 2];
    if (a == b || b == c || a == c) return false;
    missing[t] = 6 - a - b - c;
  }
  if ((missing[0] ^ missing[1]) != 3) return false;
  out.dstX = PixelEdge(x0), out.dstY = PixelEdge(y0);
  out.dstW = PixelEdge(x1) - out.dstX, out.dstH = PixelEdge(y1) - out.dstY;
  if (!textured) {
    out.srcX = out.srcY = out.srcW = out.srcH = 0;
    out.flipX = out.flipY = false;
    return true;
  }

  // The texture coordinate across must follow x alone, and the one down y alone.
  float u[2], t[2];
  bool seenU[2] = {false, false}, seenT[2] = {false, false};
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  for (int i = 0; i < 6; ++i) {
    const int side = corner[i] & 1, row = corner[i] >> 1;
    const float tu = v[i].uv.x * tw, tv = v[i].uv.y * th;
    if (!seenU[side]) u[side] = tu, seenU[side] = true;
    if (!seenT[row]) t[row] = tv, seenT[row] = true;
    if (std::abs(u[side] - tu) > 1e-3f || std::abs(t[row] - tv) > 1e-3f) return false;
  }
  const float spanU = std::abs(u[1] - u[0]), spanT = std::abs(t[1] - t[0]);
  if (spanU < 1e-3f || spanT < 1e-3f) return false;
  const float perTexelX = (x1 - x0) / spanU, perTexelY = (y1 - y0) / spanT;
  int su0, su1, st0, st1;
  if (!TexelEdge(std::min(u[0], u[1]), perTexelX, su0) || !TexelEdge(std::max(u[0], u[1]), perTexelX, su1) ||
      !TexelEdge(std::min(t[0], t[1]), perTexelY, st0) || !TexelEdge(std::max(t[0], t[1]), perTexelY, st1))
    return false;
  if (su0 < 0 || st0 < 0 || su1 > textureWidth || st1 > textureHeight || su1 <= su0 || st1 <= st0)
    return false;
  out.srcX = su0, out.srcY = st0, out.srcW = su1 - su0, out.srcH = st1 - st0;
  out.flipX = u[1] < u[0];
  out.flipY = t[1] < t[0];
  return true;
}

namespace {

struct AxisPiece {
  int s, n, d, m;
};

// One way: texels [s, s + n) onto pixels [d, d + m), the texels running backwards when reversed,
// cut to the pixels [0, edge). False when none of them is inside.
bool CropAxis(int& s, int& n, int& d, int& m, bool reversed, int edge) {
  if (d >= 0 && d + m <= edge) return true;
  const int from = std::max(d, 0), to = std::min(d + m, edge);
  if (to <= from) return false;
  if (n != 1 && m > 2 * n) return true;  // magnified: a cut texel would show visibly narrower
  // The texels under the first and the last pixel kept, counted along the drawing.
  const double perPixel = static_cast<double>(n) / m;
  int first = static_cast<int>(std::floor((from - d) * perPixel));
  int last = static_cast<int>(std::ceil((to - d) * perPixel));
  first = std::clamp(first, 0, n - 1);
  last = std::clamp(last, first + 1, n);
  s = reversed ? s + n - last : s + first;
  n = last - first;
  d = from;
  m = to - from;
  return true;
}

// The same copy one way as up to three pieces that each show whole texels, cut to [0, edge): the
// texel under the first pixel kept, those between, the one under the last. For a magnified copy,
// which CropAxis leaves whole: SDL scales it in 16.16 fixed point, which at a few screens across
// puts its texels tens of pixels from where they belong. Returns how many pieces.
int CropAxisPieces(int s, int n, int d, int m, bool reversed, int edge, AxisPiece out[3]) {
  if (m <= 0) return 0;
  const bool magnified = n != 1 && m > 2 * n;
  if (!magnified || (d >= 0 && d + m <= edge)) {
    if (!CropAxis(s, n, d, m, reversed, edge)) return 0;
    out[0] = {s, n, d, m};
    return 1;
  }
  const int from = std::max(d, 0), to = std::min(d + m, edge);
  if (to <= from) return 0;
  const double perTexel = static_cast<double>(m) / n;
  // Along the drawing: the texel whose part holds pixel p's centre, and the first pixel of texel k.
  auto texelAt = [&](int p) {
    return std::clamp(static_cast<int>(std::floor((p + 0.5 - d) / perTexel)), 0, n - 1);
  };
  auto pixelOf = [&](int k) { return d + static_cast<int>(std::ceil(k * perTexel - 0.5)); };
  int count = 0;
  auto add = [&](int k0, int k1, int p0, int p1) {
    if (k1 <= k0 || p1 <= p0) return;
    out[count++] = {reversed ? s + n - k1 : s + k0, k1 - k0, p0, p1 - p0};
  };
  const int first = texelAt(from), last = texelAt(to - 1);
  if (first == last) {
    add(first, first + 1, from, to);
    return count;
  }
  const int a = pixelOf(first + 1), b = pixelOf(last);
  add(first, first + 1, from, a);
  add(first + 1, last, a, b);
  add(last, last + 1, b, to);
  return count;
}

}  // namespace

int CutToTarget(const RectCopy& c, int width, int height, std::array<RectCopy, 9>& out) {
  if (c.dstW <= 0 || c.dstH <= 0) return 0;
  AxisPiece across[3], down[3];
  const int nx = CropAxisPieces(c.srcX, c.srcW, c.dstX, c.dstW, c.flipX, width, across);
  const int ny = nx > 0 ? CropAxisPieces(c.srcY, c.srcH, c.dstY, c.dstH, c.flipY, height, down) : 0;
  int n = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      RectCopy& p = out[static_cast<size_t>(n++)];
      p = c;
      p.srcX = across[i].s, p.srcW = across[i].n, p.dstX = across[i].d, p.dstW = across[i].m;
      p.srcY = down[j].s, p.srcH = down[j].n, p.dstY = down[j].d, p.dstH = down[j].m;
    }
  return n;
}

bool CropToTarget(RectCopy& c, int width, int height) {
  if (c.dstW <= 0 || c.dstH <= 0) return false;
  return CropAxis(c.srcX, c.srcW, c.dstX, c.dstW, c.flipX, width) &&
         CropAxis(c.srcY, c.srcH, c.dstY, c.dstH, c.flipY, height);
}

}  // namespace host::backend
