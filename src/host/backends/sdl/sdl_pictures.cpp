// Pictures and fonts through SDL_image and SDL_ttf (see host/render_backend.h).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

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

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

class SdlFontFace final : public FontFace {
 public:
  explicit SdlFontFace(TTF_Font* font) : font_(font) {}
  ~SdlFontFace() override {
    TTF_CloseFont(font_);
    TTF_Quit();  // each face holds one start of the font library
  }
  int lineSkip() const override { return TTF_FontLineSkip(font_); }
  int lineHeight() const override { return TTF_FontHeight(font_); }
  int ascent() const override { return TTF_FontAscent(font_); }
  bool Measure(const char* utf8, int& width, int& height) const override {
    return TTF_SizeUTF8(font_, utf8, &width, &height) == 0;
  }
  bool Render(const char* utf8, int& width, int& height, std::vector<uint8_t>& rgba,
              std::string& error) override {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8, {255, 255, 255, 255});
    if (!surface) {
      error = TTF_GetError();
      return false;
    }
    return TakeSurface(surface, width, height, rgba, error);
  }

 private:
  TTF_Font* font_;
};

}  // namespace

bool PeekImageSize(const std::string& path, int& width, int& height) {
  // The signature, then the IHDR chunk: length, "IHDR", width, height.
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
      std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t w = BigEndian32(head.data() + 16), h = BigEndian32(head.data() + 20);
  if (w == 0 || h == 0 || w > 1u << 14 || h > 1u << 14) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool DecodeImageFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string& error) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    error = IMG_GetError();
    return false;
  }
  return TakeSurface(surface, width, height, rgba, error);
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

std::unique_ptr<FontFace> OpenFont(const std::string& path, int pixelSize, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    error = TTF_GetError();
    TTF_Quit();
    return nullptr;
  }
  return std::make_unique<SdlFontFace>(font);
}

}  // namespace host::backend
