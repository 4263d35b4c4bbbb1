#include "host/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/assert.h"
#include "host/log.h"
#include "host/output_file.h"

namespace host {
namespace {

constexpr size_t kTextCacheMax = 1024;
constexpr uint64_t kTextKeep = 512;

std::vector<uint8_t> Magenta(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = 255;
    px[i + 1] = 0;
    px[i + 2] = 255;
    px[i + 3] = 255;
  }
  return px;
}

// RGBA bytes of any surface.
bool SurfaceToRgba(SDL_Surface* surface, std::vector<uint8_t>& out) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  out.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Texture

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba) : name_(std::move(name)) {
  SetPixels(width, height, std::move(rgba));
  version_ = 1;
}

Texture::~Texture() {
  if (nativeOwner_) {
    nativeOwner_->DestroyNative(native_);
    nativeOwner_->Forget(this);
  }
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (!PUX_ASSERT(width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4,
                  "Texture::SetPixels: the pixels are not width x height RGBA bytes")) {
    Log::Error("texture \"" + name_ + "\": pixel data does not match its size " + std::to_string(width) + "x" +
               std::to_string(height));
    width = std::max(1, width);
    height = std::max(1, height);
    rgba = Magenta(width, height);
    valid_ = false;
  } else {
    valid_ = true;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

Color Texture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// ---------------------------------------------------------------------------------------------------
// Sprite

Rect Sprite::PixelRect() const {
  if (!texture) return {};
  if (rect.width <= 0 || rect.height <= 0)
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return rect;
}

Rect Sprite::UvRect() const {
  if (!texture) return {0, 0, 1, 1};
  Rect r = PixelRect();
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector2 Sprite::WorldSize() const {
  Rect r = PixelRect();
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return {r.width / ppu, r.height / ppu};
}

// ---------------------------------------------------------------------------------------------------
// Font

Font::Font(std::string path, int pixelSize, void* native)
    : path_(std::move(path)), pixelSize_(pixelSize), native_(native) {}

Font::~Font() {
  cache_.clear();
  if (native_) TTF_CloseFont(static_cast<TTF_Font*>(native_));
}

int Font::lineSkip() const { return native_ ? TTF_FontLineSkip(static_cast<TTF_Font*>(native_)) : 0; }
int Font::lineHeight() const { return native_ ? TTF_FontHeight(static_cast<TTF_Font*>(native_)) : 0; }
int Font::ascent() const { return native_ ? TTF_FontAscent(static_cast<TTF_Font*>(native_)) : 0; }

Vector2 Font::Measure(std::string_view utf8) const {
  if (!native_ || utf8.empty()) return {0.0f, static_cast<float>(lineHeight())};
  int w = 0, h = 0;
  cText_.assign(utf8);
  if (TTF_SizeUTF8(static_cast<TTF_Font*>(native_), cText_.c_str(), &w, &h) != 0) return {0.0f, 0.0f};
  return {static_cast<float>(w), static_cast<float>(h)};
}

const Texture* Font::Render(std::string_view utf8) {
  if (!native_ || utf8.empty()) return nullptr;
  ++useClock_;
  if (auto it = cache_.find(utf8); it != cache_.end()) {
    it->second.lastUse = useClock_;
    return it->second.texture.get();
  }
  // A text that has not been drawn for the last kTextKeep renders is dropped; pointers handed out for
  // the texts of a frame stay valid within that frame.
  if (cache_.size() >= kTextCacheMax)
    std::erase_if(cache_, [this](const auto& e) { return e.second.lastUse + kTextKeep < useClock_; });

  std::string text(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(native_), text.c_str(), {255, 255, 255, 255});
  if (!surface) {
    Log::Error("font " + path_ + ": cannot render text: " + TTF_GetError());
    return nullptr;
  }
  std::vector<uint8_t> rgba;
  bool ok = SurfaceToRgba(surface, rgba);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!ok) return nullptr;
  auto texture = std::make_unique<Texture>("text:" + text, w, h, std::move(rgba));
  const Texture* raw = texture.get();
  cache_[text] = {std::move(texture), useClock_};
  return raw;
}

// ---------------------------------------------------------------------------------------------------
// Assets

std::string AssetsDir() {
  if (const char* env = std::getenv("PUX_ASSETS_DIR"); env && *env) return env;
  return PUX_SOURCE_DIR "/assets";
}

std::string AssetPath(std::string_view relative) {
  std::filesystem::path p{std::string(relative)};
  if (relative.empty() || p.is_absolute()) return {};
  for (const auto& part : p)
    if (part == "..") return {};
  return (std::filesystem::path(AssetsDir()) / p).string();
}

// ---------------------------------------------------------------------------------------------------
// Renderer

Renderer::Renderer(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  current_ = this;
}

Renderer::~Renderer() {
  // Backends have already released their copies; what is left just goes.
  fonts_.clear();
  textures_.clear();
  if (fontsStarted_) TTF_Quit();
  if (current_ == this) current_ = nullptr;
}

void Renderer::ReleaseAllNatives() {
  for (const Texture* t : uploaded_) {
    DestroyNative(t->native_);
    t->native_ = nullptr;
    t->nativeOwner_ = nullptr;
    t->nativeVersion_ = 0;
  }
  uploaded_.clear();
}

void Renderer::Forget(const Texture* texture) { uploaded_.erase(texture); }

void Renderer::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  OnResize();
}

void Renderer::BeginFrame(Color clear) {
  if (inFrame_) EndFrame();
  inFrame_ = true;
  stats_ = {};
  clips_.clear();
  OnClip(nullptr);
  OnBeginFrame(clear);
}

void Renderer::EndFrame() {
  if (!inFrame_) return;
  if (!PUX_ASSERT(clips_.empty(), "a PushClip without its PopClip in this frame")) {
    Log::Error("renderer: frame ended with " + std::to_string(clips_.size()) + " clip rect(s) still pushed");
    clips_.clear();
    OnClip(nullptr);
  }
  OnEndFrame();
  inFrame_ = false;
  lastFrame_ = std::move(stats_);
  stats_ = {};
  ++framesDrawn_;
}

namespace {

std::unique_ptr<Texture> FromSurface(std::string name, SDL_Surface* surface) {
  std::vector<uint8_t> rgba;
  int w = surface->w, h = surface->h;
  bool ok = SurfaceToRgba(surface, rgba);
  SDL_FreeSurface(surface);
  if (!ok) return nullptr;
  return std::make_unique<Texture>(std::move(name), w, h, std::move(rgba));
}

}  // namespace

// Width and height from a PNG's header, before anything is decoded; false with the reason when the
// bytes are not a PNG or claim a size no picture of ours has (a tiny file can claim gigabytes).
bool CheckPictureHeader(std::span<const uint8_t> bytes, std::string& why) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    why = "not a PNG picture";
    return false;
  }
  auto be32 = [&](size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
      uint64_t{w} * h > uint64_t{kMaxPicturePixels}) {
    why = "claims " + std::to_string(w) + "x" + std::to_string(h) + " pixels, beyond " +
          std::to_string(kMaxPictureSide) + " a side or " + std::to_string(kMaxPicturePixels) + " in all";
    return false;
  }
  return true;
}

