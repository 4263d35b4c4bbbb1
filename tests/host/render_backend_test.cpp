#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/expect_misuse.h"
#include "host/log.h"
#include "host/render.h"
#include "render_test_util.h"

using host::Color;
using host::Rect;
using host::Renderer;
using host::Vector2;
using render_test::ExpectRgb;
using render_test::Solid;
using render_test::TempPng;

namespace {

// A frame with a red filled rect, a green textured quad, a blue quad tinted half-transparent over the
// red, and a yellow rect clipped to its left half.
void DrawReferenceFrame(Renderer& r) {
  const host::Texture* green = r.CreateTexture("green", 4, 4, Solid(4, 4, 0, 255, 0));
  const host::Texture* white = r.CreateTexture("white", 2, 2, Solid(2, 2, 255, 255, 255));
  r.BeginFrame(Color{0, 0, 0, 1});
  r.FillRect({10, 10, 40, 40}, Color{1, 0, 0, 1});
  const Vector2 quad[4] = {{60, 10}, {100, 10}, {100, 50}, {60, 50}};
  r.DrawQuad(green, quad);
  r.DrawImage(white, {10, 10, 20, 20}, Color{0, 0, 1, 0.5f});
  r.PushClip({0, 60, 30, 100});
  r.FillRect({10, 60, 40, 20}, Color{1, 1, 0, 1});
  r.PopClip();
  r.EndFrame();
}

}  // namespace

TEST(RenderSoftware, ScreenshotHasTheFrameSizeAndColours) {
  auto r = host::CreateSoftwareRenderer(120, 90);
  ASSERT_TRUE(r->drawsPixels());
  DrawReferenceFrame(*r);
  std::string path = TempPng("shot");
  ASSERT_TRUE(r->Screenshot(path));

  auto png = host::DecodeImageFile(path);
  std::filesystem::remove(path);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 120);
  EXPECT_EQ(png->height(), 90);
  const std::vector<uint8_t>& px = png->pixels();
  int w = png->width();

  ExpectRgb(px, w, 45, 45, {255, 0, 0});    // red, not covered
  ExpectRgb(px, w, 80, 30, {0, 255, 0});    // textured quad
  ExpectRgb(px, w, 15, 15, {128, 0, 128});  // half blue over red
  ExpectRgb(px, w, 5, 5, {0, 0, 0});        // clear colour
  ExpectRgb(px, w, 20, 70, {255, 255, 0});  // inside the clip
  ExpectRgb(px, w, 40, 70, {0, 0, 0});      // clipped away
}

TEST(RenderSoftware, UprightAndTurnedQuadsMapTheTextureAlike) {
  // Left half red, right half blue.
  std::vector<uint8_t> halves = Solid(4, 2, 255, 0, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) {
      uint8_t* p = halves.data() + (y * 4 + x) * 4;
      p[0] = 0;
      p[2] = 255;
    }
  auto r = host::CreateSoftwareRenderer(100, 100);
  const host::Texture* t = r->CreateTexture("halves", 4, 2, std::move(halves));
  r->BeginFrame();
  const Vector2 upright[4] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
  const Vector2 mirrored[4] = {{40, 30}, {0, 30}, {0, 50}, {40, 50}};
  // A quarter turn clockwise: the picture's top edge runs down the right side.
  const Vector2 turned[4] = {{80, 0}, {80, 40}, {60, 40}, {60, 0}};
  r->DrawQuad(t, upright);
  r->DrawQuad(t, mirrored);
  r->DrawQuad(t, turned, {0, 0, 1, 1}, Color{1, 1, 1, 1});
  // Untextured triangles with a colour per vertex.
  const host::Vertex tri[3] = {
      {{10, 60}, Color{1, 1, 1, 1}}, {{50, 60}, Color{1, 1, 1, 1}}, {{30, 95}, Color{1, 1, 1, 1}}};
  r->DrawTriangles(nullptr, tri, {});
  r->EndFrame();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(r->ReadPixels(px, w, h));
  ExpectRgb(px, w, 5, 10, {255, 0, 0});
  ExpectRgb(px, w, 35, 10, {0, 0, 255});
  ExpectRgb(px, w, 5, 40, {0, 0, 255});
  ExpectRgb(px, w, 35, 40, {255, 0, 0});
  ExpectRgb(px, w, 70, 5, {255, 0, 0});
  ExpectRgb(px, w, 70, 35, {0, 0, 255});
  ExpectRgb(px, w, 30, 70, {255, 255, 255});
  ExpectRgb(px, w, 12, 90, {0, 0, 0});
}

