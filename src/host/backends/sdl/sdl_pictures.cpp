// Pictures decoded through SDL_image (see host/render_backend.h).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

#include "host/render_backend.h"

namespace host::backend {
namespace {

// RGBA bytes of any surface; frees the surface.
bool TakeSurface(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& out,
                 std::string& error) {
  width = surface->w;
  height = surface->h;
  out.resize(static_cast<size_t>(width) * height * 4);
  // Source rows may be padded, so they are stepped by the surface's pitch, while the output is
  // packed at four bytes per pixel: a 3 x 2 picture gives 24 bytes in rows of 12.
  const bool ok = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                    SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) == 0;
  if (!ok) error = SDL_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

void EndPictureThread() {
  // Frees what SDL keeps for the calling thread only, so it has to run on the thread that is
  // ending.
  SDL_TLSCleanup();
}

bool DecodeImage(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands rw over: IMG_Load_RW closes it even when decoding fails.
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    error = IMG_GetError();
    return false;
  }
  return TakeSurface(surface, width, height, rgba, error);
}

}  // namespace host::backend
