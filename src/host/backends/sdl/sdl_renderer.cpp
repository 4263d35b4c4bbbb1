#include "host/backends/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "host/log.h"

namespace host {
namespace {

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
// The frame's format: SDL's software blitters draw into ARGB8888 about twice as fast as into RGBA.
// Pictures are converted to it by hand (Upload), which knows it as alpha, red, green, blue from the
// high byte down.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_BlendMode ToSdl(BlendMode b) {
  return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

class SdlRenderer final : public Renderer {
 public:
  // Software mode: draws onto a surface of its own.
  SdlRenderer(int width, int height) : Renderer(width, height) { MakeSoftware(); }
  // Window mode.
  SdlRenderer(SDL_Window* window, bool vsync, int width, int height)
      : Renderer(width, height), window_(window) {
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!renderer_) {
      Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
      renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) Log::Error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
    SDL_RendererInfo info;
    software_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    MakeTarget();
  }

  ~SdlRenderer() override {
    ReleaseAllNatives();
    DestroyOutput();
  }

  bool drawsPixels() const override { return renderer_ != nullptr; }
  bool windowed() const { return window_ != nullptr; }
  bool SetVsync(bool on) { return renderer_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0; }

 protected:
  void OnResize() override {
    DropCache();
    if (window_) {
      if (target_) SDL_DestroyTexture(target_);
      target_ = nullptr;
      MakeTarget();
    } else {
      // A new software renderer: every uploaded texture belonged to the old one.
      ReleaseAllNatives();
      DestroyOutput();
      MakeSoftware();
    }
  }

  void OnBeginFrame(Color clear) override {
    if (!renderer_) return;
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }

  void OnEndFrame() override {
    if (!renderer_) return;
    if (window_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      if (target_) SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
      SDL_RenderPresent(renderer_);
      if (target_) SDL_SetRenderTarget(renderer_, target_);
    } else {
      SDL_RenderFlush(renderer_);
    }
  }