// A large picture turned at an angle, as the discovery splash's god rays are: the software
// rasteriser works out texture coordinates in 32-bit fixed point, which a big triangle of a big
// picture overflows, and then it reads pixels from outside the picture (other pictures, or memory
// that is not there). Every pixel the quad covers shows the picture's own colour.
TEST(RenderSoftware, LargeTurnedQuadsOfLargePicturesSampleOnlyThePicture) {
  struct Case {
    const char* name;
    int screenW, screenH, side;
    float turnDegrees, halfDiagonal;
  };
  const Case cases[] = {
      {"rays over a tall phone", 720, 1600, 512, 33.0f, 1450.0f},
      {"rays over the largest phone", 1080, 2400, 512, 71.0f, 2100.0f},
      {"a slight turn, far off screen", 540, 960, 1024, 4.0f, 9000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = host::CreateSoftwareRenderer(c.screenW, c.screenH);
    // Pictures around it in memory, of another colour: a stray read shows.
    for (int i = 0; i < 4; ++i)
      r->CreateTexture("other" + std::to_string(i), c.side, c.side, Solid(c.side, c.side, 0, 255, 0));
    const host::Texture* t = r->CreateTexture("big", c.side, c.side, Solid(c.side, c.side, 200, 40, 90));
    r->BeginFrame(Color{0, 0, 0, 1});
    const float a = glm::radians(c.turnDegrees);
    const Vector2 middle{c.screenW * 0.5f, c.screenH * 0.5f};
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) {
      const float k = a + glm::radians(45.0f + 90.0f * static_cast<float>(i));
      corners[i] = middle + c.halfDiagonal * Vector2(std::cos(k), std::sin(k));
    }
    r->DrawQuad(t, corners, {0, 0, 1, 1}, Color{1, 1, 1, 1}, host::BlendMode::Additive);
    r->EndFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r->ReadPixels(px, w, h));
    int wrong = 0;
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3) {
        const render_test::Rgb got = render_test::At(px, w, x, y);
        if (got.r != 200 || got.g != 40 || got.b != 90) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// An upright picture scaled far past the screen (the splash's shade, a few screens wide) is drawn
// through the part on screen only; what shows must be the same picture in the same place.
TEST(RenderSoftware, UprightPicturesReachingFarOffScreenKeepTheirPlace) {
  // Red, green over blue, white.
  std::vector<uint8_t> quarters = Solid(2, 2, 255, 0, 0);
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) quarters[static_cast<size_t>(i) * 4 + static_cast<size_t>(k)] = colours[i][k];
  auto r = host::CreateSoftwareRenderer(100, 100);
  const host::Texture* t = r->CreateTexture("quarters", 2, 2, std::move(quarters));
  const host::Texture* white = r->CreateTexture("white", 1, 1, Solid(1, 1, 255, 255, 255));
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // The picture's middle at (30, 60), each quarter 5000 pixels a side; then mirrored left to right.
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "upright");
    const float left = mirrored ? 5030.0f : -4970.0f, right = mirrored ? -4970.0f : 5030.0f;
    const Vector2 corners[4] = {{left, -4940}, {right, -4940}, {right, 5060}, {left, 5060}};
    r->BeginFrame(Color{0, 0, 0, 1});
    r->DrawQuad(t, corners);
    // Off screen altogether: nothing.
    r->DrawImage(white, {-9000, -9000, 8000, 8000});
    r->EndFrame();
    ASSERT_TRUE(r->ReadPixels(px, w, h));
    const render_test::Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, whiteRgb{255, 255, 255};
    ExpectRgb(px, w, 2, 2, mirrored ? green : red);
    ExpectRgb(px, w, 29, 59, mirrored ? green : red);
    ExpectRgb(px, w, 31, 2, mirrored ? red : green);
    ExpectRgb(px, w, 98, 58, mirrored ? red : green);
    ExpectRgb(px, w, 2, 61, mirrored ? whiteRgb : blue);
    ExpectRgb(px, w, 31, 61, mirrored ? blue : whiteRgb);
    ExpectRgb(px, w, 98, 98, mirrored ? blue : whiteRgb);
  }
  // A one-pixel picture tinted over the whole screen and far past it: the shade.
  r->BeginFrame(Color{0, 0, 0, 1});
  r->DrawImage(white, {-20000, -30000, 60000, 70000}, Color{1, 0, 0, 0.5f});
  r->EndFrame();
  ASSERT_TRUE(r->ReadPixels(px, w, h));
  for (auto [x, y] :
       {std::pair{0, 0}, std::pair{99, 0}, std::pair{50, 50}, std::pair{0, 99}, std::pair{99, 99}})
    ExpectRgb(px, w, x, y, {128, 0, 0});
}

