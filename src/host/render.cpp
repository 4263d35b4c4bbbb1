/*
 * Holds the common half of a 2D renderer: textures, sprites, fonts, clipping, frame bookkeeping
 * and screenshots, while the actual drawing goes to the On... hooks. Textures loaded by path
 * usually start as a size read from the header; their pixels come later, through Decode or in a
 * batch through DecodeTogether, and may be dropped and made again. Drawing happens between
 * BeginFrame and EndFrame: text becomes a cached texture, images become quads, quads become
 * triangles, and calls outside a frame draw nothing. The frame counter that EndFrame advances
 * decides which text textures may be reused. A layer whose key stays the same is recorded once and
 * then replayed.
 */
#include "host/render.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "build_paths.h"
#include "host/assert.h"
#include "host/log.h"
#include "host/output_file.h"
#include "host/png_writer.h"
#include "host/render_backend.h"

namespace host {
namespace {

// Texts a font keeps rendered at most; beyond, the least recently used one makes room even when it
// was drawn in this frame (a frame never shows this many).
constexpr size_t kTextCacheMax = 1024;
// Rows a screenshot reads back and encodes at a time: a seventieth of the tallest frame, and few
// enough that the read-back costs no more than the encoder's own state.
constexpr int kScreenshotBandRows = 32;

// Declared ahead because the Texture methods below read files with it, while its definition needs
// CheckPictureHeader and DecodePicture further down.
bool ReadPicture(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba, std::string& why);

// Opaque magenta marks a picture that could not be had. The cast comes first so that the product
// is computed in size_t and not in int.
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

// Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20 and x1 = 10, so the width is 0.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Texture

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)) {
  Store(width, height, std::move(rgba));
}

// Only the size is known yet. source_ names the file still waiting to be decoded; file_ keeps the
// path afterwards, so that dropped pixels can be read again.
Texture::Texture(FromFile, std::string name, int width, int height, std::string path)
    : name_(std::move(name)), width_(width), height_(height), source_(path), file_(std::move(path)) {}

// Fills in the pixels by one of two routes: remake_ when there is one and no file is waiting,
// otherwise the file. It is const because callers see the same picture before and after; width_
// and height_ do not change on either route.
void Texture::Decode() const {
  if (remake_ && source_.empty()) {
    std::vector<uint8_t> rgba = remake_();
    dropped_ = false;
    auto* self = const_cast<Texture*>(this);
    if (rgba.size() == static_cast<size_t>(width_) * height_ * 4) {
      self->Store(width_, height_, std::move(rgba));
    } else {
      Log::Error("texture \"" + name_ + "\": cannot be made again: its source changed size");
      self->Store(width_, height_, Magenta(width_, height_));
      self->remake_ = nullptr;
      // Set after Store, which has just marked the magenta pixels valid. With remake_ gone and
      // valid_ false, DropPixels leaves these pixels alone and the failing function is not called
      // again.
      valid_ = false;
    }
    return;
  }
  // A copy, because Finish takes the path by reference and clears source_ and file_ before it is
  // done.
  std::string path = source_.empty() ? file_ : source_;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::string why;
  bool ok = ReadPicture(path, w, h, rgba, why);
  Finish(path, ok ? &rgba : nullptr, w, h, why);
}

// The second half of a decoding, shared by Decode and DecodeTogether. A null rgba means the
// reading failed and why says how. The picture must still have the size its header gave at load
// time, since sprites and layouts may have used it already; any other size counts as a failure.
void Texture::Finish(const std::string& path, std::vector<uint8_t>* rgba, int w, int h,
                     const std::string& why) const {
  source_.clear();
  dropped_ = false;
  auto* self = const_cast<Texture*>(this);
  if (rgba && w == width_ && h == height_) {
    self->Store(width_, height_, std::move(*rgba));
  } else {
    Log::Error("image " + path + ": " + (rgba ? std::string("cannot load: its size changed") : why));
    self->Store(width_, height_, Magenta(width_, height_));
    // Forgetting the file makes the failure final: DropPixels would otherwise give up the magenta
    // and have the file tried again.
    file_.clear();
    valid_ = false;
  }
}

