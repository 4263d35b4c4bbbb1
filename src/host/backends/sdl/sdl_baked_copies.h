#pragma once
// Copies made ready for SDL's software renderer. It blends a picture 1:1 in its fast loop, but a
// scaled, mirrored or tinted copy takes a generic path per pixel that costs five to ten times as
// much. So such a copy is first drawn unblended at its final size, mirroring and tint into a place
// of its own on one shared picture, then blended 1:1 from there; while it looks the same frame after
// frame (a still board, the interface) it keeps its place and costs only the blending. A look not
// drawn for kKeepFrames frames gives its place up for the next ones (when room runs out, then and
// there rather than at the end of the frame), and a short look may fill what a row of taller ones
// leaves at its end. Only a look of more than a quarter of the screen (a window's panel, a
// dimmer), or taller than a quarter of its height (the side of a sliced panel, which would take a
// row that tall for itself), has a picture of its own.
// Places lie in rows of a few heights; as looks come and go the rows empty unevenly, so a shared
// picture found full is started afresh at the end of that frame (at most once in kRepackFrames
// frames), the looks still drawn baked again close together.
// The shared picture is made of pages half the frame's height, added as rows need them: growing
// copies nothing and never holds an old picture beside a larger new one (that moment was the top
// of the game's memory), and a screen that needs less than the most keeps less.
//
// SDL maps a picture for the picture it was last drawn onto and the way it was last drawn (scaled
// or not, tinted or not, faded or not, blended how), and allocates whenever either changes. So the
// texels are baked here, as SDL's renderer copies them unblended, from the source's pixels into the
// place's, and what is baked is always blended, in one mode: baking and drawing allocate nothing.
// Sources and the pictures baked onto are streaming textures, whose pixels the software renderer
// hands out; a source that is not is left to the caller.
//
//   BakedCopies baked(renderer, SDL_PIXELFORMAT_ARGB8888, width, height);
//   if (!baked.Draw({texture, version, src, w, h, flip, mod}, dst, SDL_BLENDMODE_BLEND))
//     ...draw it directly
//   baked.EndFrame();  // once per frame
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace host::backend {

// One copy's look: which part of which picture, at what size, mirrored and tinted how.
struct BakedLook {
  SDL_Texture* source = nullptr;
  uint64_t version = 0;  // of the pixels in source
  SDL_Rect src{};
  int w = 0, h = 0;
  int flip = SDL_FLIP_NONE;
  SDL_Color mod{255, 255, 255, 255};

  bool operator==(const BakedLook& o) const;
};

class BakedCopies {
 public:
  // Pictures in format, the frame's: SDL_PIXELFORMAT_ARGB8888 (the only one baked; sources in
  // another are left to the caller). The shared picture is as wide as the frame and grows page by
  // page as looks need room, to kMaxPages pages (twice the frame's height) at most.
  BakedCopies(SDL_Renderer* renderer, Uint32 format, int frameWidth, int frameHeight);
  ~BakedCopies();
  BakedCopies(const BakedCopies&) = delete;
  BakedCopies& operator=(const BakedCopies&) = delete;

  // Draws the look at dst (dst's size is the look's) blended; false when it cannot (no room left,
  // a source that is not streaming, a mode other than blending or none, or SDL refuses), and the
  // caller draws it directly. An unblended look is drawn blended too, which leaves an opaque one as
  // it is: the caller asks for no blending only for those.
  bool Draw(const BakedLook& look, const SDL_Rect& dst, SDL_BlendMode mode);
  // Ends a frame: looks not drawn for kKeepFrames frames give their places up (large ones when
  // not drawn on this frame).
  void EndFrame();
  // The source picture is about to be destroyed (a new one may take its address).
  void Forget(SDL_Texture* source);

  // Looks with a place, and the shared picture's height (tests look).
  size_t kept() const { return entries_.size(); }
  int pictureHeight() const { return pageCount_ * pageH_; }

  static constexpr uint64_t kKeepFrames = 2;
  static constexpr uint64_t kSpareFrames = 60;    // a spare picture of its own is freed after
  static constexpr uint64_t kRepackFrames = 120;  // at most one repacking in so many frames
  static constexpr int kMaxPages = 4;

 private:
  struct LookHash {
    size_t operator()(const BakedLook& k) const;
  };
  // Where a look is kept: on the shared picture, or at the corner of one of its own.
  struct Place {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_Texture* own = nullptr;
  };
  struct Spare {
    SDL_Texture* picture = nullptr;
    int w = 0, h = 0;
    uint64_t since = 0;
  };
  struct Entry {
    Place place;
    uint64_t lastFrame = 0;
  };
  using Map = std::unordered_map<BakedLook, Entry, LookHash>;
  // A row of places of about one height; free holds its free stretches by x, a few at most (a
  // stretch with no room to be listed is lost until the row is empty again).
  struct Span {
    int x = 0, w = 0;
  };
  struct Row {
    int y = 0, h = 0;
    int used = 0;  // places taken
    std::array<Span, 16> free{};
    int freeCount = 0;
  };

  // A place of w x h on the shared picture, which grows for it if need be, or for a large look a
  // picture of its own; w = 0 when none.
  Place Take(int w, int h);
  Place TakeOwn(int w, int h);
  void FreeSpare(size_t i);
  void Give(const Place& p);
  bool TakeIn(Row& row, int w, int h, Place& out);
  // The least tall row in use of h to tallest with room for w; null when none.
  Row* RowWithRoom(int w, int h, int tallest);
  Row EmptyRow(int y, int h) const;
  // Pages enough for rows down to end; false when that is more than kMaxPages.
  bool PagesTo(int end);
  int PageOf(int y) const { return y / pageH_; }
  SDL_Texture* PictureOf(const Place& p) const {
    return p.own ? p.own : pages_[static_cast<size_t>(PageOf(p.y))];
  }
  // Where the place lies on its picture.
  SDL_Rect PartOf(const Place& p) const { return {p.x, p.own ? p.y : p.y % pageH_, p.w, p.h}; }
  // Draws look at place, unblended; false when the source is not a streaming texture in format_.
  bool Bake(const BakedLook& look, const Place& place);
  void Drop(Map::iterator it);
  // Frames a look is kept undrawn: a large one goes as soon as it is not drawn, its picture then
  // free for the next.
  static uint64_t KeepFrames(bool own) { return own ? 1 : kKeepFrames; }
  // Lets go of the looks (on the shared picture, or of their own) that the end of this frame would;
  // false when there are none.
  bool LetGoStale(bool own);

  SDL_Renderer* renderer_;
  Uint32 format_;
  int frameWidth_, frameHeight_;
  int pageH_;
  std::array<SDL_Texture*, kMaxPages> pages_{};
  int pageCount_ = 0;
  // By y, each starting where the one before ends, none across two pages (y counts down through
  // the pages one after the other).
  std::vector<Row> rows_;
  int rowsEnd_ = 0;
  bool repack_ = false;      // at the end of this frame
  uint64_t nextRepack_ = 0;  // the first frame that may repack
  uint64_t frame_ = 1;
  Map entries_;
  // Entries let go, kept for the next looks so steady drawing allocates nothing.
  std::vector<Map::node_type> spare_;
  // Pictures of large looks let go, for the next ones (a fading dimmer is a new look every frame).
  std::vector<Spare> spareOwn_;
  size_t ownBytes_ = 0;  // of every picture of its own, in use or spare
};

}  // namespace host::backend