TEST(RenderSoftware, TextureChangesReachTheScreen) {
  auto r = host::CreateSoftwareRenderer(8, 8);
  r->CreateTexture("frame", 2, 2, Solid(2, 2, 255, 0, 0));
  host::Texture* t = r->FindMutableTexture("frame");
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  for (auto [red, blue] : {std::pair{255, 0}, std::pair{0, 255}}) {
    t->SetPixels(2, 2, Solid(2, 2, static_cast<uint8_t>(red), 0, static_cast<uint8_t>(blue)));
    r->BeginFrame();
    r->DrawImage(t, {0, 0, 8, 8});
    r->EndFrame();
    ASSERT_TRUE(r->ReadPixels(px, w, h));
    ExpectRgb(px, w, 4, 4, {red, 0, blue});
  }
}

TEST(RenderNull, RecordsCallsAndTextsWithoutPixels) {
  auto r = host::CreateNullRenderer(540, 960);
  r->recordDrawNames = true;
  EXPECT_FALSE(r->drawsPixels());
  host::Font* font = r->LoadFont("fonts/DejaVuSans.ttf", 24);
  ASSERT_TRUE(font->valid());
  r->BeginFrame();
  r->FillRect({0, 0, 10, 10}, Color::White());
  r->DrawText(*font, "¡Hola, señor!", {5, 5}, Color::Black());
  r->DrawText(*font, "¿Qué?", {5, 40}, Color::Black());
  EXPECT_EQ(r->stats().drawCalls, 3);
  r->EndFrame();
  EXPECT_EQ(r->lastFrameStats().texts, (std::vector<std::string>{"¡Hola, señor!", "¿Qué?"}));
  EXPECT_EQ(r->stats().drawCalls, 0);
  host::LogCapture log;
  host::Log::SetEcho(false);
  EXPECT_FALSE(r->Screenshot(TempPng("null")));
  host::Log::SetEcho(true);
  EXPECT_TRUE(log.HasError("draws no pixels"));
}

