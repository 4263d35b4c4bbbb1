#include "host/backends/sdl/sdl_baked_copies.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>

namespace host::backend {
namespace {

// Rows are this many pixels apart in height, and there are so many of them at most (their list
// keeps its room, so it never allocates while drawing).
constexpr int kRowStep = 8;
constexpr size_t kMaxRows = 128;
// Looks kept at once that cost no allocation.
constexpr size_t kLooks = 512;

int RoundUp(int n, int step) {
  return (n + step - 1) / step * step;
}

// Rows come in heights an eighth or so apart (8, 16, ... 64, 72, 80, 96, 112, 128, 144, 160,
// 192, ...), so looks of nearly the same height (a Pux walking nearer) share rows and fill them.
int RowHeight(int h) {
  int step = kRowStep;
  while (step * 8 < h) step *= 2;
  return RoundUp(h, step);
}

// A streaming texture's pixels, while it is locked: the software renderer's textures are surfaces,
// and locking one hands out its own pixels (those it shows, for reading as well).
class Locked {
 public:
  // Locked only when it is a streaming texture in format.
  Locked(SDL_Texture* texture, Uint32 format) : texture_(texture) {
    Uint32 has = 0;
    int access = 0;
    void* pixels = nullptr;
    if (SDL_QueryTexture(texture, &has, &access, &w_, &h_) != 0 || has != format ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_LockTexture(texture, nullptr, &pixels, &pitch_) != 0)
      return;
    pixels_ = static_cast<Uint8*>(pixels);
  }
  ~Locked() {
    if (pixels_) SDL_UnlockTexture(texture_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  bool ok() const { return pixels_ != nullptr; }
  bool Holds(const SDL_Rect& r) const { return r.x >= 0 && r.y >= 0 && r.x + r.w <= w_ && r.y + r.h <= h_; }
  Uint32* Row(int y) const { return reinterpret_cast<Uint32*>(pixels_ + static_cast<ptrdiff_t>(y) * pitch_); }

 private:
  SDL_Texture* texture_;
  Uint8* pixels_ = nullptr;
  int pitch_ = 0, w_ = 0, h_ = 0;
};

// Texels src onto the pixels to, both ARGB8888, as SDL's software renderer copies them unblended:
// the texel nearest each pixel's centre in 16.16 fixed point, each channel times its mod over 255,
// then mirrored. One loop for each way, with nothing to decide in it: as fast as SDL's own.
template <bool kModded, bool kMirrored>
void CopyRows(const Locked& from, const SDL_Rect& src, const Locked& onto, const SDL_Rect& to,
              bool upsideDown, SDL_Color mod) {
  const Uint32 stepX = (static_cast<Uint32>(src.w) << 16) / static_cast<Uint32>(to.w);
  const Uint32 stepY = (static_cast<Uint32>(src.h) << 16) / static_cast<Uint32>(to.h);
  for (int y = 0; y < to.h; ++y) {
    const Uint32 texelRow = (stepY / 2 + static_cast<Uint32>(y) * stepY) >> 16;
    const Uint32* texels = from.Row(src.y + static_cast<int>(texelRow)) + src.x;
    Uint32* out = onto.Row(to.y + (upsideDown ? to.h - 1 - y : y)) + to.x;
    Uint32 at = stepX / 2;
    for (int x = 0; x < to.w; ++x, at += stepX) {
      Uint32 v = texels[at >> 16];
      if constexpr (kModded)
        v = ((v >> 24) * mod.a / 255) << 24 | (((v >> 16) & 255) * mod.r / 255) << 16 |
            (((v >> 8) & 255) * mod.g / 255) << 8 | (v & 255) * mod.b / 255;
      out[kMirrored ? to.w - 1 - x : x] = v;
    }
  }
}

void CopyTexels(const Locked& from, const SDL_Rect& src, const Locked& onto, const SDL_Rect& to, int flip,
                SDL_Color mod) {
  const bool modded = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
  const bool mirrored = flip & SDL_FLIP_HORIZONTAL, upsideDown = flip & SDL_FLIP_VERTICAL;
  if (modded)
    (mirrored ? CopyRows<true, true> : CopyRows<true, false>)(from, src, onto, to, upsideDown, mod);
  else
    (mirrored ? CopyRows<false, true> : CopyRows<false, false>)(from, src, onto, to, upsideDown, mod);
}

}  // namespace

bool BakedLook::operator==(const BakedLook& o) const {
  return source == o.source && version == o.version && src.x == o.src.x && src.y == o.src.y &&
         src.w == o.src.w && src.h == o.src.h && w == o.w && h == o.h && flip == o.flip && mod.r == o.mod.r &&
         mod.g == o.mod.g && mod.b == o.mod.b && mod.a == o.mod.a;
}

size_t BakedCopies::LookHash::operator()(const BakedLook& k) const {
  size_t h = std::hash<const void*>{}(k.source);
  const auto mix = [&h](uint64_t v) { h = (h ^ std::hash<uint64_t>{}(v)) * 1099511628211ull; };
  const auto pair = [](int a, int b) {
    return (uint64_t{static_cast<uint32_t>(a)} << 32) | static_cast<uint32_t>(b);
  };
  mix(k.version);
  mix(pair(k.src.x, k.src.y));
  mix(pair(k.src.w, k.src.h));
  mix(pair(k.w, k.h));
  mix(pair(k.flip, (k.mod.r << 24) | (k.mod.g << 16) | (k.mod.b << 8) | k.mod.a));
  return h;
}

BakedCopies::BakedCopies(SDL_Renderer* renderer, Uint32 format, int frameWidth, int frameHeight)
    : renderer_(renderer),
      format_(format),
      frameWidth_(frameWidth),
      frameHeight_(frameHeight),
      // Rows are less than half the frame's height (taller looks have pictures of their own), so
      // one fits on a page.
      pageH_(RoundUp(std::max(1, frameHeight / 2), kRowStep)) {
  rows_.reserve(kMaxRows);
  entries_.reserve(kLooks);
  // Entries for as many looks as a busy screen keeps (a window over a full board keeps a few
  // hundred), made now: a new look then takes a spare one rather than allocating.
  spare_.reserve(kLooks);
  for (size_t i = 0; i < kLooks; ++i) {
    BakedLook unused;
    unused.version = i;
    spare_.push_back(entries_.extract(entries_.emplace(unused, Entry{}).first));
  }
}

BakedCopies::~BakedCopies() {
  for (auto& [look, entry] : entries_)
    if (entry.place.own) SDL_DestroyTexture(entry.place.own);
  for (const Spare& s : spareOwn_) SDL_DestroyTexture(s.picture);
  for (int i = 0; i < pageCount_; ++i) SDL_DestroyTexture(pages_[static_cast<size_t>(i)]);
}

bool BakedCopies::Draw(const BakedLook& look, const SDL_Rect& dst, SDL_BlendMode mode) {
  if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) return false;
  auto it = entries_.find(look);
  if (it == entries_.end()) {
    const Place place = Take(look.w, look.h);
    if (place.w == 0) return false;
    if (!Bake(look, place)) {
      Give(place);
      return false;
    }
    if (spare_.empty()) {
      it = entries_.emplace(look, Entry{place, frame_}).first;
    } else {
      Map::node_type node = std::move(spare_.back());
      spare_.pop_back();
      node.key() = look;
      node.mapped() = Entry{place, frame_};
      it = entries_.insert(std::move(node)).position;
    }
  }
  it->second.lastFrame = frame_;
  const Place& p = it->second.place;
  SDL_Texture* from = PictureOf(p);
  const SDL_Rect part = PartOf(p);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
  return SDL_RenderCopy(renderer_, from, &part, &dst) == 0;
}

bool BakedCopies::Bake(const BakedLook& look, const Place& place) {
  const Locked from(look.source, format_), onto(PictureOf(place), format_);
  const SDL_Rect to = PartOf(place);
  if (format_ != SDL_PIXELFORMAT_ARGB8888 || !from.ok() || !onto.ok() || look.src.w <= 0 || look.src.h <= 0 ||
      !from.Holds(look.src) || !onto.Holds(to))
    return false;
  CopyTexels(from, look.src, onto, to, look.flip, look.mod);
  return true;
}

BakedCopies::Row* BakedCopies::RowWithRoom(int w, int h, int tallest) {
  Row* best = nullptr;
  for (Row& r : rows_) {
    if (r.used == 0 || r.h < h || r.h > tallest || (best && r.h >= best->h)) continue;
    for (int i = 0; i < r.freeCount; ++i)
      if (r.free[static_cast<size_t>(i)].w >= w) {
        best = &r;
        break;
      }
  }
  return best;
}

BakedCopies::Row BakedCopies::EmptyRow(int y, int h) const {
  Row r;
  r.y = y;
  r.h = h;
  r.free[0] = {0, frameWidth_};
  r.freeCount = 1;
  return r;
}

bool BakedCopies::TakeIn(Row& row, int w, int h, Place& out) {
  for (int i = 0; i < row.freeCount; ++i) {
    Span& s = row.free[static_cast<size_t>(i)];
    if (s.w < w) continue;
    out = {s.x, row.y, w, h};
    s.x += w;
    s.w -= w;
    if (s.w == 0) {
      std::copy(row.free.begin() + i + 1, row.free.begin() + row.freeCount, row.free.begin() + i);
      --row.freeCount;
    }
    ++row.used;
    return true;
  }
  return false;
}

BakedCopies::Place BakedCopies::TakeOwn(int w, int h) {
  // The smallest spare it fits, if not more than twice its size.
  const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
  size_t best = spareOwn_.size(), bestArea = 2 * area + 1;
  for (size_t i = 0; i < spareOwn_.size(); ++i) {
    const Spare& s = spareOwn_[i];
    const size_t a = static_cast<size_t>(s.w) * static_cast<size_t>(s.h);
    if (s.w >= w && s.h >= h && a < bestArea) best = i, bestArea = a;
  }
  if (best < spareOwn_.size()) {
    SDL_Texture* picture = spareOwn_[best].picture;
    spareOwn_.erase(spareOwn_.begin() + static_cast<std::ptrdiff_t>(best));
    return {0, 0, w, h, picture};
  }
  // Twice the frame's bytes of them at most, the spares given up first.
  const size_t budget = 2 * static_cast<size_t>(frameWidth_) * static_cast<size_t>(frameHeight_) * 4;
  while (ownBytes_ + area * 4 > budget && !spareOwn_.empty()) {
    FreeSpare(0);
  }
  if (ownBytes_ + area * 4 > budget) return LetGoStale(true) ? TakeOwn(w, h) : Place{};
  SDL_Texture* picture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!picture) return {};
  ownBytes_ += area * 4;
  return {0, 0, w, h, picture};
}

void BakedCopies::FreeSpare(size_t i) {
  const Spare& s = spareOwn_[i];
  SDL_DestroyTexture(s.picture);
  ownBytes_ -= static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 4;
  spareOwn_.erase(spareOwn_.begin() + static_cast<std::ptrdiff_t>(i));
}

BakedCopies::Place BakedCopies::Take(int w, int h) {
  Place out;
  if (w <= 0 || h <= 0 || w > frameWidth_ || h > 2 * frameHeight_) return out;
  if (static_cast<size_t>(w) * static_cast<size_t>(h) * 4 >
          static_cast<size_t>(frameWidth_) * static_cast<size_t>(frameHeight_) ||
      4 * h > frameHeight_)
    return TakeOwn(w, h);
  const int rowH = RowHeight(h);
  // A row in use of this height with room, else the lowest one up to half as tall again.
  if (Row* row = RowWithRoom(w, rowH, rowH + rowH / 2); row && TakeIn(*row, w, h, out)) return out;
  // An empty row tall enough, cut down to this height.
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].used > 0 || rows_[i].h < rowH) continue;
    if (rows_[i].h - rowH >= kRowStep && rows_.size() < kMaxRows) {
      const Row rest = EmptyRow(rows_[i].y + rowH, rows_[i].h - rowH);
      rows_[i] = EmptyRow(rows_[i].y, rowH);
      rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
    }
    TakeIn(rows_[i], w, h, out);
    return out;
  }
  // A new row under the others; on the next page when this one has no room for it left, what it
  // leaves an empty row.
  const int start =
      PageOf(rowsEnd_) == PageOf(rowsEnd_ + rowH - 1) ? rowsEnd_ : (PageOf(rowsEnd_) + 1) * pageH_;
  if (rows_.size() + (start > rowsEnd_ ? 2 : 1) <= kMaxRows && PagesTo(start + rowH)) {
    if (start > rowsEnd_) rows_.push_back(EmptyRow(rowsEnd_, start - rowsEnd_));
    rows_.push_back(EmptyRow(start, rowH));
    rowsEnd_ = start + rowH;
    TakeIn(rows_.back(), w, h, out);
    return out;
  }
  // Full: the room left in a row however tall (a row of Puxes has some at its end), then the
  // places of the looks this frame's end would let go of (a Pux walking nearer leaves a look of
  // each size behind it).
  if (Row* row = RowWithRoom(w, rowH, frameHeight_ * 2); row && TakeIn(*row, w, h, out)) return out;
  if (LetGoStale(false)) return Take(w, h);
  // Full, with places scattered between rows that looks come and go from: at the end of this frame
  // everything starts afresh, and the looks still drawn are baked again close together. Not again
  // soon after, though: what does not fit then, even packed, is drawn without a place.
  if (frame_ >= nextRepack_) repack_ = true;
  return out;
}

