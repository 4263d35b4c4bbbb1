#include "host/backends/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "host/backends/sdl/rect_copy.h"
#include "host/backends/sdl/sdl_baked_copies.h"
#include "host/backends/sdl/triangle_split.h"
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
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// The longest triangle edge sent to SDL, in pixels: it misdraws (or crashes on) triangles with
// edges about twice as long.
constexpr float kLongestEdge = 1024.0f;

// SDL's software rasteriser also multiplies a triangle's doubled area, in half pixels, by a texture
// coordinate in texels, in 32 bits: a turned large picture over much of the screen (the splash's god
// rays) overflows that and reads texels outside the picture. The doubled area is at most the
// longest edge squared, so edges are kept short enough for the texels of the picture drawn, with
// half of INT_MAX as a margin for its truncations.
float LongestEdge(int texels) {
  if (texels <= 0) return kLongestEdge;
  return std::min(kLongestEdge, static_cast<float>(std::sqrt((1 << 28) / static_cast<double>(texels))));
}

SDL_BlendMode ToSdl(BlendMode b) {
  return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The name of the OpenGL implementation the renderer draws through when it rasterises on the
// processor (as Mesa's do where there is no GPU, under Xvfb say); empty otherwise.
std::string SoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
    return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return {};
  const std::string gl(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(soft) != std::string::npos) return gl;
  return {};
}

class SdlRenderer final : public Renderer {
 public:
  // Software mode: draws onto a surface of its own.
  SdlRenderer(int width, int height) : Renderer(width, height) {
    MakeSoftware();
    MakeBaked();
  }
  // Window mode.
  SdlRenderer(SDL_Window* window, bool vsync, int width, int height)
      : Renderer(width, height), window_(window) {
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // SDL passes over its software renderer for a request of an accelerated one even when
    // SDL_RENDER_DRIVER names it; asked for, it is asked for by name.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = driver && SDL_strcasecmp(driver, "software") == 0;
    if (!software) {
      renderer_ = SDL_CreateRenderer(window, -1, flags);
      if (!renderer_) {
        Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
      } else if (const std::string gl = SoftwareGl(renderer_); !gl.empty()) {
        // OpenGL rasterised on the processor takes most of a frame for what SDL's own software
        // renderer draws in a few milliseconds.
        Log::Info("OpenGL is drawn on the processor here (" + gl + "): drawing with the software renderer");
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        software = true;
      }
    }
    if (!renderer_) {
      // Its frames reach the window through a picture of the window, which SDL would otherwise
      // upload through OpenGL each frame: on the processor too, where there is no GPU.
      if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(
          window, -1,
          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
      if (!renderer_)  // without vsync, then
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) Log::Error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    ontoWindow_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    MakeTarget();
    MakeBaked();
  }

  ~SdlRenderer() override {
    ReleaseAllNatives();
    DestroyOutput();
  }

  bool drawsPixels() const override { return renderer_ != nullptr; }
  bool windowed() const { return window_ != nullptr; }
  bool SetVsync(bool on) { return renderer_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0; }
  // Whether presenting waits for the display. SDL's software renderer says so when asked for vsync,
  // and then presents at once.
  bool HasVsync() const {
    SDL_RendererInfo info{};
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE) &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
  }

 protected:
  void OnResize() override {
    DropCache();
    baked_.reset();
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
    MakeBaked();
  }

  void OnBeginFrame(Color clear) override {
    if (!renderer_) return;
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    // Cleared when the first drawing comes: a cached layer copied over the whole frame first makes
    // the clear needless.
    clear_ = clear;
    clearPending_ = true;
  }

