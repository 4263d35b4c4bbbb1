#pragma once
// Drawing in screen pixels (top-left origin), shared by the world renderer and the UI toolkit.
//
// Textures keep their pixels in memory (RGBA, 8 bits per channel, straight alpha, top row first) so
// recoloured variants can be derived from them; a backend uploads a texture when it is first drawn
// and again after its pixels change. A picture loaded from the assets is decoded when its pixels are
// first needed (its size comes from the file's header), so start-up reads only what the first frame
// shows. Fonts rasterise text into white textures; the draw call's colour tints them. What a backend
// provides: host/render_backend.h.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/math.h"
#include "host/screen.h"

namespace host {
namespace backend {
class FontFace;
}

class Renderer;

class Texture {
 public:
  // rgba holds width × height × 4 bytes; a wrong size gives an invalid (magenta) texture.
  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // False for the placeholder that stands in for a picture that failed to load.
  bool valid() const {
    DecodeOnce();
    return valid_;
  }
  // A picture from a file lets go of its pixels once a renderer holds its own copy; asking for them
  // again decodes the file again (once: they are kept from then on). So does a picture made from
  // another (Renderer::CreateDerivedTexture), which is made again instead.
  const std::vector<uint8_t>& pixels() const {
    Resolve();
    return pixels_;
  }
  // The pixels as a copy, for a picture made from this one: a picture that has let go of its own
  // gives the copy without holding them again.
  std::vector<uint8_t> CopyOfPixels() const;
  // A picture from a file, or made from another, that was decoded only to give copies lets go of
  // its pixels (they are made again when asked for); any other keeps them.
  void LetGoOfPixels() const { DropPixels(); }
  // Every pixel fully opaque: drawn untinted, it needs no blending.
  bool opaque() const {
    DecodeOnce();
    return opaque_;
  }
  // New contents (e.g. a video frame); the size may change.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  uint64_t version() const { return version_; }
  // The largest size its pictures take (a text's texture given one value after another); a backend
  // makes its copy that big, so the next picture fits in it. No bigger than the picture unless set.
  void SetRoom(int width, int height) {
    roomWidth_ = width;
    roomHeight_ = height;
  }
  int roomWidth() const { return std::max(roomWidth_, width_); }
  int roomHeight() const { return std::max(roomHeight_, height_); }
  bool hasRoom() const { return roomWidth_ > 0 || roomHeight_ > 0; }
  // True until a picture loaded from a file has been decoded.
  bool pending() const { return !source_.empty(); }
  // Whether it holds its pixels now (tests look).
  bool holdsPixels() const { return !pixels_.empty(); }

  // The pixel at (x, y) as a colour; transparent black outside the texture.
  Color PixelAt(int x, int y) const;

