#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/camera.h"
#include "host/render.h"
#include "host/screen.h"
#include "host/sprite_renderer.h"
#include "render_test_util.h"
#include "test_world.h"

using host::Camera;
using host::Color;
using host::Renderer;
using host::SpriteRenderer;
using host::Vector3;
using render_test::ExpectRgb;
using render_test::Solid;

namespace {

class RenderWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { host::Screen::SetSize(64, 64); }
  void TearDown() override { host::Screen::SetSize(540, 960); }

  Camera* MakeCamera(Vector3 position = {0, 0, -10}, int mask = ~0) {
    auto* go = world.Create("camera");
    go->transform()->SetPosition(position);
    return go->AddComponentWith<Camera>([mask](Camera& c) {
      c.cullingMask = mask;
      c.backgroundColor = Color{0, 0, 1, 1};
    });
  }

  SpriteRenderer* MakeSprite(const host::Texture* texture, Vector3 position, int order = 0, int layer = 0) {
    auto* go = world.Create(texture->name());
    go->layer = layer;
    go->transform()->SetPosition(position);
    return go->AddComponentWith<SpriteRenderer>([&](SpriteRenderer& s) {
      s.sprite.texture = texture;
      s.size = {1, 1};
      s.sortingOrder = order;
    });
  }

  int QuadsOfAFrame(Renderer& r) {
    r.BeginFrame();
    host::RenderWorld(r);
    r.EndFrame();
    return r.lastFrameStats().quads;
  }

  // Draws one frame of the world and returns the texture names drawn, in order.
  std::vector<std::string> DrawnTextures(Renderer& r) {
    r.recordDrawNames = true;
    r.BeginFrame();
    host::RenderWorld(r);
    r.EndFrame();
    return r.lastFrameStats().textures;
  }

  TestWorld world;
};

TEST_F(RenderWorldTest, DrawsFarToNearThenBySortingOrder) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera();
  auto tex = [&](const char* name) { return r->CreateTexture(name, 1, 1, Solid(1, 1, 255, 255, 255)); };
  MakeSprite(tex("near"), {0, 0, -5});
  MakeSprite(tex("far"), {0.5f, 0, 20});
  MakeSprite(tex("middle-top"), {0, 0, 3}, 5);
  MakeSprite(tex("middle-bottom"), {0, 0, 3}, -2);
  world.Step();
  EXPECT_EQ(DrawnTextures(*r), (std::vector<std::string>{"far", "middle-bottom", "middle-top", "near"}));
}

// An overlay in front of the camera stays over the world, even where the world comes nearer.
TEST_F(RenderWorldTest, AHigherSortingLayerDrawsOverNearerDrawables) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera();
  auto tex = [&](const char* name) { return r->CreateTexture(name, 1, 1, Solid(1, 1, 255, 255, 255)); };
  MakeSprite(tex("shade"), {0, 0, 5})->sortingLayer = 1;
  MakeSprite(tex("card"), {0, 0, 4}, -3)->sortingLayer = 1;
  MakeSprite(tex("crate near the camera"), {0, 0, -8});
  MakeSprite(tex("ground"), {0, 0, 30});
  world.Step();
  EXPECT_EQ(DrawnTextures(*r),
            (std::vector<std::string>{"ground", "crate near the camera", "shade", "card"}));
}

TEST_F(RenderWorldTest, CameraDrawsOnlyTheLayersOfItsMask) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera({0, 0, -10}, (1 << 0) | (1 << 5));
  const host::Texture* t = r->CreateTexture("t", 1, 1, Solid(1, 1, 255, 255, 255));
  MakeSprite(t, {0, 0, 0}, 0, 0)->gameObject()->name = "default";
  for (int layer : {3, 5, 8})
    MakeSprite(r->CreateTexture("layer" + std::to_string(layer), 1, 1, Solid(1, 1, 0, 0, 0)), {0, 0, 1}, 0,
               layer);
  // Behind the camera, or disabled: not drawn either.
  MakeSprite(r->CreateTexture("behind", 1, 1, Solid(1, 1, 0, 0, 0)), {0, 0, -20});
  MakeSprite(r->CreateTexture("disabled", 1, 1, Solid(1, 1, 0, 0, 0)), {0, 0, 2})->SetEnabled(false);
  world.Step();
  EXPECT_EQ(DrawnTextures(*r), (std::vector<std::string>{"layer5", "t"}));
}

