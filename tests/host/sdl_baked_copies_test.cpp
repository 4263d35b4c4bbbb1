// Places on the shared picture of baked copies: a look drawn frame after frame keeps its pixels
// while others come and go around it, looks no longer drawn give their places to new ones (so a
// stream of new looks never runs out of room), and a source forgotten is baked afresh. A baked copy
// shows what SDL draws for the same copy.
#include "host/backends/sdl/sdl_baked_copies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

using host::backend::BakedCopies;
using host::backend::BakedLook;

namespace {

constexpr int kSide = 320;

class BakedCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(frame_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(frame_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(frame_);
  }

  // A 4x4 picture of one opaque colour, streaming as the renderer makes its pictures.
  SDL_Texture* Solid(Uint32 argb, int access = SDL_TEXTUREACCESS_STREAMING) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, 4, 4);
    Fill(t, argb);
    textures_.push_back(t);
    return t;
  }
  static void Fill(SDL_Texture* t, Uint32 argb) {
    std::vector<Uint32> px(16, argb);
    SDL_UpdateTexture(t, nullptr, px.data(), 16);
  }
  static BakedLook Look(SDL_Texture* source, int w, int h) {
    return {source, 1, {0, 0, 4, 4}, w, h, SDL_FLIP_NONE, {255, 255, 255, 255}};
  }
  // A picture of w x h opaque texels, each of a colour of its own.
  SDL_Texture* Pattern(int w, int h) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    std::vector<Uint32> px(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i)
      px[static_cast<size_t>(i)] = 0xff000000u | static_cast<Uint32>(i * 37 % 256) << 16 |
                                   static_cast<Uint32>(i * 91 % 256) << 8 |
                                   static_cast<Uint32>(255 - i * 13 % 256);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    textures_.push_back(t);
    return t;
  }
  void Clear() {
    SDL_SetRenderDrawColor(renderer_, 10, 20, 30, 255);
    SDL_RenderClear(renderer_);
  }
  std::vector<Uint32> FramePixels() {
    SDL_RenderFlush(renderer_);
    std::vector<Uint32> px;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        px.push_back(static_cast<const Uint32*>(frame_->pixels)[y * (frame_->pitch / 4) + x] | 0xff000000u);
    return px;
  }
  Uint32 PixelAt(int x, int y) {
    SDL_RenderFlush(renderer_);
    return static_cast<const Uint32*>(frame_->pixels)[y * (frame_->pitch / 4) + x] | 0xff000000u;
  }
  // Every pixel of r is argb.
  void ExpectFilled(SDL_Rect r, Uint32 argb) {
    SDL_RenderFlush(renderer_);
    int wrong = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) wrong += PixelAt(x, y) != argb;
    EXPECT_EQ(wrong, 0) << "of " << r.w * r.h << " pixels at " << r.x << "," << r.y;
  }

  SDL_Surface* frame_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
};

TEST_F(BakedCopiesTest, SteadyLooksKeepTheirPixelsWhileAStreamOfNewOnesComesAndGoes) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
  // Six steady looks along the top; below them eight new ones a frame, of sizes a Pux walking
  // about takes, each a colour of its own.
  std::vector<SDL_Texture*> steady;
  for (Uint32 i = 0; i < 6; ++i) steady.push_back(Solid(0xff000000u | (40 * (i + 1)) << 16 | 0x20));
  std::vector<SDL_Texture*> passing;
  for (Uint32 i = 0; i < 8; ++i) passing.push_back(Solid(0xff000000u | (30 * (i + 1)) << 8 | 0x40));
  uint32_t seed = 7;
  const auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int frame = 0; frame < 300; ++frame) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (int i = 0; i < 6; ++i) {
      const SDL_Rect at{i * 52, 0, 30 + 4 * i, 40 + 2 * i};
      ASSERT_TRUE(baked.Draw(Look(steady[static_cast<size_t>(i)], at.w, at.h), at, SDL_BLENDMODE_BLEND));
    }
    for (int i = 0; i < 8; ++i) {
      const SDL_Rect at{(i % 4) * 80, 80 + (i / 4) * 80, next(40, 70), next(40, 70)};
      BakedLook look = Look(passing[static_cast<size_t>(i)], at.w, at.h);
      look.version = static_cast<uint64_t>(frame);  // never the same look twice
      ASSERT_TRUE(baked.Draw(look, at, SDL_BLENDMODE_BLEND)) << "no room on frame " << frame;
    }
    if (frame % 50 == 0 || frame == 299) {
      SCOPED_TRACE(frame);
      for (Uint32 i = 0; i < 6; ++i)
        ExpectFilled(
            {static_cast<int>(i) * 52, 0, 30 + 4 * static_cast<int>(i), 40 + 2 * static_cast<int>(i)},
            0xff000000u | (40 * (i + 1)) << 16 | 0x20);
    }
    baked.EndFrame();
  }
  // What is held is this frame's and the last few frames' looks, no more.
  EXPECT_LE(baked.kept(), 6 + 8 * BakedCopies::kKeepFrames);
  EXPECT_LE(baked.pictureHeight(), 2 * kSide);
}