 private:
  friend class Renderer;
  friend class Font;
  // A picture of the given size whose pixels are decoded from path on first use.
  struct FromFile {};
  Texture(FromFile, std::string name, int width, int height, std::string path);
  void DecodeOnce() const {
    if (!source_.empty()) Decode();
  }
  void Resolve() const {
    if (!source_.empty() || dropped_) Decode();
  }
  void Decode() const;
  // After an upload: a picture that its file can give back lets go of its pixels.
  void DropPixels() const;
  // Takes decoded pixels (null: the decoding failed, for the reason why).
  void Finish(const std::string& path, std::vector<uint8_t>* rgba, int w, int h,
              const std::string& why) const;
  friend void DecodeTogether(std::span<const Texture* const> textures);
  void Store(int width, int height, std::vector<uint8_t> rgba);

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  int roomWidth_ = 0;
  int roomHeight_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable std::string source_;  // the file still to decode
  mutable std::string file_;    // the file the pixels came from, while they are its own
  // Makes the pixels of a picture made from another, while they are that one's.
  std::function<std::vector<uint8_t>()> remake_;
  mutable bool dropped_ = false;
  mutable bool valid_ = true;
  mutable bool opaque_ = false;
  uint64_t version_ = 1;
  // Backend copy, owned by nativeOwner_.
  mutable void* native_ = nullptr;
  mutable uint64_t nativeVersion_ = 0;
  mutable Renderer* nativeOwner_ = nullptr;
};

// A picture: a texture, the part of it to show, where its pivot is and how many pixels make one world
// unit. An empty rect means the whole texture.
struct Sprite {
  const Texture* texture = nullptr;
  Rect rect{};
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return texture != nullptr; }
  Rect PixelRect() const;
  // Texture coordinates (0..1) of the shown part.
  Rect UvRect() const;
  // Size in world units.
  Vector2 WorldSize() const;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  int pixelSize() const { return pixelSize_; }
  bool valid() const { return native_ != nullptr; }
  // Distance between two baselines, and the height of one line, in pixels.
  int lineSkip() const;
  int lineHeight() const;
  int ascent() const;
  // Size in pixels of one line of UTF-8 text.
  Vector2 Measure(std::string_view utf8) const;
  // One line of UTF-8 text in white; nullptr for empty text or an invalid font. Valid until the end
  // of the frame. The renderer keeps the rendered texts of all its fonts in one pool: a text drawn
  // in this frame or the one before keeps its texture; another one may be given to a new text,
  // with its pixel buffer and the backend's copies (the one of the least room that holds the
  // picture), so a counter that changes every few frames renders into the textures of its earlier
  // values, and a burst of "+5"s in a size shown for the first time into those of the sizes a
  // scale tween passed through: changing texts allocate nothing.
  const Texture* Render(std::string_view utf8);
  // Texts of this font the renderer keeps rendered.
  int cachedCount() const { return cached_; }

 private:
  friend class Renderer;
  Font(std::string path, int pixelSize, std::unique_ptr<backend::FontFace> face, Renderer* owner);

  std::string path_;
  int pixelSize_;
  std::unique_ptr<backend::FontFace> native_;
  Renderer* owner_;
  int cached_ = 0;
  // The largest picture it has rendered: a texture taken for one of its texts grows to it, so after
  // one growth it holds whatever text the font shows.
  int roomWidth_ = 0;
  int roomHeight_ = 0;
};

enum class BlendMode { Alpha, Additive };

struct Vertex {
  Vector2 position{0.0f};
  Color color = Color::White();
  Vector2 uv{0.0f};  // texture coordinates 0..1
};

// What was drawn; the null backend makes tests rely on this instead of pixels.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int quads = 0;
  // Every text drawn and the texture name of every textured call, in order, while
  // Renderer::recordDrawNames is on.
  std::vector<std::string> texts;
  std::vector<std::string> textures;
};

// Folder of the game's assets: PUX_ASSETS_DIR if set, else the source tree's assets/.
std::string AssetsDir();
// The full path of an asset named relative to the assets folder; empty for a name that would leave
// the folder (absolute, or with "..").
std::string AssetPath(std::string_view relative);

// Decodes a PNG from a file or from bytes in memory, e.g. a picture downloaded into the data folder.
// Null, with a log line, when it cannot. The size in the header is checked before decoding, so a
// small file that claims an enormous picture is refused without the memory it would take.
constexpr uint32_t kMaxPictureSide = 8192;
constexpr uint32_t kMaxPicturePixels = 4096 * 4096;
bool CheckPictureHeader(std::span<const uint8_t> bytes, std::string& why);
std::unique_ptr<Texture> DecodeImageFile(const std::string& path);
std::unique_ptr<Texture> DecodeImage(std::string name, std::span<const uint8_t> bytes);
// The checked decoding underneath, without logging: why says what failed.
bool DecodePicture(std::span<const uint8_t> bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                   std::string& why);
// Decodes the pictures of these textures still waiting for it side by side on a few threads (the
// first frame needs a score of them at once); the others are left as they are.
void DecodeTogether(std::span<const Texture* const> textures);

class Renderer {
 public:
  static Renderer* Current() { return current_; }

  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Different for every renderer made in this run (caches keyed by renderer use it, not the address).
  uint64_t serial() const { return serial_; }
  // True when pixels are produced (screenshots possible).
  virtual bool drawsPixels() const = 0;
  // New output size (window resized).
  void Resize(int width, int height);

  void BeginFrame(Color clear = Color::Black());
  void EndFrame();
  bool inFrame() const { return inFrame_; }