std::unique_ptr<Texture> DecodeImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("image " + path + ": cannot load: cannot open the file");
    return nullptr;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error("image " + path + ": cannot load: cannot read the file");
    return nullptr;
  }
  return DecodeImage(path, bytes);
}

std::unique_ptr<Texture> DecodeImage(std::string name, std::span<const uint8_t> bytes) {
  if (std::string why; !CheckPictureHeader(bytes, why)) {
    Log::Error("image " + name + ": cannot decode: " + why);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    Log::Error("image " + name + ": cannot decode: " + IMG_GetError());
    return nullptr;
  }
  return FromSurface(std::move(name), surface);
}

const Texture* Renderer::LoadTexture(std::string_view assetPath) {
  std::string key(assetPath);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
  std::string full = AssetPath(assetPath);
  std::unique_ptr<Texture> texture;
  if (full.empty()) {
    Log::Error("texture \"" + key + "\": not a path inside the assets folder");
  } else {
    texture = DecodeImageFile(full);
  }
  if (texture) {
    texture->name_ = key;
  } else {
    texture = std::make_unique<Texture>(key, 2, 2, Magenta(2, 2));
    texture->valid_ = false;
  }
  return AddTexture(std::move(texture));
}

const Texture* Renderer::AddTexture(std::unique_ptr<Texture> texture) {
  // A texture of the same name takes the new pixels, so pointers handed out earlier stay good.
  if (auto it = textures_.find(texture->name()); it != textures_.end()) {
    Texture& existing = *it->second;
    existing.SetPixels(texture->width(), texture->height(), std::move(texture->pixels_));
    existing.valid_ = texture->valid_;
    return &existing;
  }
  const Texture* raw = texture.get();
  textures_[texture->name()] = std::move(texture);
  return raw;
}

const Texture* Renderer::CreateTexture(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  return AddTexture(std::make_unique<Texture>(std::move(name), width, height, std::move(rgba)));
}

const Texture* Renderer::FindTexture(std::string_view name) const {
  auto it = textures_.find(std::string(name));
  return it == textures_.end() ? nullptr : it->second.get();
}

Texture* Renderer::FindMutableTexture(std::string_view name) {
  auto it = textures_.find(std::string(name));
  return it == textures_.end() ? nullptr : it->second.get();
}