// A dimmer over the whole screen that fades, a new look each frame, over a steady panel larger
// than a quarter of the screen: each has a picture of its own, the fading one taking those let go.
TEST_F(BakedCopiesTest, LargeLooksKeepPicturesOfTheirOwnAndAFadeReusesThem) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
  SDL_Texture* panel = Solid(0xff2040a0u);
  SDL_Texture* dimmer = Solid(0xffffffffu);
  const SDL_Rect panelAt{20, 0, 280, 110};
  for (int frame = 0; frame < 200; ++frame) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    ASSERT_TRUE(baked.Draw(Look(panel, panelAt.w, panelAt.h), panelAt, SDL_BLENDMODE_BLEND));
    BakedLook fade = Look(dimmer, kSide, 200);
    fade.mod = {255, 255, 255, static_cast<Uint8>(frame % 100)};
    ASSERT_TRUE(baked.Draw(fade, {0, 120, kSide, 200}, SDL_BLENDMODE_BLEND)) << "frame " << frame;
    if (frame % 40 == 0) ExpectFilled(panelAt, 0xff2040a0u);
    baked.EndFrame();
  }
  ExpectFilled({0, 110, kSide, 10}, 0xff000000u);
}

// Rows for twelve looks the frame's width across: a second twelve, while the first are still
// kept, find no room and are left to the caller; the picture is then repacked, and on the next
// frame they have places. A third twelve soon after, drawn before the second on every frame, find no
// room again, and no repacking follows so soon (it would give them the rows the second twelve hold).
// Once the second twelve are not drawn, they give their rows up as soon as they would at the end
// of the frame: the third twelve take them then, not a frame later.
TEST_F(BakedCopiesTest, AFullPictureIsRepackedForTheLooksStillDrawnButNotOverAndOver) {
  // A frame 240 high: the shared picture holds 480 rows, twelve of 40.
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, 240);
  SDL_Texture* t = Solid(0xff30c060u);
  // Twelve looks of each tint given, in order; how many of each found a place.
  const auto frame = [&](std::initializer_list<uint8_t> tints) {
    std::vector<int> placed;
    for (uint8_t tint : tints) {
      placed.push_back(0);
      for (int i = 0; i < 12; ++i) {
        BakedLook look = Look(t, kSide, 38);
        look.mod = {tint, 255, 255, 255};
        look.version = static_cast<uint64_t>(i);
        placed.back() += baked.Draw(look, {0, (i % 8) * 40, kSide, 38}, SDL_BLENDMODE_BLEND);
      }
    }
    baked.EndFrame();
    return placed;
  };
  using Placed = std::vector<int>;
  EXPECT_EQ(frame({255}), Placed{12});
  EXPECT_EQ(frame({200}), Placed{0});   // the first twelve still hold every row
  EXPECT_EQ(frame({200}), Placed{12});  // repacked
  EXPECT_EQ(frame({150, 200}), (Placed{0, 12}));
  EXPECT_EQ(frame({150, 200}), (Placed{0, 12}));  // not repacked again
  EXPECT_EQ(frame({150}), Placed{0});             // the second twelve were drawn on the frame before
  EXPECT_EQ(frame({150}), Placed{12});
}

TEST_F(BakedCopiesTest, AForgottenSourceIsBakedAfreshWhereItWasKept) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
  SDL_Texture* t = Solid(0xffff0000u);
  const SDL_Rect at{10, 10, 50, 30};
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_TRUE(baked.Draw(Look(t, at.w, at.h), at, SDL_BLENDMODE_BLEND));
    baked.EndFrame();
  }
  ExpectFilled(at, 0xffff0000u);
  // The same address and version with other pixels, as when a texture is destroyed and another
  // made in its place.
  Fill(t, 0xff00ff00u);
  baked.Forget(t);
  EXPECT_EQ(baked.kept(), 0u);
  ASSERT_TRUE(baked.Draw(Look(t, at.w, at.h), at, SDL_BLENDMODE_BLEND));
  ExpectFilled(at, 0xff00ff00u);
}

