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

// SDL's software rasteriser (SDL_SW_BlitTriangle) works in 32-bit integers, in half pixels. It
// multiplies a triangle's doubled area by a texture coordinate in texels: a triangle of a large
// picture over much of the screen (the splash's turning god rays) overflows that, and it then reads
// texels outside the picture, showing other pictures or crashing. Its edge functions multiply the
// triangle's extents, which a triangle reaching far off screen overflows. Such triangles are drawn
// in pieces small enough for both, and pieces off screen are dropped.
constexpr double kMaxAreaTexels = 1 << 30;  // of its INT_MAX, half: a margin for its truncations
constexpr float kMaxExtent = 8192.0f;       // pixels: extents multiplied stay far below INT_MAX
constexpr int kMostSplits = 12;

// A stretch of a scaled copy along one axis: screen d0 shows source s0, and d1 shows s1.
struct Span {
  float d0, d1, s0, s1;
};

// The copy along one axis cut to what lies inside [lo, hi] on screen, in at most three spans: the
// source pixel cut by lo, the whole source pixels between, the one cut by hi; each within [lo, hi].
// SDL's software renderer first scales a copy that reaches off screen into a picture of its whole
// size (a shade over a few screens cost a tenth of a second a frame), and scales a large
// magnification in 16.16 fixed point, which puts its pixels tens of screen pixels off. Returns how
// many spans; 0 when nothing is inside.
int VisibleSpans(Span copy, float lo, float hi, Span out[3]) {
  if (copy.d0 > copy.d1) copy = {copy.d1, copy.d0, copy.s1, copy.s0};
  if (copy.d0 >= lo && copy.d1 <= hi) {
    out[0] = copy;
    return 1;
  }
  const float from = std::max(copy.d0, lo), to = std::min(copy.d1, hi);
  if (to <= from) return 0;
  const float perPixel = (copy.s1 - copy.s0) / (copy.d1 - copy.d0);  // source pixels per screen pixel
  auto sourceAt = [&](float d) { return copy.s0 + (d - copy.d0) * perPixel; };
  auto screenAt = [&](float s) { return copy.d0 + (s - copy.s0) / perPixel; };
  // A span showing a part of one source pixel: that pixel all along it.
  auto onePixel = [&](float d0, float d1) {
    const float pixel = std::floor((sourceAt(d0) + sourceAt(d1)) * 0.5f);
    return Span{d0, d1, pixel, pixel + 1.0f};
  };
  const float a = sourceAt(from), b = sourceAt(to);
  // The first and last source pixel edges strictly inside the visible part.
  const float first = perPixel > 0 ? std::floor(a) + 1.0f : std::ceil(a) - 1.0f;
  const float last = perPixel > 0 ? std::ceil(b) - 1.0f : std::floor(b) + 1.0f;
  if (perPixel > 0 ? first > last : first < last) {
    out[0] = onePixel(from, to);
    return 1;
  }
  const float dFirst = screenAt(first), dLast = screenAt(last);
  int n = 0;
  if (dFirst > from) out[n++] = onePixel(from, dFirst);
  if (dLast > dFirst) out[n++] = {dFirst, dLast, first, last};
  if (to > dLast) out[n++] = onePixel(dLast, to);
  return n;
}

Vertex Midpoint(const Vertex& a, const Vertex& b) {
  return {(a.position + b.position) * 0.5f,
          {(a.color.r + b.color.r) * 0.5f, (a.color.g + b.color.g) * 0.5f, (a.color.b + b.color.b) * 0.5f,
           (a.color.a + b.color.a) * 0.5f},
          (a.uv + b.uv) * 0.5f};
}