TEST(RenderFont, MeasuresAndCachesUtf8Runs) {
  auto r = host::CreateNullRenderer();
  host::Font* font = r->LoadFont("fonts/DejaVuSans.ttf", 32);
  EXPECT_EQ(r->LoadFont("fonts/DejaVuSans.ttf", 32), font);
  Vector2 wide = font->Measure("ñññññ");
  Vector2 narrow = font->Measure("ñ");
  EXPECT_GT(wide.x, 4 * narrow.x);
  EXPECT_GE(wide.y, 32.0f);
  const host::Texture* t = font->Render("Año");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), static_cast<int>(font->Measure("Año").x));
  EXPECT_EQ(font->Render("Año"), t);
  EXPECT_EQ(font->cachedCount(), 1);
  // Glyph pixels are white with coverage in alpha, so the draw colour tints them.
  bool anyInk = false;
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      if (t->PixelAt(x, y).a > 0.9f) {
        anyInk = true;
        EXPECT_EQ(t->PixelAt(x, y).r, 1.0f);
      }
  EXPECT_TRUE(anyInk);
}

TEST(RenderAssets, BadPathsGiveAPlaceholderAndAnError) {
  auto r = host::CreateNullRenderer();
  host::LogCapture log;
  host::Log::SetEcho(false);
  for (const char* path : {"../secret.png", "/etc/passwd", "sprites/does-not-exist.png"}) {
    const host::Texture* t = r->LoadTexture(path);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_FALSE(t->valid()) << path;
    EXPECT_GT(t->width(), 0);
  }
  host::Font* f = r->LoadFont("../fonts/x.ttf", 12);
  EXPECT_FALSE(f->valid());
  EXPECT_EQ(f->Render("x"), nullptr);
  host::Log::SetEcho(true);
  EXPECT_EQ(log.ErrorCount(), 4);
  EXPECT_EQ(host::AssetPath("a/../../b.png"), "");
}

TEST(RenderFont, FontsOutliveAnotherRendererGoing) {
  auto first = host::CreateNullRenderer();
  auto second = host::CreateNullRenderer();
  first->LoadFont("fonts/DejaVuSans.ttf", 20)->Render("uno");
  host::Font* font = second->LoadFont("fonts/DejaVuSans.ttf", 20);
  first.reset();
  EXPECT_NE(font->Render("dos"), nullptr);
  EXPECT_GT(font->Measure("dos").x, 0.0f);
}

namespace {

TEST(RenderAssets, PicturesAreDecodedWhenFirstUsed) {
  auto r = host::CreateNullRenderer();
  const host::Texture* t = r->LoadTexture("sprites/ground_grass.png");
  // The size comes from the file's header; the pixels wait for the first use.
  EXPECT_TRUE(t->pending());
  EXPECT_EQ(t->width(), 256);
  EXPECT_EQ(t->height(), 256);
  EXPECT_EQ(t->pixels().size(), 256u * 256u * 4u);
  EXPECT_FALSE(t->pending());
  EXPECT_TRUE(t->valid());
  EXPECT_TRUE(t->opaque());  // a ground tile covers what is under it
}

// A renderer that draws pixels keeps its own copy of each picture, and a picture from a file lets go
// of its pixels once that copy is made: asked for them, it decodes the file again; a new surface (a
// resize) drops the copies, and the pictures are decoded again for the next frame, which is the same.
TEST(RenderSoftware, APictureLetsGoOfItsPixelsOnceDrawnAndGivesTheSameOnesBack) {
  auto r = host::CreateSoftwareRenderer(32, 32);
  const host::Texture* t = r->LoadTexture("sprites/icon_coin.png");
  const std::unique_ptr<host::Texture> decoded =
      host::DecodeImageFile(host::AssetPath("sprites/icon_coin.png"));
  ASSERT_NE(decoded, nullptr);
  const Vector2 corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
  auto frame = [&] {
    r->BeginFrame();
    r->DrawQuad(t, corners);
    r->EndFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(r->ReadPixels(rgba, w, h));
    return rgba;
  };
  const std::vector<uint8_t> first = frame();
  EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0)) << "the coin is drawn";
  EXPECT_FALSE(t->pending());
  EXPECT_EQ(t->opaque(), decoded->opaque());
  r->Resize(16, 16);
  r->Resize(32, 32);
  EXPECT_TRUE(t->pending()) << "to be decoded with the next frame's pictures";
  EXPECT_EQ(frame(), first);
  EXPECT_EQ(t->pixels(), decoded->pixels());
  EXPECT_TRUE(t->valid());
  EXPECT_EQ(frame(), first);
}

