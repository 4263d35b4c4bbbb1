#pragma once
// Two triangles that make an upright rectangle of one colour, showing an upright part of a texture,
// are a copy of that part: a software renderer copies (and scales) pictures several times faster
// than it fills textured triangles. The interface's images and the world's sprites reach the
// backend as such pairs, nine of them for a sliced image.
//
//   RectCopy copy;
//   if (FindRectCopy(six, texture->width(), texture->height(), copy) && copy.dstW > 0 && copy.dstH > 0)
//     ...copy texels (srcX, srcY, srcW, srcH) onto pixels (dstX, dstY, dstW, dstH), mirrored as told
#include <array>
#include <span>

#include "host/render.h"

namespace host::backend {

struct RectCopy {
  // The texels shown, at least one each way, inside the texture.
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  // The pixels covered: those whose centres lie inside the rectangle, as triangles fill them, so
  // rectangles that meet cover every pixel once. Zero wide or high when none is.
  int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
  // The texels run right to left, or bottom to top, on screen.
  bool flipX = false, flipY = false;
  Color color;
};

// The copy the two triangles of corners (in drawing order) make; false when they are not an
// upright rectangle filled once, differ in colour, or show a part of the texture that is turned,
// reaches outside it, or ends between texels by more than half a pixel on screen. With no texture
// (a width and height of 0) it is a filled rectangle: the texture coordinates do not matter.
bool FindRectCopy(std::span<const Vertex, 6> corners, int textureWidth, int textureHeight, RectCopy& out);

// Cuts a copy reaching past the edges of a target of width x height down to the part inside
// (SDL's software renderer scales such a copy whole into a temporary picture first: a screen-wide
// dimmer of one texel became a picture of tens of megabytes a frame). The texels are cut at the
// pixels where they show, so a texel at the edge may show a little narrower: done only where a
// texel stands for at most two pixels, or a single texel spans that way, and left whole otherwise.
// False when nothing of the copy lies inside.
bool CropToTarget(RectCopy& copy, int width, int height);

// As CropToTarget, but a magnified copy (which it leaves whole) is cut too, at texel edges, into
// up to three pieces each way that show whole texels: SDL scales such a copy in 16.16 fixed point,
// which at a few screens across puts texels tens of pixels off. Returns how many pieces in out.
int CutToTarget(const RectCopy& copy, int width, int height, std::array<RectCopy, 9>& out);

}  // namespace host::backend