// Hands out the pixels without making a pending or dropped texture hold them itself. The stored
// pixels are copied when present; otherwise they are made again straight into the result.
std::vector<uint8_t> Texture::CopyOfPixels() const {
  if (source_.empty() && !dropped_) return pixels_;
  if (remake_ && source_.empty()) return remake_();
  // The file again, into the copy alone.
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::string why;
  if (ReadPicture(source_.empty() ? file_ : source_, w, h, rgba, why) && w == width_ && h == height_)
    return rgba;
  return pixels();  // says what failed, as a decoding does
}

void Texture::DropPixels() const {
  // Pixels go only when they can be had again, from file_ or remake_. A texture still pending has
  // none to drop, and an invalid one must keep its magenta.
  if ((file_.empty() && !remake_) || dropped_ || !source_.empty() || !valid_) return;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  dropped_ = true;
}

Texture::~Texture() {
  // The renderer lists uploaded textures by plain pointer, so the entry must go together with the
  // object.
  if (nativeOwner_) {
    nativeOwner_->DestroyNative(native_);
    nativeOwner_->Forget(this);
  }
}

// New content cuts the ties to the file and to remake_, or a later drop would bring the old
// picture back. Raising version_ tells this content from what was uploaded before; Store alone, as
// decoding uses it, leaves version_ as it is because the picture is the same one.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  source_.clear();
  file_.clear();
  remake_ = nullptr;
  dropped_ = false;
  Store(width, height, std::move(rgba));
  ++version_;
}