TEST_F(RenderWorldTest, HueShiftAndGoldRecolourOncePerSetting) {
  auto r = host::CreateNullRenderer(64, 64);
  const host::Texture* red = r->CreateTexture("red", 2, 2, Solid(2, 2, 255, 0, 0));
  const host::Texture* grey = r->CreateTexture("grey", 1, 1, Solid(1, 1, 128, 128, 128, 200));
  struct Case {
    const host::Texture* source;
    bool gold;
    float hue;
    Color expect;
  };
  // Shifts on whole hue steps land exactly; 0.33 rounds to the nearest step (21/64).
  for (const Case& c :
       {Case{red, false, 0.25f, {0.5f, 1, 0, 1}}, Case{red, false, 0.5f, {0, 1, 1, 1}},
        Case{red, false, 0.75f, {0.5f, 0, 1, 1}}, Case{red, false, 0.33f, {0.03f, 1, 0, 1}}}) {
    const host::Texture* shifted = host::RecolouredTexture(*r, c.source, c.gold, c.hue);
    ASSERT_NE(shifted, c.source);
    Color px = shifted->PixelAt(1, 1);
    EXPECT_NEAR(px.r, c.expect.r, 0.01f) << c.hue;
    EXPECT_NEAR(px.g, c.expect.g, 0.01f) << c.hue;
    EXPECT_NEAR(px.b, c.expect.b, 0.01f) << c.hue;
    EXPECT_EQ(host::RecolouredTexture(*r, c.source, c.gold, c.hue), shifted);
  }
  // No shift and a full turn are the picture itself.
  EXPECT_EQ(host::RecolouredTexture(*r, red, false, 0.0f), red);
  EXPECT_EQ(host::RecolouredTexture(*r, red, false, 1.0f), red);

  // Gold: warm (red over green over blue), the alpha kept, whatever the hue.
  const host::Texture* gilded = host::RecolouredTexture(*r, grey, true, 0.0f);
  Color g = gilded->PixelAt(0, 0);
  EXPECT_GT(g.r, g.g);
  EXPECT_GT(g.g, g.b + 0.2f);
  EXPECT_NEAR(g.a, 200 / 255.0f, 1e-3f);
  EXPECT_EQ(host::RecolouredTexture(*r, grey, true, 0.7f), gilded);
}

TEST_F(RenderWorldTest, MaterialParametersPickTheCachedRecolouring) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera();
  SpriteRenderer* s = MakeSprite(r->CreateTexture("pux", 2, 2, Solid(2, 2, 200, 40, 40)), {0, 0, 0});
  world.Step();
  EXPECT_EQ(DrawnTextures(*r), (std::vector<std::string>{"pux"}));
  s->material.SetFloat("_PuxColor", 0.25f);
  EXPECT_EQ(DrawnTextures(*r), (std::vector<std::string>{"pux#hue16"}));
  int textures = r->textureCount();
  for (int i = 0; i < 5; ++i) DrawnTextures(*r);
  EXPECT_EQ(r->textureCount(), textures);  // nothing made again per frame
  s->material.SetFloat("_GoldSkin", 1);
  EXPECT_EQ(DrawnTextures(*r), (std::vector<std::string>{"pux#gold"}));
  s->material.SetFloat("_GoldSkin", 0);
  EXPECT_EQ(DrawnTextures(*r), (std::vector<std::string>{"pux#hue16"}));
  EXPECT_EQ(r->textureCount(), textures + 1);
}

TEST_F(RenderWorldTest, SoftwareFrameShowsTheProjectedSprites) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  MakeCamera({0, 0, -10});
  // At distance 10 with a 60° view, the screen's height covers 2·10·tan(30°) ≈ 11.55 units.
  SpriteRenderer* left = MakeSprite(r->CreateTexture("red", 4, 4, Solid(4, 4, 255, 0, 0)), {-2.5f, 0, 0});
  left->size = {2, 2};
  SpriteRenderer* right =
      MakeSprite(r->CreateTexture("white", 4, 4, Solid(4, 4, 255, 255, 255)), {2.5f, 0, 0});
  right->size = {2, 2};
  right->material.SetFloat("_GoldSkin", 1);
  world.Step();
  r->BeginFrame(Camera::main->backgroundColor);
  host::RenderWorld(*r);
  r->EndFrame();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(r->ReadPixels(px, w, h));
  float unitPx = 64.0f / 11.547f;
  int leftX = static_cast<int>(32 - 2.5f * unitPx), rightX = static_cast<int>(32 + 2.5f * unitPx);
  ExpectRgb(px, w, leftX, 32, {255, 0, 0});
  ExpectRgb(px, w, 32, 32, {0, 0, 255});  // between them: background
  ExpectRgb(px, w, 32, 5, {0, 0, 255});
  ExpectRgb(px, w, rightX, 32, {255, 248, 199}, 3);  // white gilded to the pale highlight
}