Sprite Renderer::LoadSprite(std::string_view assetPath, float pixelsPerUnit) {
  Sprite s;
  s.texture = LoadTexture(assetPath);
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

Font* Renderer::LoadFont(std::string_view assetPath, int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  char size[16];
  char* sizeEnd = std::to_chars(size, size + sizeof size, pixelSize).ptr;
  fontKey_.assign(assetPath).append("@").append(size, sizeEnd);
  if (auto it = fonts_.find(fontKey_); it != fonts_.end()) return it->second.get();
  const std::string key = fontKey_;
  void* native = nullptr;
  std::string full = AssetPath(assetPath);
  if (!fontsStarted_) fontsStarted_ = TTF_Init() == 0;  // counted: each renderer holds its own start
  if (!fontsStarted_) {
    Log::Error(std::string("fonts: cannot start the font library: ") + TTF_GetError());
  } else if (full.empty()) {
    Log::Error("font \"" + std::string(assetPath) + "\": not a path inside the assets folder");
  } else if (!(native = TTF_OpenFont(full.c_str(), pixelSize))) {
    Log::Error("font \"" + std::string(assetPath) + "\": cannot open " + full + ": " + TTF_GetError());
  }
  auto font = std::unique_ptr<Font>(new Font(std::string(assetPath), pixelSize, native));
  Font* raw = font.get();
  fonts_[key] = std::move(font);
  return raw;
}

void Renderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             BlendMode blend) {
  if (!inFrame_ || vertices.empty() || ClippedAway()) return;
  if (!indices.empty()) {
    for (int i : indices)
      if (!PUX_ASSERT(i >= 0 && static_cast<size_t>(i) < vertices.size(),
                      "DrawTriangles: an index names a vertex the list does not have"))
        return;
  } else if (!PUX_ASSERT(vertices.size() % 3 == 0, "DrawTriangles without indices needs 3 vertices per triangle")) {
    return;
  }
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
  if (texture && recordDrawNames) stats_.textures.push_back(texture->name());
  OnDrawTriangles(texture, vertices, indices, blend);
}

void Renderer::DrawQuad(const Texture* texture, const Vector2 corners[4], Rect uv, Color tint, BlendMode blend) {
  const Vertex v[4] = {
      {corners[0], tint, {uv.x, uv.y}},
      {corners[1], tint, {uv.x + uv.width, uv.y}},
      {corners[2], tint, {uv.x + uv.width, uv.y + uv.height}},
      {corners[3], tint, {uv.x, uv.y + uv.height}},
  };
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (!inFrame_) return;
  ++stats_.quads;
  DrawTriangles(texture, v, kIndices, blend);
}

void Renderer::DrawImage(const Texture* texture, Rect d, Color tint) {
  const Vector2 corners[4] = {{d.x, d.y}, {d.x + d.width, d.y}, {d.x + d.width, d.y + d.height}, {d.x, d.y + d.height}};
  DrawQuad(texture, corners, {0, 0, 1, 1}, tint);
}

void Renderer::FillRect(Rect rect, Color color) {
  if (!inFrame_ || rect.width <= 0 || rect.height <= 0 || ClippedAway()) return;
  ++stats_.drawCalls;
  OnFillRect(rect, color);
}

void Renderer::DrawRect(Rect r, Color color, float t) {
  if (r.width <= 0 || r.height <= 0 || t <= 0) return;
  t = std::min({t, r.width / 2, r.height / 2});
  FillRect({r.x, r.y, r.width, t}, color);
  FillRect({r.x, r.y + r.height - t, r.width, t}, color);
  FillRect({r.x, r.y + t, t, r.height - 2 * t}, color);
  FillRect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, color);
}

void Renderer::DrawText(Font& font, std::string_view utf8, Vector2 position, Color color) {
  if (!inFrame_) return;
  if (recordDrawNames) stats_.texts.emplace_back(utf8);
  const Texture* t = font.Render(utf8);
  if (!t) return;
  DrawImage(t, {position.x, position.y, static_cast<float>(t->width()), static_cast<float>(t->height())}, color);
}

void Renderer::PushClip(Rect rect) {
  Rect r = clips_.empty() ? rect : Intersect(clips_.back(), rect);
  clips_.push_back(r);
  OnClip(&clips_.back());
}

void Renderer::PopClip() {
  if (!PUX_ASSERT(!clips_.empty(), "PopClip without a matching PushClip")) return;
  clips_.pop_back();
  OnClip(clips_.empty() ? nullptr : &clips_.back());
}

Rect Renderer::currentClip() const {
  return clips_.empty() ? Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)} : clips_.back();
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return OnReadPixels(rgba, width, height);
}

bool Renderer::Screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!OnReadPixels(rgba, w, h)) {
    Log::Error("screenshot " + path + ": this renderer draws no pixels");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error("screenshot " + path + ": " + SDL_GetError());
    return false;
  }
  // Encoded in memory first and written by WriteOutputFile, which reports a full disk and never
  // replaces anything but a regular file. Room for the raw pixels, a filter byte per row and the
  // compressor's worst case.
  const size_t raw = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  std::string png(raw + raw / 100 + static_cast<size_t>(h) + 65536, '\0');
  SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(std::min<size_t>(png.size(), INT32_MAX)));
  bool ok = memory && IMG_SavePNG_RW(surface, memory, 0) == 0;
  if (ok) png.resize(static_cast<size_t>(SDL_RWtell(memory)));
  else Log::Error("screenshot " + path + ": cannot encode: " + IMG_GetError());
  if (memory) SDL_RWclose(memory);
  SDL_FreeSurface(surface);
  if (!ok) return false;
  if (std::string e = WriteOutputFile(path, png); !e.empty()) {
    Log::Error("screenshot " + e);
    return false;
  }
  return true;
}

}  // namespace host