// Keeps the rule that pixels_ holds exactly width x height x 4 bytes. Input that breaks it is
// replaced by magenta of a usable size: 0x5 becomes 1x5, and valid_ turns false.
void Texture::Store(int width, int height, std::vector<uint8_t> rgba) {
  if (!PUX_ASSERT(width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4,
                  "Texture::SetPixels: the pixels are not width x height RGBA bytes")) {
    Log::Error("texture \"" + name_ + "\": pixel data does not match its size " + std::to_string(width) +
               "x" + std::to_string(height));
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
  // Opaque until an alpha byte, the fourth of each pixel, is found below 255; one is enough to
  // stop the search.
  opaque_ = true;
  for (size_t i = 3; i < pixels_.size(); i += 4)
    if (pixels_[i] != 255) {
      opaque_ = false;
      break;
    }
}

Color Texture::PixelAt(int x, int y) const {
  // Must come before pixels_ is touched, which may be empty while the texture is pending or
  // dropped.
  Resolve();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Rows are packed without padding: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 +
  // 3) * 4 = 92.
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// ---------------------------------------------------------------------------------------------------
// Sprite

Rect Sprite::PixelRect() const {
  if (!texture) return {};
  // A sprite without a rect of its own covers the whole texture.
  if (rect.width <= 0 || rect.height <= 0)
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return rect;
}

// The pixel rect as fractions of the texture: {16, 0, 16, 16} in a 64x32 texture gives {0.25, 0,
// 0.25, 0.5}. Without a texture it is the full unit square, which also avoids a division by zero.
Rect Sprite::UvRect() const {
  if (!texture) return {0, 0, 1, 1};
  Rect r = PixelRect();
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector2 Sprite::WorldSize() const {
  Rect r = PixelRect();
  // Zero or less counts as 100 pixels per unit, so a picture 50 pixels wide is then 0.5 units
  // wide.
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return {r.width / ppu, r.height / ppu};
}

// ---------------------------------------------------------------------------------------------------
// Font

Font::Font(std::string path, int pixelSize, std::unique_ptr<backend::FontFace> face, Renderer* owner)
    : path_(std::move(path)), pixelSize_(pixelSize), native_(std::move(face)), owner_(owner) {}

Font::~Font() = default;

int Font::lineSkip() const {
  return native_ ? native_->lineSkip() : 0;
}
int Font::lineHeight() const {
  return native_ ? native_->lineHeight() : 0;
}
int Font::ascent() const {
  return native_ ? native_->ascent() : 0;
}

// Empty text still has the height of a line, so a layout does not collapse around it. A font that
// did not open measures 0 by 0, as does text the face refuses.
Vector2 Font::Measure(std::string_view utf8) const {
  if (!native_ || utf8.empty()) return {0.0f, static_cast<float>(lineHeight())};
  int w = 0, h = 0;
  if (!native_->Measure(utf8, w, h)) return {0.0f, 0.0f};
  return {static_cast<float>(w), static_cast<float>(h)};
}

// The texture belongs to the renderer's cache and will later be given to another text, so fetch it
// again for each frame instead of keeping the pointer. Null means there is nothing to draw.
const Texture* Font::Render(std::string_view utf8) {
  if (!native_ || utf8.empty()) return nullptr;
  return owner_->RenderText(*this, utf8);
}

// Picks the slot for a text that is not cached yet: a reusable one, else a new one, else the least
// recently used. The slot may still hold its old text; RenderText tells by its texture and unhooks
// it.
size_t Renderer::TextEntryFor(int width, int height) {
  // A text drawn in this frame or the one before is on screen: it keeps its texture. Of the
  // others, one that holds the new picture without growing, the one of the least room (a counter's
  // values take each other's textures, a "+5" does not take a counter's), then the one shown for
  // the fewest frames (a value that comes back every few seconds stays longer). When none holds
  // it, the roomiest grows.
  auto better = [&](const TextEntry& a, const TextEntry& b) {
    const bool fitsA = a.roomWidth >= width && a.roomHeight >= height;
    const bool fitsB = b.roomWidth >= width && b.roomHeight >= height;
    if (fitsA != fitsB) return fitsA;
    // For a 40x10 picture, room 48x16 beats 96x16, as both fit and the first wastes less. When
    // neither fits, the larger wins, having the least to grow.
    const int64_t roomA = int64_t{a.roomWidth} * a.roomHeight, roomB = int64_t{b.roomWidth} * b.roomHeight;
    if (roomA != roomB) return fitsA ? roomA < roomB : roomA > roomB;
    return a.framesShown < b.framesShown;
  };
  // texts_.size() stands for none found. An entry last drawn in frame 7 is kept through frame 8
  // and may be taken from frame 9 on, when framesDrawn_ - 1 is 8.
  size_t best = texts_.size();
  for (size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i].lastFrame < framesDrawn_ - 1 && (best == texts_.size() || better(texts_[i], texts_[best])))
      best = i;
  if (best < texts_.size()) return best;
  if (texts_.size() < kTextCacheMax) {
    if (texts_.empty()) textIndex_.reserve(kTextCacheMax);  // no rehash: a new text moves a node
    texts_.emplace_back();
    return texts_.size() - 1;
  }
  size_t oldest = 0;
  for (size_t i = 1; i < texts_.size(); ++i)
    if (texts_[i].lastUse < texts_[oldest].lastUse) oldest = i;
  return oldest;
}

// Finds the text under its font and string, or renders it into a slot from TextEntryFor and puts
// it in the index. textIndex_ maps the key to a position in texts_, and the two must change
// together.
const Texture* Renderer::RenderText(Font& font, std::string_view utf8) {
  ++textClock_;
  if (auto it = textIndex_.find(TextKeyView{&font, utf8}); it != textIndex_.end()) {
    TextEntry& e = texts_[it->second];
    e.lastUse = textClock_;
    // Counts frames, not draws: the same text drawn twice in one frame adds one.
    if (e.lastFrame != framesDrawn_) ++e.framesShown;
    e.lastFrame = framesDrawn_;
    return e.texture.get();
  }
  int w = 0, h = 0;
  std::string error;
  // Rendered into the scratch buffer before a slot is chosen, so a failure leaves the cache
  // untouched.
  if (!font.native_->Render(utf8, w, h, textScratch_, error)) {
    Log::Error("font " + font.path_ + ": cannot render text: " + error);
    return nullptr;
  }
  // The font remembers the widest and tallest text so far. Entries grow to that and not just to
  // their own text, so that a texture can pass between the font's texts without growing each time.
  font.roomWidth_ = std::max(font.roomWidth_, w);
  font.roomHeight_ = std::max(font.roomHeight_, h);
  const size_t slot = TextEntryFor(w, h);
  TextEntry& e = texts_[slot];
  if (e.texture) {
    // The text it held gives up its key's node to the new one.
    auto node = textIndex_.extract(textIndex_.find(TextKeyView{e.font, e.text}));
    // A key may be changed only while its node is out of the map. The value in the node is already
    // this slot and stays right.
    node.key().font = &font;
    node.key().text.assign(utf8);
    textIndex_.insert(std::move(node));
    const_cast<Font*>(e.font)->cached_ -= 1;
  } else {
    textIndex_.emplace(TextKey{&font, std::string(utf8)}, slot);
  }
  font.cached_ += 1;
  // Overwritten only now, since the lookup of the old key and the old font's count above needed
  // the previous values.
  e.font = &font;
  e.text.assign(utf8);
  e.lastUse = textClock_;
  e.lastFrame = framesDrawn_;
  e.framesShown = 1;
  const bool grows = e.roomWidth < font.roomWidth_ || e.roomHeight < font.roomHeight_;
  if (grows) {
    // With a quarter to spare: a counter gaining a digit does not make every texture grow again.
    auto spare = [](int need, int step) { return (need + need / 4 + step - 1) / step * step; };
    // Adds a quarter and rounds up to the step: a width of 100 gives (100 + 25 + 15) / 16 * 16 =
    // 128, and a height of 20 gives (20 + 5 + 7) / 8 * 8 = 32. The maximum keeps a slot taken from
    // a larger font from shrinking.
    e.roomWidth = std::max(e.roomWidth, spare(font.roomWidth_, 16));
    e.roomHeight = std::max(e.roomHeight, spare(font.roomHeight_, 8));
  }
  // Takes the old texture's buffer for its capacity; with the reserve for the full room, later
  // texts in this slot need no new allocation.
  std::vector<uint8_t> pixels = e.texture ? std::move(e.texture->pixels_) : std::vector<uint8_t>();
  if (grows) pixels.reserve(static_cast<size_t>(e.roomWidth) * e.roomHeight * 4);
  pixels.assign(textScratch_.begin(), textScratch_.end());
  if (!e.texture) {
    e.texture = std::make_unique<Texture>("text:" + e.text, w, h, std::move(pixels));
  } else {
    e.texture->name_.assign("text:").append(utf8);
    e.texture->SetPixels(w, h, std::move(pixels));
  }
  // The room is at least w by h here, because the font's largest size already includes this text.
  e.texture->SetRoom(e.roomWidth, e.roomHeight);
  return e.texture.get();
}

// ---------------------------------------------------------------------------------------------------
// Assets

std::string AssetsDir() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("PUX_ASSETS_DIR"); env && *env) return env;
  return PUX_SOURCE_DIR "/assets";
}