  void OnDrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override {
    if (!renderer_) return;
    Copies* copies = texture ? Native(texture) : nullptr;
    if (texture && !copies) return;
    SDL_BlendMode mode = ToSdl(blend);
    // An opaque picture drawn with opaque colours covers what is under it: no blending to do.
    if (blend == BlendMode::Alpha && texture && texture->opaque() &&
        std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.color.a >= 1.0f; }))
      mode = SDL_BLENDMODE_NONE;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    PlainCopy copy;
    if (texture && AsPlainCopy(texture, vertices, indices, copy)) {
      if (copy.empty) return;
      SDL_Texture* native = CopyFor(*texture, *copies, ModeOf(copy.color, mode));
      if (!native) return;
      SDL_SetTextureBlendMode(native, mode);
      SDL_SetTextureColorMod(native, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(native, copy.color.a);
      SDL_RenderCopyExF(renderer_, native, &copy.src, &copy.dst, 0.0, nullptr, copy.flip);
      SDL_SetTextureColorMod(native, 255, 255, 255);
      SDL_SetTextureAlphaMod(native, 255);
      return;
    }
    // Triangles take their colours per vertex, the texture untinted.
    SDL_Texture* native = texture ? CopyFor(*texture, *copies, ModeOf({255, 255, 255, 255}, mode)) : nullptr;
    if (texture && !native) return;
    if (native) SDL_SetTextureBlendMode(native, mode);
    // Texture coordinates are the picture's; its copy may be larger (see Native).
    float su = 1.0f, sv = 1.0f;
    if (copies && copies->width > 0 && copies->height > 0) {
      su = static_cast<float>(texture->width()) / static_cast<float>(copies->width);
      sv = static_cast<float>(texture->height()) / static_cast<float>(copies->height);
    }
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const Vertex& v = vertices[i];
      scratch_[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x * su, v.uv.y * sv}};
    }
    SDL_RenderGeometry(renderer_, native, scratch_.data(), static_cast<int>(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  }

  void OnFillRect(Rect r, Color color) override {
    if (!renderer_) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer_, &f);
  }

  void OnClip(const Rect* r) override {
    if (!renderer_) return;
    if (!r) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
    }
    int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
    int x1 = static_cast<int>(std::ceil(r->x + r->width)), y1 = static_cast<int>(std::ceil(r->y + r->height));
    // An empty clip rect would turn clipping off in SDL; the base class drops draws in that case.
    SDL_Rect rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &rect);
  }

  bool OnReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
    if (!renderer_ || framesDrawn() == 0) return false;
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    width = this->width();
    height = this->height();
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // Clipping limits reading too.
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    if (!ok) Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
    if (clipping()) {
      Rect clip = currentClip();
      OnClip(&clip);
    }
    return ok;
  }

  void DestroyNative(void* native) override {
    auto* copies = static_cast<Copies*>(native);
    if (!copies) return;
    for (SDL_Texture* t : copies->byMode)
      if (t) SDL_DestroyTexture(t);
    delete copies;
  }

  bool OnCacheBegin(Color clear) override {
    if (!renderer_) return false;
    if (!cache_) {
      cache_ = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, width(), height());
      if (!cache_) {
        Log::Error(std::string("cannot create the cached layer: ") + SDL_GetError());
        return false;
      }
      SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, cache_) != 0) return false;
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    return true;
  }

  void OnCacheEnd() override {
    SDL_SetRenderTarget(renderer_, target_);
    OnCacheDraw();
  }

  void OnCacheDraw() override {
    if (renderer_ && cache_) SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
  }

 private:
  // The backend's copies of one picture, one per kind of modulation it is drawn with (see ModeOf).
  // The software renderer maps a picture for blitting anew, and allocates, whenever it is drawn with
  // another kind than the time before: a text drawn white over its outline's colour, a dropping
  // fading out beside one that is not, would do that on every frame. Each copy keeps its kind.
  static constexpr int kModes = 12;
  struct Copies {
    SDL_Texture* byMode[kModes] = {};
    // Every copy's size: the texture's room (Texture::SetRoom). A picture that changes size (a text
    // given a new value) keeps its copies while it fits in them.
    int width = 0;
    int height = 0;
  };

  // Tinted or not, translucent or not, and how it blends: what the software blitter maps by.
  int ModeOf(SDL_Color c, SDL_BlendMode blend) const {
    if (!software_) return 0;  // the accelerated renderers tint per draw, without remapping
    const int tint = (c.r != 255 || c.g != 255 || c.b != 255) ? 1 : 0;
    const int fade = c.a != 255 ? 2 : 0;
    const int how = blend == SDL_BLENDMODE_NONE ? 0 : blend == SDL_BLENDMODE_ADD ? 2 : 1;
    return how * 4 + tint + fade;
  }

  Copies* Native(const Texture* texture) {
    return static_cast<Copies*>(NativeOf(texture, [this](const Texture& t, void* previous) -> void* {
      auto* copies = static_cast<Copies*>(previous);
      if (!copies) copies = new Copies;
      if (copies->width < t.width() || copies->height < t.height()) {
        for (SDL_Texture*& c : copies->byMode) {
          if (c) SDL_DestroyTexture(c);
          c = nullptr;
        }
        copies->width = std::max(copies->width, t.roomWidth());
        copies->height = std::max(copies->height, t.roomHeight());
        return copies;  // made again at their next draw
      }
      bool converted = false;
      for (SDL_Texture* c : copies->byMode)
        if (c) Upload(t, *copies, c, converted);
      return copies;
    }));
  }

  SDL_Texture* CopyFor(const Texture& t, Copies& copies, int mode) {
    if (SDL_Texture* copy = copies.byMode[mode]) return copy;
    // A texture that takes one picture after another (a text's) serves texts drawn every way: it
    // gets its copies tinted and not, faded and not, at once, and keeps them for the next text.
    const int first = t.hasRoom() ? mode & ~3 : mode, last = t.hasRoom() ? first + 3 : mode;
    bool converted = false;
    for (int m = first; m <= last; ++m) {
      if (copies.byMode[m]) continue;
      // In the frame's own format, so drawing it is a plain copy rather than a conversion per pixel.
      SDL_Texture* copy =
          SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, copies.width, copies.height);
      if (!copy) {
        Log::Error("texture \"" + t.name() + "\": cannot upload: " + SDL_GetError());
        return nullptr;
      }
      Upload(t, copies, copy, converted);
      copies.byMode[m] = copy;
    }
    return copies.byMode[mode];
  }

  // The picture into a copy, converted once (converted) for all of them.
  void Upload(const Texture& t, const Copies& copies, SDL_Texture* copy, bool& converted) {
    // A clear column and row past a picture smaller than its copy: filtering at its edge never
    // reaches what an earlier picture left there.
    const int uw = std::min(copies.width, t.width() + 1), uh = std::min(copies.height, t.height() + 1);
    if (!converted) {
      // By hand: SDL's conversion maps a surface for blitting, which allocates on every call.
      upload_.assign(static_cast<size_t>(uw) * uh, 0);
      const uint8_t* src = t.pixels().data();
      for (int y = 0; y < t.height(); ++y) {
        Uint32* row = upload_.data() + static_cast<size_t>(y) * uw;
        for (int x = 0; x < t.width(); ++x, src += 4)
          row[x] = (Uint32{src[3]} << 24) | (Uint32{src[0]} << 16) | (Uint32{src[1]} << 8) | src[2];
      }
      converted = true;
    }
    const SDL_Rect part{0, 0, uw, uh};
    SDL_UpdateTexture(copy, &part, upload_.data(), uw * 4);
  }

  // An upright rectangle with one colour and whole-pixel texture coordinates is a plain (scaled,
  // maybe mirrored) copy, which the software renderer does several times faster than triangles.
  struct PlainCopy {
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
    bool empty = false;  // nothing to draw
  };
  static bool AsPlainCopy(const Texture* texture, std::span<const Vertex> v, std::span<const int> idx,
                          PlainCopy& out) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || idx.size() != 6 || !std::equal(idx.begin(), idx.end(), kQuad)) return false;
    constexpr float eps = 1e-3f;
    auto same = [](float a, float b) { return std::abs(a - b) < eps; };
    if (!same(v[0].position.y, v[1].position.y) || !same(v[2].position.y, v[3].position.y) ||
        !same(v[0].position.x, v[3].position.x) || !same(v[1].position.x, v[2].position.x))
      return false;
    if (!same(v[0].uv.y, v[1].uv.y) || !same(v[2].uv.y, v[3].uv.y) || !same(v[0].uv.x, v[3].uv.x) ||
        !same(v[1].uv.x, v[2].uv.x))
      return false;
    for (int i = 1; i < 4; ++i)
      if (!(v[i].color == v[0].color)) return false;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float u0 = v[0].uv.x * tw, u1 = v[1].uv.x * tw, t0 = v[0].uv.y * th, t1 = v[3].uv.y * th;
    auto whole = [](float a) { return std::abs(a - std::round(a)) < 1e-3f; };
    if (!whole(u0) || !whole(u1) || !whole(t0) || !whole(t1)) return false;
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    if (same(x0, x1) || same(y0, y1) || same(u0, u1) || same(t0, t1)) {
      out.empty = true;
      return true;
    }
    int flip = SDL_FLIP_NONE;
    if ((x1 < x0) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
    if ((y1 < y0) != (t1 < t0)) flip |= SDL_FLIP_VERTICAL;
    out.flip = static_cast<SDL_RendererFlip>(flip);
    out.src = {
        static_cast<int>(std::lround(std::min(u0, u1))), static_cast<int>(std::lround(std::min(t0, t1))),
        static_cast<int>(std::lround(std::abs(u1 - u0))), static_cast<int>(std::lround(std::abs(t1 - t0)))};
    out.dst = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    out.color = ToSdl(v[0].color);
    return true;
  }

  void DropCache() {
    if (cache_) SDL_DestroyTexture(cache_);
    cache_ = nullptr;
  }

  void MakeSoftware() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, kFormat);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
    software_ = true;
  }

  void MakeTarget() {
    if (!renderer_) return;
    target_ = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, width(), height());
    if (!target_) Log::Error(std::string("cannot create the frame target: ") + SDL_GetError());
  }

  void DestroyOutput() {
    DropCache();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  SDL_Texture* cache_ = nullptr;  // the cached layer
  bool software_ = false;         // SDL's software renderer, in a window or not
  std::vector<SDL_Vertex> scratch_;
  std::vector<Uint32> upload_;  // a picture in the frame's format, on its way to a copy
};

}  // namespace

std::unique_ptr<Renderer> CreateSoftwareRenderer(int width, int height) {
  return std::make_unique<SdlRenderer>(width, height);
}

std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window, bool vsync) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  auto r = std::make_unique<SdlRenderer>(window, vsync, w, h);
  return r;
}

bool SetRendererVsync(Renderer& renderer, bool vsync) {
  auto* sdl = dynamic_cast<SdlRenderer*>(&renderer);
  return sdl && sdl->windowed() && sdl->SetVsync(vsync);
}

}  // namespace host