// The first frame's pictures are decoded side by side: the same pixels as one by one, a bad file the
// placeholder with its one error, textures already decoded left alone.
TEST(RenderAssets, PicturesDecodedTogetherMatchThoseDecodedOneByOne) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pux_together_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const char* names[] = {"sprites/ground_grass.png", "sprites/pux_00.png", "sprites/icon_coin.png",
                         "sprites/panel.png", "sprites/pux_05.png"};
  for (const char* n : names) {
    std::filesystem::create_directories((dir / n).parent_path());
    std::filesystem::copy_file(host::AssetPath(n), dir / n);
  }
  {
    std::ifstream in(host::AssetPath("sprites/crate_wood.png"), std::ios::binary);
    std::vector<char> head(200);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(dir / "cut.png", std::ios::binary)
        .write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  auto oneByOne = host::CreateNullRenderer();
  ::setenv("PUX_ASSETS_DIR", dir.c_str(), 1);
  auto together = host::CreateNullRenderer();
  host::LogCapture log;
  host::Log::SetEcho(false);
  std::vector<const host::Texture*> textures;
  for (const char* n : names) textures.push_back(together->LoadTexture(n));
  textures.push_back(together->LoadTexture("cut.png"));
  textures.push_back(textures[0]);                           // twice in the list, decoded once
  const std::vector<uint8_t> first = textures[0]->pixels();  // already decoded: left as it is
  host::DecodeTogether(textures);
  for (const host::Texture* t : textures) EXPECT_FALSE(t->pending()) << t->name();
  EXPECT_EQ(log.ErrorCount(), 1);  // the cut file, once
  EXPECT_FALSE(textures[5]->valid());
  EXPECT_EQ(textures[5]->PixelAt(3, 3).g, 0.0f);  // magenta
  ::unsetenv("PUX_ASSETS_DIR");
  for (size_t i = 0; i < std::size(names); ++i) {
    const host::Texture* alone = oneByOne->LoadTexture(names[i]);
    EXPECT_TRUE(textures[i]->valid()) << names[i];
    EXPECT_EQ(textures[i]->pixels(), alone->pixels()) << names[i];
    EXPECT_EQ(textures[i]->opaque(), alone->opaque()) << names[i];
  }
  EXPECT_EQ(textures[0]->pixels(), first);
  host::Log::SetEcho(true);
  std::filesystem::remove_all(dir);
}

TEST(RenderAssets, APictureCutShortAfterItsHeaderBecomesThePlaceholderWhenUsed) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pux_cut_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ifstream in(host::AssetPath("sprites/ground_grass.png"), std::ios::binary);
    std::vector<char> head(200);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(dir / "cut.png", std::ios::binary)
        .write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  ::setenv("PUX_ASSETS_DIR", dir.c_str(), 1);
  auto r = host::CreateNullRenderer();
  host::LogCapture log;
  host::Log::SetEcho(false);
  const host::Texture* t = r->LoadTexture("cut.png");
  EXPECT_EQ(t->width(), 256);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_FALSE(t->valid());
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(t->pixels().size(), 256u * 256u * 4u);
  EXPECT_EQ(t->PixelAt(3, 3).g, 0.0f);  // magenta
  host::Log::SetEcho(true);
  ::unsetenv("PUX_ASSETS_DIR");
  std::filesystem::remove_all(dir);
}

