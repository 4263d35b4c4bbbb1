// Places on the shared picture of baked copies: a look drawn frame after frame keeps its pixels
// while others come and go around it, looks no longer drawn give their places to new ones (so a
// stream of new looks never runs out of room), and a source forgotten is baked afresh.
#include "host/backends/sdl/sdl_baked_copies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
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

  // A 4x4 picture of one opaque colour.
  SDL_Texture* Solid(Uint32 argb) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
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
// frame they have places. A third twelve soon after find no room again, and no repacking follows
// so soon: they wait until the second twelve are let go.
TEST_F(BakedCopiesTest, AFullPictureIsRepackedForTheLooksStillDrawnButNotOverAndOver) {
  // A frame 240 high: the shared picture holds 480 rows, twelve of 40.
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, 240);
  SDL_Texture* t = Solid(0xff30c060u);
  const auto frame = [&](uint8_t tint) {
    int placed = 0;
    for (int i = 0; i < 12; ++i) {
      BakedLook look = Look(t, kSide, 38);
      look.mod = {tint, 255, 255, 255};
      look.version = static_cast<uint64_t>(i);
      placed += baked.Draw(look, {0, (i % 8) * 40, kSide, 38}, SDL_BLENDMODE_BLEND);
    }
    baked.EndFrame();
    return placed;
  };
  EXPECT_EQ(frame(255), 12);
  EXPECT_EQ(frame(200), 0);   // the first twelve still hold every row
  EXPECT_EQ(frame(200), 12);  // repacked
  EXPECT_EQ(frame(150), 0);
  EXPECT_EQ(frame(150), 0);   // no repacking yet
  EXPECT_EQ(frame(150), 12);  // the second twelve let go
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

TEST_F(BakedCopiesTest, ALookWiderThanTheFrameIsLeftToTheCaller) {
  BakedCopies baked(renderer_, SDL_PIXELFORMAT_ARGB8888, kSide, kSide);
  SDL_Texture* t = Solid(0xffff0000u);
  EXPECT_FALSE(baked.Draw(Look(t, kSide + 1, 10), {0, 0, kSide + 1, 10}, SDL_BLENDMODE_BLEND));
  EXPECT_TRUE(baked.Draw(Look(t, kSide, 10), {0, 0, kSide, 10}, SDL_BLENDMODE_BLEND));
}

}  // namespace
