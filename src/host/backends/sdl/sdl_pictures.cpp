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
  // Room for the compressor's worst case (the raw pixels, a filter byte a row and its own blocks),
  // reserved but not written: the system gives a page only when the file reaches it, and the buffer
  // never moves while it grows.
  const size_t raw = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  png.clear();
  png.reserve(raw + raw / 100 + static_cast<size_t>(height) + 65536);
  SDL_RWops* out = SDL_AllocRW();
  if (!out) {
    error = SDL_GetError();
    SDL_FreeSurface(surface);
    return false;
  }
  out->hidden.unknown.data1 = &png;
  out->size = [](SDL_RWops* rw) -> Sint64 {
    return static_cast<std::string*>(rw->hidden.unknown.data1)->size();
  };
  out->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    // Only asking where the end is: the encoder writes straight through.
    const auto size = static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    return offset == 0 && whence != RW_SEEK_SET ? size : SDL_SetError("cannot seek in a PNG being written");
  };
  out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  out->write = [](SDL_RWops* rw, const void* bytes, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(rw->hidden.unknown.data1)
        ->append(static_cast<const char*>(bytes), size * count);
    return count;
  };
  out->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  const bool ok = IMG_SavePNG_RW(surface, out, 1) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace host::backend