TEST_F(RenderWorldTest, FlipAndTransformOrientTheQuad) {
  auto r = host::CreateNullRenderer(64, 64);
  Camera* cam = MakeCamera();
  SpriteRenderer* s = MakeSprite(r->CreateTexture("t", 1, 1, Solid(1, 1, 1, 1, 1)), {0, 0, 0});
  s->sprite.pivot = {0, 0};  // bottom-left at the object's position
  host::Vector2 c[4];
  ASSERT_TRUE(s->ScreenCorners(*cam, cam->ViewProjection(), c));
  // Top-left corner is up and left of the bottom-right one; the bottom-left sits at the centre.
  EXPECT_NEAR(c[3].x, 32, 0.01f);
  EXPECT_NEAR(c[3].y, 32, 0.01f);
  EXPECT_LT(c[0].y, c[3].y);
  EXPECT_GT(c[1].x, c[0].x);
  s->flipX = true;
  ASSERT_TRUE(s->ScreenCorners(*cam, cam->ViewProjection(), c));
  EXPECT_LT(c[1].x, c[0].x);  // the picture's right edge now lies left of its left edge
  s->flipX = false;
  s->transform()->SetEulerAngles({0, 0, 90});
  ASSERT_TRUE(s->ScreenCorners(*cam, cam->ViewProjection(), c));
  // Turned a quarter anticlockwise: the picture's top edge now points left on screen.
  EXPECT_LT(c[0].x, c[3].x - 1);
  EXPECT_NEAR(c[0].y, c[3].y, 0.01f);
}

TEST_F(RenderWorldTest, TilingRepeatsThePictureAndCutsTheLastRepeatShort) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  MakeCamera({0, 0, -10});
  std::vector<uint8_t> px = Solid(2, 1, 255, 0, 0);
  px[4] = 0, px[5] = 255;  // left half red, right half green
  SpriteRenderer* s = MakeSprite(r->CreateTexture("halves", 2, 1, px), {0, 0, 0});
  s->size = {8, 2};
  world.Step();
  const float unitPx = 64.0f / 11.547f;
  auto colourAt = [&](float worldX) {
    r->BeginFrame(Camera::main->backgroundColor);
    host::RenderWorld(*r);
    r->EndFrame();
    std::vector<uint8_t> shot;
    int w = 0, h = 0;
    EXPECT_TRUE(r->ReadPixels(shot, w, h));
    return render_test::At(shot, w, static_cast<int>(32 + worldX * unitPx), 32);
  };
  struct Case {
    float tiles;
    float x;
    int red, green;
  };
  // Two repeats of 4 units each; one and a half repeats: 5.33 units, then the red left half only.
  for (Case c : {Case{2, -3, 255, 0}, Case{2, -1, 0, 255}, Case{2, 1, 255, 0}, Case{2, 3, 0, 255},
                 Case{1.5f, -3.5f, 255, 0}, Case{1.5f, 0, 0, 255}, Case{1.5f, 3, 255, 0}}) {
    s->tiling = {c.tiles, 1};
    render_test::Rgb got = colourAt(c.x);
    EXPECT_EQ(got.r, c.red) << c.tiles << " repeats at x " << c.x;
    EXPECT_EQ(got.g, c.green) << c.tiles << " repeats at x " << c.x;
  }
}