bool BakedCopies::LetGoStale(bool own) {
  bool any = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    if ((it->second.place.own != nullptr) == own && it->second.lastFrame + KeepFrames(own) <= frame_) {
      Drop(it);
      any = true;
    }
    it = next;
  }
  return any;
}

void BakedCopies::Give(const Place& p) {
  if (p.own) {
    int w = 0, h = 0;
    SDL_QueryTexture(p.own, nullptr, nullptr, &w, &h);
    spareOwn_.push_back({p.own, w, h, frame_});
    return;
  }
  auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.y == p.y; });
  if (row == rows_.end()) return;
  // Back among the free stretches, joined to those it touches.
  int at = 0;
  while (at < row->freeCount && row->free[static_cast<size_t>(at)].x < p.x) ++at;
  Span* before = at > 0 ? &row->free[static_cast<size_t>(at) - 1] : nullptr;
  Span* after = at < row->freeCount ? &row->free[static_cast<size_t>(at)] : nullptr;
  const bool joinBefore = before && before->x + before->w == p.x;
  const bool joinAfter = after && p.x + p.w == after->x;
  if (joinBefore && joinAfter) {
    before->w += p.w + after->w;
    std::copy(row->free.begin() + at + 1, row->free.begin() + row->freeCount, row->free.begin() + at);
    --row->freeCount;
  } else if (joinBefore) {
    before->w += p.w;
  } else if (joinAfter) {
    after->x = p.x;
    after->w += p.w;
  } else if (row->freeCount < static_cast<int>(row->free.size())) {
    std::copy_backward(row->free.begin() + at, row->free.begin() + row->freeCount,
                       row->free.begin() + row->freeCount + 1);
    row->free[static_cast<size_t>(at)] = {p.x, p.w};
    ++row->freeCount;
  }
  if (--row->used > 0) return;
  // An empty row joins the empty rows beside it on its page; empty rows at the end go.
  *row = EmptyRow(row->y, row->h);
  if (auto next = row + 1; next != rows_.end() && next->used == 0 && PageOf(next->y) == PageOf(row->y)) {
    row->h += next->h;
    rows_.erase(next);
    *row = EmptyRow(row->y, row->h);
  }
  if (row != rows_.begin() && (row - 1)->used == 0 && PageOf((row - 1)->y) == PageOf(row->y)) {
    auto previous = row - 1;
    *previous = EmptyRow(previous->y, previous->h + row->h);
    rows_.erase(row);
  }
  while (!rows_.empty() && rows_.back().used == 0) {
    rowsEnd_ = rows_.back().y;
    rows_.pop_back();
  }
}

bool BakedCopies::PagesTo(int end) {
  while (pageCount_ * pageH_ < end) {
    if (pageCount_ == kMaxPages) return false;
    SDL_Texture* page =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, frameWidth_, pageH_);
    if (!page) return false;
    pages_[static_cast<size_t>(pageCount_++)] = page;
  }
  return true;
}

void BakedCopies::Drop(Map::iterator it) {
  Give(it->second.place);
  spare_.push_back(entries_.extract(it));
}

void BakedCopies::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    if (repack_ && !it->second.place.own) {
      Drop(it);
      it = next;
      continue;
    }
    if (it->second.lastFrame + KeepFrames(it->second.place.own != nullptr) <= frame_) Drop(it);
    it = next;
  }
  for (size_t i = spareOwn_.size(); i-- > 0;)
    if (spareOwn_[i].since + kSpareFrames <= frame_) FreeSpare(i);
  if (repack_) nextRepack_ = frame_ + kRepackFrames;
  repack_ = false;
  ++frame_;
}

void BakedCopies::Forget(SDL_Texture* source) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    if (it->first.source == source) Drop(it);
    it = next;
  }
}

}  // namespace host::backend