// How many times a triangle must be split in four for the software rasteriser (0: not at all).
int SplitsNeeded(const Vertex& a, const Vertex& b, const Vertex& c, int texels) {
  const Vector2 ab = b.position - a.position, ac = c.position - a.position, bc = c.position - b.position;
  // The rasteriser's area: the doubled area in half pixels.
  double area = 4.0 * std::abs(static_cast<double>(ab.x) * ac.y - static_cast<double>(ab.y) * ac.x);
  double extent = std::max(
      {std::abs(ab.x), std::abs(ab.y), std::abs(ac.x), std::abs(ac.y), std::abs(bc.x), std::abs(bc.y)});
  if (!std::isfinite(area) || !std::isfinite(extent)) return kMostSplits;
  int splits = 0;
  // Each split quarters the area and halves the extent.
  while (splits < kMostSplits && (area * texels > kMaxAreaTexels || extent > kMaxExtent)) {
    area *= 0.25;
    extent *= 0.5;
    ++splits;
  }
  return splits;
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
    SDL_RendererInfo info{};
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
    SDL_BlendMode mode = ToSdl(blend);
    // An opaque picture drawn with opaque colours covers what is under it: no blending to do.
    if (blend == BlendMode::Alpha && texture && texture->opaque() &&
        std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.color.a >= 1.0f; }))
      mode = SDL_BLENDMODE_NONE;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    PlainCopy copy;
    const bool plain = texture && AsPlainCopy(texture, vertices, indices, copy);
    if (plain && copy.empty) return;
    // Triangles take their colours per vertex, the texture untinted.
    const int kind = ModeOf(plain ? copy.color : SDL_Color{255, 255, 255, 255}, mode);
    Copies* copies = texture ? Native(texture, kind) : nullptr;
    if (texture && !copies) return;
    if (plain) {
      SDL_Texture* native = CopyFor(*texture, *copies, kind);
      if (!native) return;
      SDL_SetTextureBlendMode(native, mode);
      SDL_SetTextureColorMod(native, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(native, copy.color.a);
      const Rect clip = currentClip();
      Span across[3], down[3];
      const int nx = VisibleSpans(copy.x, clip.x, clip.x + clip.width, across);
      const int ny = VisibleSpans(copy.y, clip.y, clip.y + clip.height, down);
      // Pieces of a cut copy meet at whole screen pixels, as SDL would otherwise truncate each.
      const bool cut = nx > 1 || ny > 1 || across[0].d0 != std::min(copy.x.d0, copy.x.d1) ||
                       across[0].d1 != std::max(copy.x.d0, copy.x.d1) ||
                       down[0].d0 != std::min(copy.y.d0, copy.y.d1) ||
                       down[0].d1 != std::max(copy.y.d0, copy.y.d1);
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) Copy(native, across[i], down[j], cut);
      SDL_SetTextureColorMod(native, 255, 255, 255);
      SDL_SetTextureAlphaMod(native, 255);
      return;
    }
    SDL_Texture* native = texture ? CopyFor(*texture, *copies, kind) : nullptr;
    if (texture && !native) return;
    if (native) SDL_SetTextureBlendMode(native, mode);
    // Texture coordinates are the picture's; its copy may be larger (see Native).
    float su = 1.0f, sv = 1.0f;
    if (copies && copies->width > 0 && copies->height > 0) {
      su = static_cast<float>(texture->width()) / static_cast<float>(copies->width);
      sv = static_cast<float>(texture->height()) / static_cast<float>(copies->height);
    }
    if (software_ && DrawInPieces(copies, native, vertices, indices, su, sv)) return;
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

  // False when the triangles are safe for the software rasteriser as they are; else draws them in
  // pieces (see kMaxAreaTexels). Every triangle is split as often as the one that needs it most, so
  // the pieces of neighbours meet along their shared edges at the same points, without cracks.
  bool DrawInPieces(const Copies* copies, SDL_Texture* native, std::span<const Vertex> v,
                    std::span<const int> idx, float su, float sv) {
    const size_t corners = idx.empty() ? v.size() : idx.size();
    auto at = [&](size_t i) -> const Vertex& { return v[idx.empty() ? i : static_cast<size_t>(idx[i])]; };
    // In the texels of the copy SDL samples, which may be larger than the picture.
    const int texels = copies ? std::max(copies->width, copies->height) : 0;
    int splits = 0;
    for (size_t i = 0; i + 2 < corners; i += 3)
      splits = std::max(splits, SplitsNeeded(at(i), at(i + 1), at(i + 2), texels));
    if (splits == 0) return false;
    scratch_.clear();
    for (size_t i = 0; i + 2 < corners; i += 3) Split(at(i), at(i + 1), at(i + 2), splits, su, sv);
    if (!scratch_.empty())
      SDL_RenderGeometry(renderer_, native, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
    return true;
  }

  void Split(const Vertex& a, const Vertex& b, const Vertex& c, int splits, float su, float sv) {
    const float x0 = std::min({a.position.x, b.position.x, c.position.x});
    const float x1 = std::max({a.position.x, b.position.x, c.position.x});
    const float y0 = std::min({a.position.y, b.position.y, c.position.y});
    const float y1 = std::max({a.position.y, b.position.y, c.position.y});
    if (x1 < 0.0f || y1 < 0.0f || x0 > static_cast<float>(width()) || y0 > static_cast<float>(height()))
      return;  // off screen
    if (splits == 0) {
      for (const Vertex* p : {&a, &b, &c})
        scratch_.push_back({{p->position.x, p->position.y}, ToSdl(p->color), {p->uv.x * su, p->uv.y * sv}});
      return;
    }
    const Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    Split(a, ab, ca, splits - 1, su, sv);
    Split(ab, b, bc, splits - 1, su, sv);
    Split(ca, bc, c, splits - 1, su, sv);
    Split(ab, bc, ca, splits - 1, su, sv);
  }

  // The picture's copies, with the one of `kind` made while the picture still holds its pixels (a
  // picture from a file lets them go once it has a native copy; another kind later decodes it again).
  Copies* Native(const Texture* texture, int kind) {
    return static_cast<Copies*>(NativeOf(texture, [this, kind](const Texture& t, void* previous) -> void* {
      auto* copies = static_cast<Copies*>(previous);
      if (!copies) copies = new Copies;
      if (copies->width < t.width() || copies->height < t.height()) {
        for (SDL_Texture*& c : copies->byMode) {
          if (c) SDL_DestroyTexture(c);
          c = nullptr;
        }
        copies->width = std::max(copies->width, t.roomWidth());
        copies->height = std::max(copies->height, t.roomHeight());
        CopyFor(t, *copies, kind);  // the others are made again at their next draw
        return copies;
      }
      bool converted = false;
      for (SDL_Texture* c : copies->byMode)
        if (c) Upload(t, *copies, c, converted);
      CopyFor(t, *copies, kind);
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
    Span x{}, y{};       // screen to picture pixels along each axis, mirrored where they run back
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
    out.x = {x0, x1, u0, u1};
    out.y = {y0, y1, t0, t1};
    return true;
  }

  void Copy(SDL_Texture* native, const Span& x, const Span& y, bool wholePixels) {
    int flip = SDL_FLIP_NONE;
    if (x.s1 < x.s0) flip |= SDL_FLIP_HORIZONTAL;
    if (y.s1 < y.s0) flip |= SDL_FLIP_VERTICAL;
    SDL_Rect src{static_cast<int>(std::lround(std::min(x.s0, x.s1))),
                 static_cast<int>(std::lround(std::min(y.s0, y.s1))),
                 static_cast<int>(std::lround(std::abs(x.s1 - x.s0))),
                 static_cast<int>(std::lround(std::abs(y.s1 - y.s0)))};
    SDL_FRect dst{x.d0, y.d0, x.d1 - x.d0, y.d1 - y.d0};
    if (wholePixels) {
      const float left = std::round(x.d0), top = std::round(y.d0);
      dst = {left, top, std::round(x.d1) - left, std::round(y.d1) - top};
      if (dst.w <= 0.0f || dst.h <= 0.0f) return;
    }
    SDL_RenderCopyExF(renderer_, native, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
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
