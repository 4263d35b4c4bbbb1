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

bool EncodePng(int width, int height, const uint8_t* rgba, const std::function<bool(std::string_view)>& write,
               std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  SDL_RWops* out = SDL_AllocRW();
  if (!out) {
    error = SDL_GetError();
    SDL_FreeSurface(surface);
    return false;
  }
  // Where the bytes go, and how many went.
  struct Sink {
    const std::function<bool(std::string_view)>* write;
    Sint64 written = 0;
    bool refused = false;
  } sink{&write};
  out->hidden.unknown.data1 = &sink;
  out->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<Sink*>(rw->hidden.unknown.data1)->written; };
  out->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    // Only asking where the end is: the encoder writes straight through.
    const Sint64 end = static_cast<Sink*>(rw->hidden.unknown.data1)->written;
    return offset == 0 && whence != RW_SEEK_SET ? end : SDL_SetError("cannot seek in a PNG being written");
  };
  out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  out->write = [](SDL_RWops* rw, const void* bytes, size_t size, size_t count) -> size_t {
    auto* to = static_cast<Sink*>(rw->hidden.unknown.data1);
    if (to->refused || !(*to->write)(std::string_view(static_cast<const char*>(bytes), size * count))) {
      to->refused = true;
      return 0;
    }
    to->written += static_cast<Sint64>(size * count);
    return count;
  };
  out->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  const bool ok = IMG_SavePNG_RW(surface, out, 1) == 0 && !sink.refused;
  if (!ok && !sink.refused) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace host::backend