  void OnEndFrame() override {
    if (!renderer_) return;
    ClearIfPending();
    if (baked_) baked_->EndFrame();
    if (window_ && ontoWindow_) {
      SDL_RenderPresent(renderer_);
    } else if (window_) {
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
    SDL_Texture* native = texture ? Native(texture) : nullptr;
    if (texture && !native) return;
    ClearIfPending();
    SDL_BlendMode mode = ToSdl(blend);
    // An opaque picture (or plain colour) drawn with opaque colours covers what is under it: no
    // blending to do. For plain triangles that matters most: SDL blends each through a temporary
    // picture of its own.
    if (blend == BlendMode::Alpha && (!texture || texture->opaque()) &&
        std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.color.a >= 1.0f; }))
      mode = SDL_BLENDMODE_NONE;
    // Pairs of triangles that are upright rectangles of one colour are copies, or fills without a
    // texture; what lies between them is drawn as triangles, in order.
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    size_t pending = 0;  // the first triangle corner not drawn yet
    std::array<Vertex, 6> pair;
    backend::RectCopy copy;
    for (size_t i = 0; i + 6 <= count; i += 6) {
      for (size_t k = 0; k < 6; ++k)
        pair[k] = indices.empty() ? vertices[i + k] : vertices[static_cast<size_t>(indices[i + k])];
      if (!backend::FindRectCopy(pair, texture ? texture->width() : 0, texture ? texture->height() : 0, copy))
        continue;
      DrawGeometry(texture, native, mode, vertices, indices, pending, i);
      if (native)
        Copy(*texture, native, copy, mode);
      else
        Fill(copy, blend);
      pending = i + 6;
    }
    DrawGeometry(texture, native, mode, vertices, indices, pending, count);
  }

  void OnFillRect(Rect r, Color color) override {
    if (!renderer_) return;
    ClearIfPending();
    // As the triangles of an upright rectangle would cover it.
    const Vertex tl{{r.x, r.y}, color}, tr{{r.x + r.width, r.y}, color};
    const Vertex br{{r.x + r.width, r.y + r.height}, color}, bl{{r.x, r.y + r.height}, color};
    const std::array<Vertex, 6> pair{tl, tr, br, tl, br, bl};
    backend::RectCopy fill;
    if (backend::FindRectCopy(pair, 0, 0, fill)) Fill(fill, BlendMode::Alpha);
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
    width = this->width();
    height = this->height();
    rgba.resize(static_cast<size_t>(width) * height * 4);
    return ReadRect(nullptr, rgba.data());
  }

  bool OnReadRows(int y, int rows, uint8_t* rgba) override {
    if (!renderer_ || framesDrawn() == 0) return false;
    const SDL_Rect band{0, y, width(), rows};
    return ReadRect(&band, rgba);
  }

  // The last finished frame's pixels in rect (null: all of it), RGBA.
  bool ReadRect(const SDL_Rect* rect, uint8_t* rgba) {
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    // Clipping limits reading too.
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = SDL_RenderReadPixels(renderer_, rect, SDL_PIXELFORMAT_RGBA32, rgba, width() * 4) == 0;
    if (!ok) Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
    if (clipping()) {
      Rect clip = currentClip();
      OnClip(&clip);
    }
    return ok;
  }

  void DestroyNative(void* native) override {
    if (!native) return;
    if (baked_) baked_->Forget(static_cast<SDL_Texture*>(native));
    SDL_DestroyTexture(static_cast<SDL_Texture*>(native));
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
    recording_ = true;
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    return true;
  }

  void OnCacheEnd() override {
    recording_ = false;
    SDL_SetRenderTarget(renderer_, target_);
    OnCacheDraw();
  }

  void OnCacheDraw() override {
    if (!renderer_ || !cache_) return;
    // The copy replaces every pixel of the frame, unless a clip keeps it to a part.
    if (SDL_RenderIsClipEnabled(renderer_)) ClearIfPending();
    clearPending_ = false;
    SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
  }

 private:
  // The picture's copy in the frame's own format, so drawing it is a plain copy rather than a
  // conversion per pixel. It is as large as the texture's room (Texture::SetRoom): a picture that
  // changes size (a text given a new value) keeps its copy while it fits. Made while the picture
  // still holds its pixels: a picture from a file lets them go once it has its copy.
  SDL_Texture* Native(const Texture* texture) {
    return static_cast<SDL_Texture*>(NativeOf(texture, [this](const Texture& t, void* previous) -> void* {
      auto* tex = static_cast<SDL_Texture*>(previous);
      int w = 0, h = 0;
      if (tex && (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || w < t.width() || h < t.height())) {
        if (baked_) baked_->Forget(tex);
        SDL_DestroyTexture(tex);
        tex = nullptr;
      }
      if (!tex) {
        w = std::max(w, t.roomWidth());
        h = std::max(h, t.roomHeight());
        tex = SDL_CreateTexture(renderer_, kFormat, PictureAccess(), w, h);
      }
      if (!tex) {
        Log::Error("texture \"" + t.name() + "\": cannot upload: " + SDL_GetError());
        return nullptr;
      }
      Upload(t, tex, w, h);
      return tex;
    }));
  }

  // The picture into its copy of w x h, with a clear column and row past a picture smaller than
  // its copy: filtering at its edge never reaches what an earlier picture left there. Converted by
  // hand: SDL's conversion maps a surface for blitting, which allocates on every call.
  void Upload(const Texture& t, SDL_Texture* copy, int w, int h) {
    const int uw = std::min(w, t.width() + 1), uh = std::min(h, t.height() + 1);
    upload_.assign(static_cast<size_t>(uw) * uh, 0);
    const uint8_t* src = t.pixels().data();
    for (int y = 0; y < t.height(); ++y) {
      Uint32* row = upload_.data() + static_cast<size_t>(y) * uw;
      for (int x = 0; x < t.width(); ++x, src += 4)
        row[x] = (Uint32{src[3]} << 24) | (Uint32{src[0]} << 16) | (Uint32{src[1]} << 8) | src[2];
    }
    const SDL_Rect part{0, 0, uw, uh};
    SDL_UpdateTexture(copy, &part, upload_.data(), uw * 4);
  }

  // Triangles [from, to) of a draw (corners counted in indices, or in vertices when there are none).
  void DrawGeometry(const Texture* texture, SDL_Texture* native, SDL_BlendMode mode,
                    std::span<const Vertex> vertices, std::span<const int> indices, size_t from, size_t to) {
    if (from >= to) return;
    // Texture coordinates are the picture's; its copy may be larger (see Native).
    int w = 0, h = 0;
    if (native) SDL_QueryTexture(native, nullptr, nullptr, &w, &h);
    const float su = w > 0 ? static_cast<float>(texture->width()) / static_cast<float>(w) : 1.0f;
    const float sv = h > 0 ? static_cast<float>(texture->height()) / static_cast<float>(h) : 1.0f;
    if (native) SDL_SetTextureBlendMode(native, mode);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (indices.empty()) {
      vertices = vertices.subspan(from, to - from);
    } else {
      indices = indices.subspan(from, to - from);
    }
    // Long triangles in pieces SDL fills correctly (see triangle_split.h).
    const Rect target{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    if (backend::SplitLongTriangles(vertices, indices, target, LongestEdge(std::max(w, h)), pieces_)) {
      vertices = pieces_;
      indices = {};
      if (vertices.empty()) return;  // all of it off the target
    }
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const Vertex& v = vertices[i];
      scratch_[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x * su, v.uv.y * sv}};
    }
    SDL_RenderGeometry(renderer_, native, scratch_.data(), static_cast<int>(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  }

  // On the software renderer a blended, mirrored or tinted copy goes through a baked picture (see
  // sdl_baked_copies.h): a scaled or tinted one is several times faster so, and a plain one costs
  // the same once baked, while SDL never draws its source a new way, which would allocate. An
  // unblended copy, scaled or not, is a fast path of SDL's as it stands; an additive one (none in
  // the game) is drawn directly.
  void Copy(const Texture& texture, SDL_Texture* native, const backend::RectCopy& whole, SDL_BlendMode mode) {
    const int pieces = backend::CutToTarget(whole, width(), height(), cut_);
    if (pieces == 0) return;
    const SDL_Color mod = ToSdl(whole.color);
    const int flip = (whole.flipX ? SDL_FLIP_HORIZONTAL : 0) | (whole.flipY ? SDL_FLIP_VERTICAL : 0);
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
    const bool bake = baked_ && (mode != SDL_BLENDMODE_NONE || tinted || flip != SDL_FLIP_NONE);
    bool modded = false;
    for (int i = 0; i < pieces; ++i) {
      const backend::RectCopy& c = cut_[static_cast<size_t>(i)];
      const SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH}, dst{c.dstX, c.dstY, c.dstW, c.dstH};
      if (bake && baked_->Draw({native, texture.version(), src, dst.w, dst.h, flip, mod}, dst, mode))
        continue;
      if (!modded) {
        SDL_SetTextureBlendMode(native, mode);
        SDL_SetTextureColorMod(native, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(native, mod.a);
        modded = true;
      }
      SDL_RenderCopyEx(renderer_, native, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (modded) {
      SDL_SetTextureColorMod(native, 255, 255, 255);
      SDL_SetTextureAlphaMod(native, 255);
    }
  }

  // A rectangle of one colour: SDL fills it several times faster than it draws triangles, and an
  // opaque one with no blending at all.
  void Fill(backend::RectCopy c, BlendMode blend) {
    if (c.dstW <= 0 || c.dstH <= 0) return;
    const SDL_Color col = ToSdl(c.color);
    const SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                               : col.a == 255               ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND;
    // SDL blends a fill at about half the speed it blends a copy: a blended one is a copy of one
    // white texel in its colour, baked like any other (a screen's dimmer is a full screen of it).
    if (mode != SDL_BLENDMODE_NONE && baked_ && white_) {
      c.srcX = c.srcY = 0;
      c.srcW = c.srcH = 1;
      if (!backend::CropToTarget(c, width(), height())) return;
      const SDL_Rect dst{c.dstX, c.dstY, c.dstW, c.dstH};
      if (baked_->Draw({white_, 1, {0, 0, 1, 1}, dst.w, dst.h, SDL_FLIP_NONE, col}, dst, mode)) return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    const SDL_Rect r{c.dstX, c.dstY, c.dstW, c.dstH};
    SDL_RenderFillRect(renderer_, &r);
  }

  void ClearIfPending() {
    // While the cached layer is drawn the frame is not the target; its clear waits.
    if (!clearPending_ || recording_) return;
    clearPending_ = false;
    SDL_Color c = ToSdl(clear_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);  // the whole target, whatever the clip
  }

  // Baked copies are made from views of the pictures' pixels (see sdl_baked_copies.h): on the
  // software renderer a streaming texture is a surface like any other, whose pixels it hands out.
  SDL_TextureAccess PictureAccess() const {
    return baked_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  }

  // Only the software renderer gains from baked copies; an accelerated one scales and tints for free.
  void MakeBaked() {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
        !(info.flags & SDL_RENDERER_TARGETTEXTURE))
      return;
    baked_ = std::make_unique<backend::BakedCopies>(renderer_, kFormat, width(), height());
    if (!white_) white_ = SDL_CreateTexture(renderer_, kFormat, PictureAccess(), 1, 1);
    if (white_) {
      const Uint32 opaqueWhite = 0xffffffffu;
      SDL_UpdateTexture(white_, nullptr, &opaqueWhite, 4);
    }
  }

  void DropCache() {
    if (cache_) SDL_DestroyTexture(cache_);
    cache_ = nullptr;
  }

  void MakeSoftware() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, kFormat);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
  }

  // An accelerated renderer's window picture is undefined once presented, so its frames are drawn
  // onto a target and copied to the window; the software renderer's stays as it was drawn, and
  // drawing straight onto it saves a frame's picture and a full-screen copy each frame.
  void MakeTarget() {
    if (!renderer_ || ontoWindow_) return;
    target_ = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, width(), height());
    if (!target_) Log::Error(std::string("cannot create the frame target: ") + SDL_GetError());
  }

  void DestroyOutput() {
    baked_.reset();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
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
  bool ontoWindow_ = false;       // a window's frames drawn straight onto it, without target_
  SDL_Texture* cache_ = nullptr;  // the cached layer
  bool recording_ = false;        // into cache_
  std::unique_ptr<backend::BakedCopies> baked_;
  SDL_Texture* white_ = nullptr;  // one texel, for blended fills
  Color clear_ = Color::Black();
  bool clearPending_ = false;
  std::vector<SDL_Vertex> scratch_;
  std::vector<Vertex> pieces_;            // of long triangles
  std::array<backend::RectCopy, 9> cut_;  // a copy cut to the frame
  std::vector<Uint32> upload_;            // a picture in the frame's format, on its way to its copy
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

bool RendererHasVsync(const Renderer& renderer) {
  const auto* sdl = dynamic_cast<const SdlRenderer*>(&renderer);
  return sdl && sdl->windowed() && sdl->HasVsync();
}

}  // namespace host