// Each way a copy is made ready (scaled either way, tinted, faded, mirrored) shows, on its first
// frame and on the next, what SDL's renderer draws for the same copy: the same texels exactly, and
// for a faded one the same colours within two units (SDL fades and blends them in one step, a baked
// copy is faded first and blended by SDL's faster loop, each rounding its own way).
TEST_F(BakedCopiesTest, ABakedCopyShowsWhatSdlDrawsForTheSameCopy) {
  struct Case {
    const char* name;
    SDL_Rect src;
    int w, h;
    int flip;
    SDL_Color mod;
  };
  const Case cases[] = {
      {"plain", {0, 0, 8, 6}, 8, 6, SDL_FLIP_NONE, {255, 255, 255, 255}},
      {"a part, magnified", {2, 1, 5, 4}, 37, 23, SDL_FLIP_NONE, {255, 255, 255, 255}},
      {"shrunk", {0, 0, 8, 6}, 5, 4, SDL_FLIP_NONE, {255, 255, 255, 255}},
      {"stretched one way", {0, 0, 8, 6}, 61, 6, SDL_FLIP_NONE, {255, 255, 255, 255}},
      {"tinted", {0, 0, 8, 6}, 29, 17, SDL_FLIP_NONE, {255, 128, 40, 255}},
      {"mirrored", {0, 0, 8, 6}, 29, 17, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}},
      {"upside down, tinted", {1, 0, 6, 6}, 13, 31, SDL_FLIP_VERTICAL, {90, 255, 200, 255}},
      {"turned half round",
       {0, 0, 8, 6},
       8,
       6,
       SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
       {255, 255, 255, 255}},
      {"faded", {0, 0, 8, 6}, 29, 17, SDL_FLIP_NONE, {255, 255, 255, 140}},
      {"faded, tinted, mirrored", {0, 0, 8, 6}, 19, 9, SDL_FLIP_HORIZONTAL, {200, 60, 255, 90}},
  };
  SDL_Texture* t = Pattern(8, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SDL_Rect at{7, 11, c.w, c.h};
    Clear();
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(t, c.mod.a);
    SDL_RenderCopyEx(renderer_, t, &c.src, &at, 0.0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    const std::vector<Uint32> want = FramePixels();
    BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
    for (int frame = 0; frame < 2; ++frame) {
      Clear();
      ASSERT_TRUE(baked.Draw({t, 1, c.src, c.w, c.h, c.flip, c.mod}, at, SDL_BLENDMODE_BLEND));
      baked.EndFrame();
      const std::vector<Uint32> got = FramePixels();
      int worst = 0;  // the largest difference of a channel
      for (size_t i = 0; i < got.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
          worst = std::max(worst, std::abs(static_cast<int>((got[i] >> shift) & 255) -
                                           static_cast<int>((want[i] >> shift) & 255)));
      EXPECT_LE(worst, c.mod.a == 255 ? 0 : 2) << "frame " << frame;
    }
  }
}

// Its pixels cannot be read, or it would be blended another way than every other look.
TEST_F(BakedCopiesTest, ASourceNotStreamingOrAnAdditiveCopyIsLeftToTheCaller) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
  SDL_Texture* still = Solid(0xffff0000u, SDL_TEXTUREACCESS_STATIC);
  EXPECT_FALSE(baked.Draw(Look(still, 20, 20), {0, 0, 20, 20}, SDL_BLENDMODE_BLEND));
  EXPECT_FALSE(baked.Draw(Look(Solid(0xffff0000u), 20, 20), {0, 0, 20, 20}, SDL_BLENDMODE_ADD));
  EXPECT_EQ(baked.kept(), 0u);
}

// The side of a sliced panel, narrow and taller than a quarter of the screen, takes a picture of its
// own: in a row of its own on the shared picture it would leave the rest of that row unused.
TEST_F(BakedCopiesTest, ATallNarrowLookHasAPictureOfItsOwn) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
  SDL_Texture* t = Solid(0xff3050f0u);
  const SDL_Rect side{5, 0, 12, kSide / 4 + 10};
  for (int frame = 0; frame < 2; ++frame) {
    Clear();
    ASSERT_TRUE(baked.Draw(Look(t, side.w, side.h), side, SDL_BLENDMODE_BLEND));
    baked.EndFrame();
    ExpectFilled(side, 0xff3050f0u);
  }
  EXPECT_EQ(baked.pictureHeight(), 0);  // the shared picture was never needed
}