  // ---- textures and fonts (cached by name; the renderer owns them) ----
  // A PNG (or another format the backend decodes) under the assets folder. A file that fails to load logs an
  // error and gives an invalid placeholder texture, so the game keeps running.
  const Texture* LoadTexture(std::string_view assetPath);
  // A texture made in code. One of the same name takes the new pixels (the old pointer stays valid).
  // Textures live as long as the renderer.
  const Texture* AddTexture(std::unique_ptr<Texture> texture);
  const Texture* CreateTexture(std::string name, int width, int height, std::vector<uint8_t> rgba);
  // A texture made from another (a tinted or recoloured copy): like a picture from a file, it lets
  // go of its pixels once the backend holds its copy, and remake makes them again when needed.
  const Texture* CreateDerivedTexture(std::string name, int width, int height, std::vector<uint8_t> rgba,
                                      std::function<std::vector<uint8_t>()> remake);
  const Texture* FindTexture(std::string_view name) const;
  Texture* FindMutableTexture(std::string_view name);
  int textureCount() const { return static_cast<int>(textures_.size()); }
  // A sprite of a whole texture.
  Sprite LoadSprite(std::string_view assetPath, float pixelsPerUnit = 100.0f);
  // A TrueType font under the assets folder at a pixel size; logs and returns an invalid font when it
  // cannot be opened (its Measure gives zero, its Render nothing).
  Font* LoadFont(std::string_view assetPath, int pixelSize);