// Joins a relative path to the assets folder; an empty result means refused, and LoadTexture and
// LoadFont report it. Whole components are compared, so "a/../b" is refused although it would stay
// inside, while "a..b" passes.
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
  // The renderer made last is the current one.
  current_ = this;
}

Renderer::~Renderer() {
  // Backends have already released their copies; what is left just goes.
  textIndex_.clear();
  texts_.clear();
  fonts_.clear();
  textures_.clear();
  // An older renderer that goes after a newer one was made must not unset the newer one.
  if (current_ == this) current_ = nullptr;
}

// Takes back every uploaded copy while the textures live on. Clearing nativeOwner_ keeps ~Texture
// from destroying the copy a second time. The set is emptied after the loop and not through
// Forget, which would erase from it during the walk.
void Renderer::ReleaseAllNatives() {
  for (const Texture* t : uploaded_) {
    DestroyNative(t->native_);
    t->native_ = nullptr;
    t->nativeOwner_ = nullptr;
    t->nativeVersion_ = 0;
    // Pending again, so the next frame decodes them side by side rather than one by one.
    if (t->dropped_) {
      t->source_ = t->file_;
      t->dropped_ = false;
    }
  }
  uploaded_.clear();
}

void Renderer::Forget(const Texture* texture) {
  uploaded_.erase(texture);
}