// A shared picture whose every row holds three Puxes has room left at the end of each: a small look
// (a coin) is placed there rather than left to the caller.
TEST_F(BakedCopiesTest, ASmallLookFindsRoomAtTheEndOfATallerRowWhenThePictureIsFull) {
  // A frame 320 x 640: the shared picture holds eight rows of 160, each for three looks of 100.
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, 640);
  SDL_Texture* pux = Solid(0xff30c060u);
  SDL_Texture* coin = Solid(0xfff0c020u);
  for (int i = 0; i < 24; ++i) {
    BakedLook look = Look(pux, 100, 150);
    look.version = static_cast<uint64_t>(i);
    ASSERT_TRUE(baked.Draw(look, {(i % 3) * 100, 0, 100, 150}, SDL_BLENDMODE_BLEND)) << i;
  }
  BakedLook full = Look(pux, 100, 150);
  full.version = 99;
  EXPECT_FALSE(baked.Draw(full, {0, 0, 100, 150}, SDL_BLENDMODE_BLEND));  // no room for a 25th
  const SDL_Rect at{200, 200, 16, 16};
  ASSERT_TRUE(baked.Draw(Look(coin, at.w, at.h), at, SDL_BLENDMODE_BLEND));
  ExpectFilled(at, 0xfff0c020u);
  EXPECT_EQ(baked.kept(), 25u);
}

TEST_F(BakedCopiesTest, ALookWiderThanTheFrameIsLeftToTheCaller) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
  SDL_Texture* t = Solid(0xffff0000u);
  EXPECT_FALSE(baked.Draw(Look(t, kSide + 1, 10), {0, 0, kSide + 1, 10}, SDL_BLENDMODE_BLEND));
  EXPECT_TRUE(baked.Draw(Look(t, kSide, 10), {0, 0, kSide, 10}, SDL_BLENDMODE_BLEND));
}

}  // namespace

// The shared picture grows a page (half the frame's height) at a time, rows never crossing from one
// page to the next: looks placed before and after each growth, and about the pages' edges, keep
// their pixels, and a short look takes the room a row too tall for a page's end left there.
TEST_F(BakedCopiesTest, ThePictureGrowsPageByPageAndLooksAcrossPagesKeepTheirPixels) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);  // pages of 160 rows
  // Rows of 48 for looks 45 tall, six to a row: three rows fill 144 of a page, the fourth goes to
  // the next page and leaves 16 rows behind.
  std::vector<SDL_Texture*> tall;
  for (Uint32 i = 0; i < 24; ++i) tall.push_back(Solid(0xff000000u | (i * 10) << 16 | (255 - i * 10)));
  const auto at = [](int i) { return SDL_Rect{(i % 6) * 53, (i / 6) * 50, 50, 45}; };
  int heights[4] = {};
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(baked.Draw(Look(tall[static_cast<size_t>(i)], 50, 45), at(i), SDL_BLENDMODE_BLEND)) << i;
    if (i % 6 == 5) heights[i / 6] = baked.pictureHeight();
  }
  EXPECT_EQ(heights[0], 160);
  EXPECT_EQ(heights[2], 160);
  EXPECT_EQ(heights[3], 320);  // the fourth row, on a page of its own
  SDL_Texture* coin = Solid(0xfff0c020u);
  const SDL_Rect coinAt{0, 250, 12, 12};
  ASSERT_TRUE(baked.Draw(Look(coin, 12, 12), coinAt, SDL_BLENDMODE_BLEND));
  EXPECT_EQ(baked.pictureHeight(), 320);  // in what the first page's end had left
  baked.EndFrame();

  // Drawn again from their places, every look shows its own colour.
  Clear();
  for (int i = 0; i < 24; ++i)
    ASSERT_TRUE(baked.Draw(Look(tall[static_cast<size_t>(i)], 50, 45), at(i), SDL_BLENDMODE_BLEND));
  ASSERT_TRUE(baked.Draw(Look(coin, 12, 12), coinAt, SDL_BLENDMODE_BLEND));
  for (Uint32 i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    ExpectFilled(at(static_cast<int>(i)), 0xff000000u | (i * 10) << 16 | (255 - i * 10));
  }
  ExpectFilled(coinAt, 0xfff0c020u);
  EXPECT_EQ(baked.kept(), 25u);
}