TEST_F(RenderWorldTest, TilesBehindTheCameraOrOffScreenAreSkipped) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera({0, 1, 0});  // looking along +z, one unit above the ground
  SpriteRenderer* ground = MakeSprite(r->CreateTexture("grass", 1, 1, Solid(1, 1, 0, 255, 0)), {0, 0, 0});
  ground->transform()->SetEulerAngles({90, 0, 0});  // on the x–z plane, from z -20 to 20
  ground->size = {4, 40};
  world.Step();
  auto quads = [&] { return QuadsOfAFrame(*r); };
  // One picture over the whole ground reaches behind the camera: it cannot be drawn at all.
  EXPECT_EQ(quads(), 0);
  // Rows of 4 units: the row under the camera and the five behind it are skipped, four remain.
  ground->tiling = {1, 10};
  EXPECT_EQ(quads(), 4);

  // A long strip across the view at distance 11: only its two middle repeats reach the screen.
  ground->transform()->SetEulerAngles({0, 0, 0});
  ground->transform()->SetPosition({0, 1, 10});
  ground->size = {100, 1};
  ground->tiling = {10, 1};
  EXPECT_EQ(quads(), 2);
}

// A ground as the game lays it: behind everything, its look fixed per view.
class BackgroundSprite : public SpriteRenderer {
 public:
  bool InBackground() const override { return true; }
};

TEST_F(RenderWorldTest, TheBackgroundIsDrawnOncePerViewAndCopiedWhileTheViewStays) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  Camera* camera = MakeCamera({0, 0, -10});
  auto* go = world.Create("ground");
  go->transform()->SetPosition({-2.5f, 0, 5});
  auto* ground = go->AddComponentWith<BackgroundSprite>([&](SpriteRenderer& s) {
    s.sprite.texture = r->CreateTexture("plain", 4, 4, Solid(4, 4, 255, 255, 255));
    s.size = {3, 3};
    s.color = Color{1, 0, 0, 1};
  });
  SpriteRenderer* pux = MakeSprite(r->CreateTexture("white", 4, 4, Solid(4, 4, 255, 255, 255)), {2.5f, 0, 0});
  pux->size = {2, 2};
  world.Step();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  auto frame = [&] {
    r->BeginFrame(camera->backgroundColor);
    host::RenderWorld(*r);
    r->EndFrame();
    EXPECT_TRUE(r->ReadPixels(px, w, h));
    return r->lastFrameStats().quads;
  };
  EXPECT_EQ(frame(), 2);
  EXPECT_EQ(frame(), 2);  // drawn into the cache
  EXPECT_EQ(frame(), 1);  // the ground comes from the cache, the Pux is drawn
  const float unitPx = 64.0f / 11.547f;
  ExpectRgb(px, w, static_cast<int>(32 - 2.5f * unitPx * 10.0f / 15.0f), 32, {255, 0, 0});
  ExpectRgb(px, w, static_cast<int>(32 + 2.5f * unitPx), 32, {255, 255, 255});
  ExpectRgb(px, w, 32, 5, {0, 0, 255});

  // A Pux moving does not touch the cache; the ground changing its look or the camera moving does.
  pux->transform()->SetPosition({2.0f, 0, 0});
  EXPECT_EQ(frame(), 1);
  ground->color = Color{0, 1, 0, 1};
  EXPECT_EQ(frame(), 2);
  frame();
  EXPECT_EQ(frame(), 1);
  ExpectRgb(px, w, static_cast<int>(32 - 2.5f * unitPx * 10.0f / 15.0f), 32, {0, 255, 0});
  camera->transform()->SetPosition({0.5f, 0, -10});
  EXPECT_EQ(frame(), 2);
}

TEST_F(RenderWorldTest, ABackgroundTintIsBakedIntoItsTexture) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera({0, 0, -10});
  const host::Texture* grey = r->CreateTexture("grey", 2, 2, Solid(2, 2, 200, 100, 50));
  auto* ground = world.Create("ground")->AddComponentWith<BackgroundSprite>([&](SpriteRenderer& s) {
    s.sprite.texture = grey;
    s.size = {2, 2};
    s.color = Color{0.5f, 1.0f, 0.0f, 1.0f};
  });
  world.Step();
  std::vector<std::string> drawn = DrawnTextures(*r);
  ASSERT_EQ(drawn.size(), 1u);
  const host::Texture* tinted = r->FindTexture(drawn[0]);
  ASSERT_NE(tinted, nullptr);
  EXPECT_NE(tinted, grey);
  EXPECT_NEAR(tinted->PixelAt(0, 0).r, 100 / 255.0f, 0.005f);
  EXPECT_NEAR(tinted->PixelAt(0, 0).g, 100 / 255.0f, 0.005f);
  EXPECT_EQ(tinted->PixelAt(0, 0).b, 0.0f);
  EXPECT_EQ(host::TintedTexture(*r, grey, ground->color), tinted);  // made once
  // A see-through tint stays a draw colour (it fades), and so does any tint off the background.
  ground->color = Color{0.5f, 1.0f, 0.0f, 0.5f};
  EXPECT_EQ(DrawnTextures(*r), std::vector<std::string>{"grey"});
}