// A side is at least 1. A real change makes the recorded layer useless, as it has the old size,
// and OnResize comes last so that it sees the new one.
void Renderer::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  cacheValid_ = false;
  lastLayerKey_ = 0;
  OnResize();
}

// A frame left open is ended first, so its counts still reach lastFrame_. The clear colour is kept
// because a layer recorded later in the frame starts from it.
void Renderer::BeginFrame(Color clear) {
  if (inFrame_) EndFrame();
  inFrame_ = true;
  stats_.drawCalls = stats_.triangles = stats_.quads = 0;
  stats_.texts.clear();
  stats_.textures.clear();
  clips_.clear();
  clear_ = clear;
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
  // A layer left open is closed before OnEndFrame, so that a recording never runs past its frame.
  if (inLayer_) EndCachedLayer();
  OnEndFrame();
  inFrame_ = false;
  // Swapped, not moved: the name lists keep their capacity for the next frame.
  std::swap(lastFrame_, stats_);
  ++framesDrawn_;
}

// True asks the caller to draw the layer, false says the recorded one was just drawn. With key 7
// in three frames, the first draws plainly and notes the key, the second draws while recording,
// the third replays. A key that changes every frame is therefore never recorded, and a single
// frame with another key leaves the earlier recording usable.
bool Renderer::BeginCachedLayer(uint64_t key) {
  if (!inFrame_ || inLayer_) return true;
  inLayer_ = true;
  recordingLayer_ = false;
  if (cacheValid_ && cacheKey_ == key) {
    ++stats_.drawCalls;
    OnCacheDraw();
    inLayer_ = false;
    return false;
  }
  const bool steady = key == lastLayerKey_;
  lastLayerKey_ = key;
  if (steady && OnCacheBegin(clear_)) {
    recordingLayer_ = true;
    // Invalid until EndCachedLayer has closed the recording, since the old picture is being
    // overwritten.
    cacheValid_ = false;
    cacheKey_ = key;
  }
  return true;
}

// Does nothing when no layer is open, so it may also be called after BeginCachedLayer answered
// false.
void Renderer::EndCachedLayer() {
  if (!inLayer_) return;
  inLayer_ = false;
  if (!recordingLayer_) return;
  recordingLayer_ = false;
  OnCacheEnd();
  cacheValid_ = true;
}

// Width and height from a PNG's header, before anything is decoded; false with the reason when the
// bytes are not a PNG or claim a size no picture of ours has (a tiny file can claim gigabytes).
bool CheckPictureHeader(std::span<const uint8_t> bytes, std::string& why) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, the type at 12, the
  // width at 16 and the height at 20.
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    why = "not a PNG picture";
    return false;
  }
  // PNG numbers have the highest byte first: 00 00 01 00 is 256.
  auto be32 = [&](size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  // The product is taken in 64 bits, because 65536 x 65536 would come out as 0 in 32.
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
      uint64_t{w} * h > uint64_t{kMaxPicturePixels}) {
    why = "claims " + std::to_string(w) + "x" + std::to_string(h) + " pixels, beyond " +
          std::to_string(kMaxPictureSide) + " a side or " + std::to_string(kMaxPicturePixels) + " in all";
    return false;
  }
  return true;
}

