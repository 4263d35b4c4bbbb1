#pragma once
// What a render backend provides. render.cpp holds no platform code; it reaches pictures, fonts and
// the screen through the pieces below, and a new backend (another window system, a console, a test
// double) supplies them.
//
// A backend must provide:
//
// 1. A Renderer subclass (render.h) implementing the protected hooks:
//    - OnBeginFrame(clear): start a frame, every pixel set to clear (no blending).
//    - OnDrawTriangles(texture, vertices, indices, blend): indexed triangles in screen pixels
//      (top-left origin), per-vertex colour multiplied with the texture (straight alpha), texture
//      null for plain colour; indices empty means consecutive triples. Alpha blending is
//      src·a + dst·(1−a); Additive is src·a + dst. A texture whose opaque() is true and a draw whose
//      colours are all opaque may skip blending: the result must be the same.
//    - OnFillRect(rect, colour): alpha blended.
//    - OnClip(rect or null): later draws stay inside rect (already intersected with the clips
//      pushed before; when it is empty the base class sends no draws at all).
//    - OnEndFrame(): the frame is finished (shown, for a window); OnReadPixels must return it.
//    - OnReadPixels(rgba, w, h): the last finished frame, RGBA top row first; false when the
//      backend draws no pixels (then drawsPixels() is false too).
//    - OnReadRows(y, rows, rgba): a band of rows of that frame, the same way (screenshots are
//      read and encoded a band at a time, never the whole frame at once).
//    - DestroyNative(native): free a backend copy made through NativeOf.
//    - Optional: OnResize() (width()/height() already changed), and the cached layer
//      (OnCacheBegin(clear): draw into an offscreen picture of the frame's size cleared to clear;
//      OnCacheEnd(): back to the frame, then copy the picture onto it unblended; OnCacheDraw(): that
//      copy again). A backend that cannot draw offscreen leaves them, and the layer is simply drawn
//      every frame.
//    Textures keep their pixels in memory (RGBA); the backend makes its own copy on first use with
//    NativeOf(texture, upload) and is asked again when the texture's version() changes. Convert to
//    the frame's own pixel format at upload, not per draw.
// 2. The picture and font functions declared here, in namespace host::backend. Every function
//    reports failure by returning false / null and filling `error`; none may abort.
// 3. The makers the platform calls: CreateSoftwareRenderer (render.h, real pixels with no display)
//    and a window renderer (backends/sdl/sdl_renderer.h); CreateNullRenderer is backends/null's.
//
// Ready-made: backends/sdl (SDL2, SDL_image: window, software surface, decoding PNG), backends/freetype
// (TrueType text) and backends/null (draws nothing; tests read the renderer's stats instead of pixels).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host::backend {

// Decodes a picture (PNG; render.cpp has already checked its header and size) to RGBA, 8 bits a
// channel, straight alpha, top row first.
bool DecodeImage(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& error);
// Frees what the picture library keeps per thread (its error text); a helper thread that decoded
// pictures calls it before it ends, since the library cleans up only after threads of its own.
void EndPictureThread();

// One TrueType font at one pixel size. Measuring and rendering a text whose glyphs the face has
// shown before should allocate nothing: texts change every few frames.
class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual int lineSkip() const = 0;
  virtual int lineHeight() const = 0;
  virtual int ascent() const = 0;
  // Size of one line of UTF-8 text.
  virtual bool Measure(std::string_view utf8, int& width, int& height) = 0;
  // One line of UTF-8 text in white with anti-aliased alpha into rgba (resized, its capacity
  // reused), RGBA top row first; false for a text of no width.
  virtual bool Render(std::string_view utf8, int& width, int& height, std::vector<uint8_t>& rgba,
                      std::string& error) = 0;
};
// In backends/freetype (FreeType and HarfBuzz).
std::unique_ptr<FontFace> OpenFont(const std::string& path, int pixelSize, std::string& error);

}  // namespace host::backend