TEST(RenderFont, ACacheFullOfOldTextsTakesNewOnesInTheirPlace) {
  auto r = host::CreateNullRenderer();
  host::Font* font = r->LoadFont("fonts/DejaVuSans.ttf", 16);
  // A counter that changes on every frame, for longer than the cache holds.
  const host::Texture* last = nullptr;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = std::to_string(100000 + i);
    EXPECT_GT(font->Measure(text).x, 0.0f);
    last = font->Render(text);
  }
  EXPECT_LE(font->cachedCount(), 1024);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->name(), "text:102999");
  EXPECT_EQ(last->width(), static_cast<int>(font->Measure("102999").x));
  EXPECT_EQ(font->Render("102999"), last);
  // An early text comes back rendered anew, not as the entry that took its place.
  const host::Texture* first = font->Render("100000");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "text:100000");
  EXPECT_EQ(first->width(), static_cast<int>(font->Measure("100000").x));
}

// Frames of a red square over a blue one, drawn in the cached layer, then a white dot over both.
TEST(RenderSoftware, ACachedLayerIsDrawnOnceAndCopiedUntilItsKeyChanges) {
  auto r = host::CreateSoftwareRenderer(32, 32);
  const host::Texture* red = r->CreateTexture("red", 2, 2, Solid(2, 2, 255, 0, 0));
  int drawnLayers = 0;
  auto frame = [&](uint64_t key) {
    r->BeginFrame(Color{0, 0, 1, 1});
    if (r->BeginCachedLayer(key)) {
      ++drawnLayers;
      r->DrawImage(red, {0, 0, 16, 16});
      r->EndCachedLayer();
    }
    r->FillRect({20, 20, 4, 4}, Color::White());
    r->EndFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(r->ReadPixels(px, w, h));
    ExpectRgb(px, w, 4, 4, {255, 0, 0});
    ExpectRgb(px, w, 24, 4, {0, 0, 255});
    ExpectRgb(px, w, 21, 21, {255, 255, 255});
  };
  frame(1);  // a new key: drawn straight away
  frame(1);  // the same key again: drawn into the cache
  EXPECT_EQ(drawnLayers, 2);
  frame(1);
  frame(1);
  EXPECT_EQ(drawnLayers, 2);  // copied
  frame(2);
  frame(2);
  frame(2);
  EXPECT_EQ(drawnLayers, 4);
  r->Resize(32, 32);
  frame(2);
  EXPECT_EQ(drawnLayers, 4);  // the same size: the cache stays
  r->Resize(40, 32);
  frame(2);
  EXPECT_EQ(drawnLayers, 5);
}

TEST(RenderNull, DrawsACachedLayerEveryFrame) {
  auto r = host::CreateNullRenderer(32, 32);
  for (int i = 0; i < 3; ++i) {
    r->BeginFrame();
    EXPECT_TRUE(r->BeginCachedLayer(7));
    r->EndCachedLayer();
    r->EndFrame();
  }
}

}  // namespace

// Calls the drawing code should never make: each is a mistake with its cause named, and where asserts
// only log, the renderer refuses the call and the frame goes on.
TEST(RenderMisuse, UnbalancedClipsAndBadTriangleListsAreMistakes) {
  auto r = host::CreateNullRenderer();
  const host::Vertex tri[3] = {{{0, 0}}, {{10, 0}}, {{0, 10}}};
  const int badIndex[3] = {0, 1, 3};
  r->BeginFrame();
  EXPECT_MISUSE(r->PopClip(), "PopClip without a matching PushClip");
  EXPECT_MISUSE(r->DrawTriangles(nullptr, tri, badIndex), "names a vertex the list does not have");
  EXPECT_MISUSE(r->DrawTriangles(nullptr, std::span(tri, 2), {}), "3 vertices per triangle");
  EXPECT_MISUSE(r->CreateTexture("short", 2, 2, std::vector<uint8_t>(3)), "not width x height RGBA bytes");
  r->PushClip({0, 0, 5, 5});
  EXPECT_MISUSE(r->EndFrame(), "PushClip without its PopClip");
  if (!PUX_ASSERT_ABORTS) {
    EXPECT_EQ(r->lastFrameStats().drawCalls, 0);
    EXPECT_FALSE(r->FindTexture("short")->valid());
  }
}