  // ---- drawing (screen pixels from the top-left corner) ----
  // Triangles with per-vertex colour and texture coordinates; texture may be null (plain colour).
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend = BlendMode::Alpha);
  // A textured quad. corners: top-left, top-right, bottom-right, bottom-left of the picture; uv is
  // the part of the texture (0..1) mapped onto it.
  void DrawQuad(const Texture* texture, const Vector2 corners[4], Rect uv = {0, 0, 1, 1},
                Color tint = Color::White(), BlendMode blend = BlendMode::Alpha);
  void DrawImage(const Texture* texture, Rect destination, Color tint = Color::White());
  void FillRect(Rect rect, Color color);
  void DrawRect(Rect rect, Color color, float thickness = 1.0f);
  // One line of text with its top-left corner at position.
  void DrawText(Font& font, std::string_view utf8, Vector2 position, Color color);

  // A layer that looks the same frame after frame (the sky and ground of a still view), drawn once
  // into an offscreen picture and then copied in one go. Only as the first drawing of a frame:
  // BeginCachedLayer(key) is true when the layer must be drawn now (between it and EndCachedLayer),
  // false when the copy made for this key was drawn instead. A key seen for the first time is drawn
  // straight to the frame (a moving view would only pay for the copy); the same key on the next
  // frame is drawn into the cache. Backends without offscreen drawing always answer true.
  bool BeginCachedLayer(uint64_t key);
  void EndCachedLayer();

  // Clip rectangles nest: each push intersects with the one before.
  void PushClip(Rect rect);
  void PopClip();
  Rect currentClip() const;
  bool clipping() const { return !clips_.empty(); }

  // ---- output ----
  // Writes the last finished frame as PNG. False (and a log line) when there are no pixels or the
  // file cannot be written.
  bool Screenshot(const std::string& path);
  // The last finished frame, RGBA top row first. False on the null backend.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  // Calls of the frame being drawn, and of the last finished frame.
  const RenderStats& stats() const { return stats_; }
  const RenderStats& lastFrameStats() const { return lastFrame_; }
  int framesDrawn() const { return framesDrawn_; }
  // Tests that read the drawn names switch this on; off, drawing allocates nothing per call.
  bool recordDrawNames = false;

 protected:
  Renderer(int width, int height);

  // Backend hooks.
  virtual void OnResize() {}
  virtual void OnBeginFrame(Color clear) = 0;
  virtual void OnEndFrame() = 0;
  virtual void OnDrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices, BlendMode blend) = 0;
  virtual void OnFillRect(Rect rect, Color color) = 0;
  virtual void OnClip(const Rect* rect) = 0;  // null: no clipping
  virtual bool OnReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Rows y to y + rows - 1 of the last finished frame into rgba (rows × width() pixels); false as
  // OnReadPixels is.
  virtual bool OnReadRows(int y, int rows, uint8_t* rgba) = 0;
  virtual void DestroyNative(void* native) = 0;
  // The cached layer: start drawing into the offscreen picture (cleared to clear), false when the
  // backend cannot; finish and copy it onto the frame; copy the finished one onto the frame.
  virtual bool OnCacheBegin(Color /*clear*/) { return false; }
  virtual void OnCacheEnd() {}
  virtual void OnCacheDraw() {}

  // For backends: the texture's backend copy, made or refreshed through upload when missing or stale.
  template <class Upload>
  void* NativeOf(const Texture* texture, Upload&& upload) {
    if (texture->nativeOwner_ == this && texture->native_ && texture->nativeVersion_ == texture->version_)
      return texture->native_;
    void* previous = texture->nativeOwner_ == this ? texture->native_ : nullptr;
    texture->native_ = upload(*texture, previous);
    texture->nativeVersion_ = texture->version_;
    texture->nativeOwner_ = this;
    uploaded_.insert(texture);
    if (texture->native_) texture->DropPixels();
    return texture->native_;
  }
  // Backends call this from their destructor, while they can still free backend copies.
  void ReleaseAllNatives();

 private:
  friend class Texture;
  void Forget(const Texture* texture);
  bool ClippedAway() const {
    return !clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0);
  }

  // The rendered texts of every font (see Font::Render).
  friend class Font;
  struct TextEntry {
    const Font* font = nullptr;
    std::string text;
    std::unique_ptr<Texture> texture;
    uint64_t lastUse = 0;
    int lastFrame = 0;
    int framesShown = 0;  // frames the text has been drawn in
    // What it holds without growing, and its backend copies with it.
    int roomWidth = 0;
    int roomHeight = 0;
  };
  struct TextKey {
    const Font* font;
    std::string text;
  };
  struct TextKeyView {
    const Font* font;
    std::string_view text;
  };
  // Looked up by a view, so a cached text is found without copying it.
  struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& k) const {
      return std::hash<std::string_view>{}(k.text) ^ (std::hash<const Font*>{}(k.font) * 31);
    }
    size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.font, k.text}); }
  };
  struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView View(const TextKey& k) { return {k.font, k.text}; }
    static TextKeyView View(const TextKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a).font == View(b).font && View(a).text == View(b).text;
    }
  };
  const Texture* RenderText(Font& font, std::string_view utf8);
  // The entry a new picture of this size goes into.
  size_t TextEntryFor(int width, int height);
  std::vector<TextEntry> texts_;
  std::unordered_map<TextKey, size_t, TextKeyHash, TextKeyEqual> textIndex_;
  std::vector<uint8_t> textScratch_;
  uint64_t textClock_ = 0;

  static inline Renderer* current_ = nullptr;
  static inline uint64_t nextSerial_ = 1;
  uint64_t serial_ = nextSerial_++;
  int width_;
  int height_;
  bool inFrame_ = false;
  int framesDrawn_ = 0;
  // Looked up by a view, so finding a texture by its name copies nothing.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::unique_ptr<Texture>, NameHash, std::equal_to<>> textures_;
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
  std::string fontKey_;  // reused: finding a loaded font allocates nothing
  std::unordered_set<const Texture*> uploaded_;
  std::vector<Rect> clips_;
  Color clear_ = Color::Black();
  // The cached layer: the key it holds (valid after a finished recording), the key asked for on
  // the frame before, and whether one is being drawn now (and into the cache).
  uint64_t cacheKey_ = 0;
  bool cacheValid_ = false;
  uint64_t lastLayerKey_ = 0;
  bool inLayer_ = false;
  bool recordingLayer_ = false;
  RenderStats stats_;
  RenderStats lastFrame_;
};

// Backends. The platform picks one; tests may make their own.
std::unique_ptr<Renderer> CreateNullRenderer(int width = Screen::width, int height = Screen::height);
// The software renderer onto a surface in memory: real pixels with no display.
std::unique_ptr<Renderer> CreateSoftwareRenderer(int width = Screen::width, int height = Screen::height);

}  // namespace host
