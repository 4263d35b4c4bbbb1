// Pictures through SDL_image (see host/render_backend.h).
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
  const bool ok = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                    SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) == 0;
  if (!ok) error = SDL_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

void EndPictureThread() {
  SDL_TLSCleanup();
}

bool DecodeImage(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    error = IMG_GetError();
    return false;
  }
  return TakeSurface(surface, width, height, rgba, error);
}

bool EncodePng(int width, int height, const uint8_t* rgba, std::string& png, std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  // Room for the raw pixels, a filter byte per row and the compressor's worst case.
  const size_t raw = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  png.assign(raw + raw / 100 + static_cast<size_t>(height) + 65536, '\0');
  SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(std::min<size_t>(png.size(), INT32_MAX)));
  const bool ok = memory && IMG_SavePNG_RW(surface, memory, 0) == 0;
  if (ok)
    png.resize(static_cast<size_t>(SDL_RWtell(memory)));
  else
    error = IMG_GetError();
  if (memory) SDL_RWclose(memory);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace host::backend