// A tinted ground is a copy the renderer can make again: once drawn it holds no pixels of its own,
// nor does the picture it was made from (read for it without keeping them), and asked for them it
// makes the same again.
TEST_F(RenderWorldTest, ATintedGroundHoldsNoPixelsOnceDrawnAndMakesTheSameAgain) {
  auto r = host::CreateSoftwareRenderer(64, 64);
  MakeCamera({0, 0, -10});
  const host::Texture* sand = r->LoadTexture("sprites/ground_sand.png");
  world.Create("ground")->AddComponentWith<BackgroundSprite>([&](SpriteRenderer& s) {
    s.sprite.texture = sand;
    s.size = {2, 2};
    s.color = Color{0.5f, 1.0f, 0.0f, 1.0f};
  });
  std::vector<std::string> drawn = DrawnTextures(*r);
  ASSERT_EQ(drawn.size(), 1u);
  const host::Texture* tinted = r->FindTexture(drawn[0]);
  ASSERT_NE(tinted, nullptr);
  ASSERT_NE(tinted, sand);
  EXPECT_FALSE(tinted->holdsPixels());
  EXPECT_FALSE(sand->holdsPixels());
  std::vector<uint8_t> expected = sand->CopyOfPixels();
  const int m[3] = {128, 255, 0};
  for (size_t i = 0; i + 3 < expected.size(); i += 4)
    for (int c = 0; c < 3; ++c) expected[i + c] = static_cast<uint8_t>((expected[i + c] * m[c] + 127) / 255);
  EXPECT_EQ(tinted->pixels(), expected);
  EXPECT_EQ(DrawnTextures(*r), drawn) << "the same copy draws again";
}

TEST_F(RenderWorldTest, SpritesOffScreenAreNotSentAndTheirPicturesNotDecoded) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera({0, 0, -10});
  const host::Texture* picture = r->LoadTexture("sprites/pux_00.png");
  ASSERT_TRUE(picture->pending());
  MakeSprite(picture, {30, 0, 0});  // far to the right of the view
  world.Step();
  EXPECT_TRUE(DrawnTextures(*r).empty());
  EXPECT_TRUE(picture->pending());
}

// The first frame decodes the grounds it shows: another area's ground is left alone, and is not
// decoded either to learn whether it would cover a ground under it (it covers nothing in sight).
TEST_F(RenderWorldTest, AGroundOutOfSightIsNotDecodedAndAGroundInSightCoversWhatItHides) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera({0, 0, -10});
  auto ground = [&](const char* name, host::Vector2 size, host::Vector3 at, const host::Texture* texture) {
    auto* go = world.Create(name);
    go->transform()->SetPosition(at);
    return go->AddComponentWith<BackgroundSprite>([&](SpriteRenderer& s) {
      s.sprite.texture = texture;
      s.size = size;
      s.tiling = size;  // one repeat per unit
      s.sortingOrder = static_cast<int>(at.z * -1000.0f);
    });
  };
  const host::Texture* sand = r->LoadTexture("sprites/ground_sand.png");  // opaque
  const host::Texture* snow = r->LoadTexture("sprites/ground_snow.png");  // opaque, far away
  ground("meadow", {8, 8}, {0, 0, 0}, r->CreateTexture("opaque", 1, 1, Solid(1, 1, 0, 255, 0)));
  ground("clearing", {4, 4}, {0, 0, -0.001f}, sand);
  ground("other area", {8, 8}, {40, 0, -0.002f}, snow);
  world.Step();
  // The clearing's 16 repeats hide the meadow's 2 × 2 in the middle; the other area draws nothing.
  EXPECT_EQ(QuadsOfAFrame(*r), 64 - 4 + 16);
  EXPECT_FALSE(sand->pending());
  EXPECT_TRUE(snow->pending());
}