namespace {

// A picture's size from its header alone, within the limits CheckPictureHeader sets.
bool PeekPictureSize(const std::string& path, int& width, int& height) {
  std::array<uint8_t, 24> head{};
  std::ifstream in(path, std::ios::binary);
  // A file shorter than a header fails here without a message; LoadTexture then goes to
  // DecodeImageFile, which logs the reason.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  if (std::string why; !CheckPictureHeader(head, why)) return false;
  auto be32 = [&](size_t at) {
    return static_cast<int>((uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
                            (uint32_t{head[at + 2]} << 8) | head[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return true;
}

}  // namespace

namespace {

// A picture's file to pixels; no logging, so it may run on any thread. why says what failed.
bool ReadPicture(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot load: cannot open the file";
    return false;
  }
  // The extra parentheses around the first iterator matter: without them this line would declare a
  // function.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    why = "cannot load: cannot read the file";
    return false;
  }
  return DecodePicture(bytes, w, h, rgba, why);
}

}  // namespace

// The header is checked first, so a picture claiming too large a size never reaches the decoder. A
// failure in either step leaves its reason in why, with the prefix added.
bool DecodePicture(std::span<const uint8_t> bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                   std::string& why) {
  if (!CheckPictureHeader(bytes, why) || !backend::DecodeImage(bytes, w, h, rgba, why)) {
    why = "cannot decode: " + why;
    return false;
  }
  return true;
}

// Decodes at once and logs a failure, unlike the textures LoadTexture defers; null means it
// failed.
std::unique_ptr<Texture> DecodeImageFile(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::string why;
  if (!ReadPicture(path, w, h, rgba, why)) {
    Log::Error("image " + path + ": " + why);
    return nullptr;
  }
  return std::make_unique<Texture>(path, w, h, std::move(rgba));
}

std::unique_ptr<Texture> DecodeImage(std::string name, std::span<const uint8_t> bytes) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::string why;
  if (!DecodePicture(bytes, w, h, rgba, why)) {
    Log::Error("image " + name + ": " + why);
    return nullptr;
  }
  return std::make_unique<Texture>(std::move(name), w, h, std::move(rgba));
}

// Decodes the pending textures among those given, and returns when all of them are done. Nulls,
// repeats and textures that need no decoding are skipped. Reading runs on several threads, while
// the textures themselves are changed only after the join.
void DecodeTogether(std::span<const Texture* const> textures) {
  // Each job has its own path and results, so the threads share nothing but the counter next.
  struct Job {
    const Texture* texture;
    std::string path;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    bool ok = false;
  };
  std::vector<Job> jobs;
  for (const Texture* t : textures)
    if (t && t->pending() &&
        std::none_of(jobs.begin(), jobs.end(), [t](const Job& j) { return j.texture == t; }))
      jobs.push_back({t, t->source_});
  if (jobs.empty()) return;
  // A few threads at most: the pictures of one frame are few, and each thread costs its start.
  const size_t threads =
      std::min<size_t>({jobs.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
  // The first on this thread alone: the picture library sets itself up on its first use.
  std::atomic<size_t> next{1};
  jobs[0].ok = ReadPicture(jobs[0].path, jobs[0].w, jobs[0].h, jobs[0].rgba, jobs[0].why);
  const auto work = [&] {
    // The atomic step gives each index to one thread, and a thread that finishes early simply
    // takes another. The jobs vector does not grow any more, so the reference stays good.
    for (size_t i; (i = next++) < jobs.size();) {
      Job& j = jobs[i];
      j.ok = ReadPicture(j.path, j.w, j.h, j.rgba, j.why);
    }
  };
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread works too: six pictures on eight cores make three
  // helpers and the caller.
  for (size_t i = 1; i < threads; ++i)
    helpers.emplace_back([&] {
      work();
      backend::EndPictureThread();
    });
  work();
  // All must be joined before the results are read, and before jobs and next, which the helpers
  // use by reference, go away.
  for (std::thread& t : helpers) t.join();
  // Stored and logged here, on the caller's thread, as Decode() would.
  for (Job& j : jobs) j.texture->Finish(j.path, j.ok ? &j.rgba : nullptr, j.w, j.h, j.why);
}

// Never returns null: what cannot be loaded becomes a 2x2 magenta texture marked invalid. That one
// is stored under the name too, so a missing file is logged once and not tried on every call.
const Texture* Renderer::LoadTexture(std::string_view assetPath) {
  if (auto it = textures_.find(assetPath); it != textures_.end()) return it->second.get();
  std::string key(assetPath);
  std::string full = AssetPath(assetPath);
  std::unique_ptr<Texture> texture;
  if (full.empty()) {
    Log::Error("texture \"" + key + "\": not a path inside the assets folder");
  } else if (int w = 0, h = 0; PeekPictureSize(full, w, h)) {
    texture.reset(new Texture(Texture::FromFile{}, key, w, h, full));  // decoded when first drawn
  } else {
    texture = DecodeImageFile(full);
  }
  if (texture) {
    // DecodeImageFile names the texture after its full path, but the map goes by name and must
    // find it under the asset path.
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
    // Pixels of a texture still waiting for its file must exist before they are moved out.
    texture->Resolve();
    Texture& existing = *it->second;
    existing.SetPixels(texture->width(), texture->height(), std::move(texture->pixels_));
    // SetPixels has marked the pixels valid, which would hide that they are the magenta of a
    // failed load.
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

// remake must give the same width x height RGBA bytes each time, or Decode puts magenta in their
// place.
const Texture* Renderer::CreateDerivedTexture(std::string name, int width, int height,
                                              std::vector<uint8_t> rgba,
                                              std::function<std::vector<uint8_t>()> remake) {
  const Texture* made = CreateTexture(std::move(name), width, height, std::move(rgba));
  // Attached last, because AddTexture may go through SetPixels of an existing texture, which
  // clears remake_.
  if (made->valid()) const_cast<Texture*>(made)->remake_ = std::move(remake);
  return made;
}

const Texture* Renderer::FindTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

Texture* Renderer::FindMutableTexture(std::string_view name) {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

Sprite Renderer::LoadSprite(std::string_view assetPath, float pixelsPerUnit) {
  Sprite s;
  s.texture = LoadTexture(assetPath);
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

// The same file at two sizes is two fonts, under keys such as "a.ttf@24" and "a.ttf@32". The key
// is built in a member so that finding a loaded font can reuse its buffer. A font that cannot be
// opened is stored as well, without a face: it draws nothing and logs its failure once.
Font* Renderer::LoadFont(std::string_view assetPath, int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  char size[16];
  char* sizeEnd = std::to_chars(size, size + sizeof size, pixelSize).ptr;
  fontKey_.assign(assetPath).append("@").append(size, sizeEnd);
  if (auto it = fonts_.find(fontKey_); it != fonts_.end()) return it->second.get();
  const std::string key = fontKey_;
  std::unique_ptr<backend::FontFace> face;
  std::string full = AssetPath(assetPath);
  std::string error;
  if (full.empty()) {
    Log::Error("font \"" + std::string(assetPath) + "\": not a path inside the assets folder");
  } else if (!(face = backend::OpenFont(full, pixelSize, error))) {
    Log::Error("font \"" + std::string(assetPath) + "\": cannot open " + full + ": " + error);
  }
  auto font = std::unique_ptr<Font>(new Font(std::string(assetPath), pixelSize, std::move(face), this));
  Font* raw = font.get();
  fonts_[key] = std::move(font);
  return raw;
}

// All checks come before the counting, so a refused list leaves no trace in the statistics. One
// index out of range refuses the whole list, as a backend would read past the vertices.
void Renderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices, BlendMode blend) {
  if (!inFrame_ || vertices.empty() || ClippedAway()) return;
  if (!indices.empty()) {
    for (int i : indices)
      if (!PUX_ASSERT(i >= 0 && static_cast<size_t>(i) < vertices.size(),
                      "DrawTriangles: an index names a vertex the list does not have"))
        return;
  } else if (!PUX_ASSERT(vertices.size() % 3 == 0,
                         "DrawTriangles without indices needs 3 vertices per triangle")) {
    return;
  }
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
  if (texture && recordDrawNames) stats_.textures.push_back(texture->name());
  OnDrawTriangles(texture, vertices, indices, blend);
}

// Corners go around the quad, starting at the one that gets the uv origin; the two triangles share
// the diagonal from corner 0 to corner 2. The quad is counted here even when DrawTriangles then
// skips it as clipped.
void Renderer::DrawQuad(const Texture* texture, const Vector2 corners[4], Rect uv, Color tint,
                        BlendMode blend) {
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
  const Vector2 corners[4] = {
      {d.x, d.y}, {d.x + d.width, d.y}, {d.x + d.width, d.y + d.height}, {d.x, d.y + d.height}};
  DrawQuad(texture, corners, {0, 0, 1, 1}, tint);
}

void Renderer::FillRect(Rect rect, Color color) {
  if (!inFrame_ || rect.width <= 0 || rect.height <= 0 || ClippedAway()) return;
  ++stats_.drawCalls;
  OnFillRect(rect, color);
}

void Renderer::DrawRect(Rect r, Color color, float t) {
  if (r.width <= 0 || r.height <= 0 || t <= 0) return;
  // At most half the shorter way, so opposite edges do not overlap: a 100x50 rect with t = 30 uses
  // 25, and the sides then have no height and are skipped by FillRect.
  t = std::min({t, r.width / 2, r.height / 2});
  FillRect({r.x, r.y, r.width, t}, color);
  FillRect({r.x, r.y + r.height - t, r.width, t}, color);
  // The sides leave out the corners, which a translucent colour would otherwise cover twice:
  // 100x50 with t = 4 gives sides 42 high.
  FillRect({r.x, r.y + t, t, r.height - 2 * t}, color);
  FillRect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, color);
}

void Renderer::DrawText(Font& font, std::string_view utf8, Vector2 position, Color color) {
  if (!inFrame_) return;
  // Noted before rendering, so the list also names text that is clipped or could not be rendered.
  if (recordDrawNames) stats_.texts.emplace_back(utf8);
  const Texture* t = font.Render(utf8);
  if (!t) return;
  DrawImage(t, {position.x, position.y, static_cast<float>(t->width()), static_cast<float>(t->height())},
            color);
}

// Each entry is already cut by the ones below it, so the top alone is the clip in force and
// PopClip only has to go back one. An inner clip can narrow the outer one but not widen it.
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
  const int w = width_, h = height_;
  // A band of rows at a time through one small buffer, read and encoded in turn: the whole frame
  // would be megabytes.
  const int band = std::clamp(h, 0, kScreenshotBandRows);
  std::vector<uint8_t> rows(static_cast<size_t>(std::max(w, 0)) * band * 4);
  // The first band is read before the output exists, so a renderer without pixels stops here and
  // the loop skips the read for y = 0.
  if (w <= 0 || h <= 0 || !OnReadRows(0, band, rows.data())) {
    Log::Error("screenshot " + path + ": this renderer draws no pixels");
    return false;
  }
  // Written as it is encoded, through OutputFileWriter, which reports a full disk and never replaces
  // anything but a regular file.
  OutputFileWriter out(path);
  PngWriter png(w, h, [&out](std::string_view piece) { return out.Write(piece); });
  bool encoded = true;
  for (int y = 0; encoded && y < h; y += band) {
    // The last band may be shorter: 70 rows go as 32, 32 and 6.
    const int n = std::min(band, h - y);
    if (y > 0 && !OnReadRows(y, n, rows.data())) {
      Log::Error("screenshot " + path + ": cannot read the frame back");
      return false;
    }
    encoded = png.AddRows(rows.data(), n);
  }
  if (encoded) encoded = png.Finish();
  // An empty error means the output refused a piece; its reason then comes from out.Finish below.
  if (!encoded && !png.error().empty()) {
    Log::Error("screenshot " + path + ": cannot encode: " + png.error());
    return false;
  }
  if (std::string e = out.Finish(); !e.empty()) {
    Log::Error("screenshot " + e);
    return false;
  }
  return true;
}

}  // namespace host