TEST_F(RenderWorldTest, GroundRepeatsUnderAnOpaqueGroundOfTheirPlaneAreNotDrawn) {
  auto r = host::CreateNullRenderer(64, 64);
  MakeCamera({0, 0, -10});
  auto ground = [&](const char* name, host::Vector2 size, int order, host::Texture const* texture) {
    auto* go = world.Create(name);
    go->transform()->SetPosition({0, 0, order * -0.001f});  // a hair apart, as the game lays them
    return go->AddComponentWith<BackgroundSprite>([&](SpriteRenderer& s) {
      s.sprite.texture = texture;
      s.size = size;
      s.tiling = size;  // one repeat per unit
      s.sortingOrder = order;
    });
  };
  const host::Texture* opaque = r->CreateTexture("opaque", 1, 1, Solid(1, 1, 0, 255, 0));
  const host::Texture* clear = r->CreateTexture("clear", 1, 1, Solid(1, 1, 0, 255, 0, 128));
  ground("meadow", {8, 8}, -110, opaque);
  SpriteRenderer* clearing = ground("clearing", {4, 4}, -100, opaque);
  world.Step();
  auto quads = [&] { return QuadsOfAFrame(*r); };
  // The clearing's 16 repeats hide the meadow's 2 × 2 in the middle (the edge ones only partly).
  EXPECT_EQ(quads(), 64 - 4 + 16);
  clearing->sprite.texture = clear;  // see-through: the meadow shows through it
  EXPECT_EQ(quads(), 64 + 16);
  clearing->sprite.texture = opaque;
  clearing->transform()->SetPosition({0, 0, -1});  // out of the meadow's plane
  EXPECT_EQ(quads(), 64 + 16);
}

// What the world stands in front of, over the whole screen; it counts how often it is drawn.
class ScreenBackdrop : public host::WorldDrawable {
 public:
  int drawn = 0;
  bool InBackground() const override { return true; }
  bool FillsScreen() const override { return true; }
  float SortDepth(const Camera& camera) const override { return camera.farClipPlane * 4.0f; }
  void Draw(Renderer& r, const Camera&, const host::Matrix4&) override {
    ++drawn;
    r.FillRect({0, 0, 64, 64}, Color{0, 0, 1, 1});
  }
};

TEST_F(RenderWorldTest, ABackdropIsLeftOutWhereAnOpaqueGroundFillsTheScreen) {
  auto r = host::CreateNullRenderer(64, 64);
  // Looking down on a meadow from three units up, as the game's camera does.
  Camera* camera = MakeCamera({0, 3, -10});
  camera->transform()->SetEulerAngles({45, 0, 0});
  auto* backdrop = world.Create("backdrop")->AddComponent<ScreenBackdrop>();
  const host::Texture* opaque = r->CreateTexture("opaque", 1, 1, Solid(1, 1, 0, 255, 0));
  const host::Texture* clear = r->CreateTexture("clear", 1, 1, Solid(1, 1, 0, 255, 0, 128));
  auto* go = world.Create("meadow");
  go->transform()->SetEulerAngles({90, 0, 0});
  auto* meadow = go->AddComponentWith<BackgroundSprite>([&](SpriteRenderer& s) {
    s.sprite.texture = opaque;
    s.size = {40, 40};
    s.tiling = {40, 40};  // one repeat a unit
  });
  world.Step();
  const auto drawn = [&] {
    const int before = backdrop->drawn;
    QuadsOfAFrame(*r);
    return backdrop->drawn - before;
  };
  EXPECT_EQ(drawn(), 0);
  meadow->sprite.texture = clear;  // it shows through a see-through one
  EXPECT_EQ(drawn(), 1);
  meadow->sprite.texture = opaque;
  camera->transform()->SetPosition({17, 3, -10});  // the meadow's edge in sight
  EXPECT_EQ(drawn(), 1);
  camera->transform()->SetPosition({0, 3, -10});
  EXPECT_EQ(drawn(), 0);
  camera->transform()->SetEulerAngles({10, 0, 0});  // the horizon in sight
  EXPECT_EQ(drawn(), 1);
  camera->transform()->SetEulerAngles({45, 0, 0});
  // One repeat for the whole meadow: it reaches behind the camera and is not drawn at all.
  meadow->tiling = {1, 1};
  EXPECT_EQ(drawn(), 1);
  EXPECT_EQ(r->lastFrameStats().quads, 0);
  meadow->tiling = {40, 40};
  EXPECT_EQ(drawn(), 0);
}

}  // namespace
