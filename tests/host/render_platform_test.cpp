/*
 * Builds a platform in headless, window or null mode, ties it to a test world's loop, runs some
 * frames and checks what the renderer counted and which pixels it holds; further tests drive text
 * input and device services directly. Attach comes before the frames are stepped, since it joins
 * the loop to the renderer. The screen size, text edits, region override, browser and opened links
 * are static state that outlives a test, so a test that changes them puts them back or clears them
 * at its end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "host/camera.h"
#include "host/device.h"
#include "host/input.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/sprite_renderer.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "render_test_util.h"
#include "test_world.h"

using host::Device;
using host::Platform;
using host::PlatformMode;
using host::Rect;
using host::TextInput;

namespace {
// Vsync is off so that frames are not held to a display's pace; the pacing test turns it on for
// itself.
host::PlatformOptions Options(PlatformMode mode, int width, int height) {
  host::PlatformOptions o;
  o.mode = mode;
  o.width = width;
  o.height = height;
  o.vsync = false;
  return o;
}
}  // namespace

TEST(RenderPlatform, ParsesSizeAndSafeArea) {
  int w = 0, h = 0;
  EXPECT_TRUE(host::ParseSize("720x1280", w, h));
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1280);
  // Each of these breaks a rule: two numbers, both above zero, joined by one x, with no letters,
  // spaces or third number.
  for (const char* bad : {"", "720", "720x", "x1280", "0x10", "-5x10", "10x10x3", "ax10", "720 x1280"})
    EXPECT_FALSE(host::ParseSize(bad, w, h)) << bad;
  Rect area;
  // The numbers are x, y, width and height. An x of 0 is accepted but not a negative one, and a
  // height of 0 is refused.
  EXPECT_TRUE(host::ParseSafeArea("0,44,540,882", area));
  EXPECT_EQ(area, (Rect{0, 44, 540, 882}));
  for (const char* bad : {"0,44,540", "0,44,540,0", "-1,0,10,10", "1,2,3,4,5", "a,b,c,d"})
    EXPECT_FALSE(host::ParseSafeArea(bad, area)) << bad;
}

TEST(RenderPlatform, HeadlessRunDrawsTheWorldAndTakesAScreenshot) {
  TestWorld world;
  host::PlatformOptions opt = Options(PlatformMode::Headless, 90, 160);
  opt.safeArea = Rect{0, 20, 90, 130};
  auto platform = Platform::Create(opt);
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(Platform::Current(), platform.get());
  EXPECT_EQ(host::Screen::width, 90);
  EXPECT_EQ(host::Screen::height, 160);
  EXPECT_EQ(host::Screen::safeArea, (Rect{0, 20, 90, 130}));

  auto* cam = world.Create("cam")->AddComponentWith<host::Camera>([](host::Camera& c) {
    c.backgroundColor = {0, 1, 0, 1};
  });
  cam->transform()->SetPosition({0, 0, -10});
  // At distance 10 the view is about 11.55 units high, so one unit is 160 / 11.55, about 14
  // pixels. The sprite covers roughly x 38 to 52 and y 73 to 87, which takes in (45, 80) and
  // leaves (5, 5) to the green background.
  auto* sprite = world.Create("pux")->AddComponent<host::SpriteRenderer>();
  sprite->sprite.texture =
      platform->renderer().CreateTexture("red", 2, 2, render_test::Solid(2, 2, 255, 0, 0));
  sprite->size = {1, 1};
  platform->Attach(world.loop());
  // Set before stepping, or the frames would leave no texture names to check.
  platform->renderer().recordDrawNames = true;
  world.Step(2);
  EXPECT_EQ(platform->renderer().framesDrawn(), 2);
  // The list belongs to the last frame alone: two frames were drawn, yet red stands in it once.
  EXPECT_EQ(platform->renderer().lastFrameStats().textures, (std::vector<std::string>{"red"}));

  std::string path = render_test::TempPng("platform");
  ASSERT_TRUE(platform->Screenshot(path));
  auto png = host::DecodeImageFile(path);
  // Removed before the decoded picture is checked, so that a failed decode leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 90);
  EXPECT_EQ(png->height(), 160);
  render_test::ExpectRgb(png->pixels(), 90, 45, 80, {255, 0, 0});
  render_test::ExpectRgb(png->pixels(), 90, 5, 5, {0, 255, 0});
  platform->Detach();
  platform.reset();
  // Creating the platform set the static screen to 90 by 160, which would otherwise carry over
  // into later tests.
  host::Screen::SetSize(540, 960);
}

TEST(RenderPlatform, WithoutDrawingEveryFrameOnlyTheAskedFrameIsDrawnAsTheSceneStands) {
  TestWorld world;
  auto platform = Platform::Create(Options(PlatformMode::Headless, 90, 160));
  ASSERT_NE(platform, nullptr);
  auto* cam = world.Create("cam")->AddComponentWith<host::Camera>([](host::Camera& c) {
    c.backgroundColor = {0, 1, 0, 1};
  });
  cam->transform()->SetPosition({0, 0, -10});
  auto* sprite = world.Create("pux")->AddComponent<host::SpriteRenderer>();
  sprite->sprite.texture =
      platform->renderer().CreateTexture("red", 2, 2, render_test::Solid(2, 2, 255, 0, 0));
  sprite->size = {1, 1};
  platform->Attach(world.loop());
  platform->SetDrawEveryFrame(false);
  world.Step(30);
  EXPECT_EQ(platform->renderer().framesDrawn(), 0);
  // Moved after the last frame: the drawing shows where it is now.
  sprite->transform()->SetPosition({3, 0, 0});
  // Draws one frame outside the loop's steps, from the positions as they are at the call.
  platform->DrawNow();
  EXPECT_EQ(platform->renderer().framesDrawn(), 1);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(platform->renderer().ReadPixels(px, w, h));
  // Three units are about 42 pixels, so the sprite now begins near x 80 and the middle shows only
  // background. Red here would mean a picture from before the move.
  render_test::ExpectRgb(px, w, 45, 80, {0, 255, 0});
  // DrawNow does not switch drawing back on: five more steps leave the count at 1.
  world.Step(5);
  EXPECT_EQ(platform->renderer().framesDrawn(), 1);
  platform->Detach();
  platform.reset();
  host::Screen::SetSize(540, 960);
}

// The first frame under an opaque cover of the whole screen (the loading screen) shows as soon as
// it can: the world and the interface under the cover wait for the next frame, which draws them all
// and looks the same. A cover that lets anything through hides nothing.
TEST(RenderPlatform, TheFirstFrameUnderAnOpaqueCoverDrawsOnlyWhatIsSeen) {
  // At 1 the cover hides what lies below it; at 0.98 a trace shows through, so the first frame has
  // to draw everything.
  for (const float coverAlpha : {1.0f, 0.98f}) {
    TestWorld world;
    auto platform = Platform::Create(Options(PlatformMode::Headless, 90, 160));
    ASSERT_NE(platform, nullptr);
    host::Renderer& renderer = platform->renderer();
    auto* cam = world.Create("cam")->AddComponentWith<host::Camera>([](host::Camera& c) {
      c.backgroundColor = {0, 1, 0, 1};
    });
    cam->transform()->SetPosition({0, 0, -10});
    auto* sprite = world.Create("pux")->AddComponent<host::SpriteRenderer>();
    sprite->sprite.texture = renderer.CreateTexture("red", 2, 2, render_test::Solid(2, 2, 255, 0, 0));
    sprite->size = {1, 1};
    // Each image gets a canvas of its own, so the order passed in decides what lies over what: hud
    // 1, loading 2, bar 3.
    const auto image = [&](const char* canvasName, int order, host::Vector2 size, host::Color color,
                           const host::Texture* picture) {
      host::GameObject* canvas = world.Create(canvasName);
      canvas->AddComponent<host::ui::Canvas>()->sortingOrder = order;
      host::GameObject* o = world.Create(std::string(canvasName) + "Image", canvas->transform());
      o->AddComponent<host::ui::RectTransform>()->sizeDelta = size;
      auto* i = o->AddComponent<host::ui::Image>();
      i->color = color;
      i->sprite = picture;
      return i;
    };
    image("hud", 1, {30, 30}, {1, 1, 1, 1},
          renderer.CreateTexture("icon", 1, 1, render_test::Solid(1, 1, 0, 0, 255)));
    // The cover fills the whole 90 by 160 screen and has no picture, only a colour, so it adds no
    // name to the textures drawn.
    image("loading", 2, {90, 160}, {1, 0, 1, coverAlpha}, nullptr);
    image("bar", 3, {40, 10}, {1, 1, 1, 1},
          renderer.CreateTexture("bar", 1, 1, render_test::Solid(1, 1, 255, 255, 0)));
    platform->Attach(world.loop());
    renderer.recordDrawNames = true;
    std::vector<uint8_t> first, second;
    int w = 0, h = 0;
    world.Step();
    ASSERT_TRUE(renderer.ReadPixels(first, w, h));
    // Copied, because the next step replaces the last frame's figures.
    const std::vector<std::string> firstDrawn = renderer.lastFrameStats().textures;
    world.Step();
    ASSERT_TRUE(renderer.ReadPixels(second, w, h));
    const std::vector<std::string> all{"red", "icon", "bar"};
    if (coverAlpha == 1.0f)
      EXPECT_EQ(firstDrawn, (std::vector<std::string>{"bar"}));
    else
      EXPECT_EQ(firstDrawn, all);
    EXPECT_EQ(renderer.lastFrameStats().textures, all) << coverAlpha;
    // Equal pixels show that leaving out the covered drawings changed nothing on screen.
    EXPECT_EQ(first, second) << coverAlpha;
    platform->Detach();
    platform.reset();
  }
  host::Screen::SetSize(540, 960);
}

// The software renderer draws straight onto the window's picture: the frame read back is the last
// one shown, whole, and nothing of the one before it stays.
TEST(RenderPlatform, WindowModeReadsBackTheLastFrameShown) {
  // The dummy video driver (set for the suite) gives a window without a display.
  TestWorld world;
  auto platform = Platform::Create(Options(PlatformMode::Window, 60, 100));
  if (!platform) GTEST_SKIP() << "no SDL video driver here";
  EXPECT_EQ(host::Screen::width, 60);
  EXPECT_EQ(host::Screen::safeArea, (Rect{0, 0, 60, 100}));
  platform->Attach(world.loop());
  int frame = 0;
  // Frames 1 and 2 fill y 60 to 80 and frame 3 fills y 10 to 30. So (15, 15) is yellow only in the
  // last frame, and (15, 65) would still be yellow if an earlier one had stayed.
  int hook = world.loop().AddHook(host::FramePhase::RenderUi, [&] {
    // The first frames elsewhere than the last.
    const float y = ++frame < 3 ? 60.0f : 10.0f;
    platform->renderer().FillRect({10, y, 20, 20}, {1, 1, 0, 1});
  });
  EXPECT_EQ(platform->Run(world.loop(), {.maxFrames = 3}), 3);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(platform->renderer().ReadPixels(px, w, h));
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 100);
  render_test::ExpectRgb(px, w, 15, 15, {255, 255, 0});
  render_test::ExpectRgb(px, w, 50, 90, {0, 0, 0});  // no camera: cleared to black
  render_test::ExpectRgb(px, w, 15, 65, {0, 0, 0});  // where the frames before drew
  // The hook refers to the platform and the frame counter, so it goes before the platform does.
  world.loop().RemoveHook(hook);
  platform.reset();
  host::Screen::SetSize(540, 960);
}

// SDL's software renderer says it has vsync when asked and then presents at once: the loop keeps the
// pace itself instead of running as fast as it can.
TEST(RenderPlatform, AWindowWhosePresentDoesNotWaitIsKeptToSixtyFramesASecond) {
  TestWorld world;
  host::PlatformOptions options = Options(PlatformMode::Window, 60, 100);
  options.vsync = true;
  auto platform = Platform::Create(options);
  if (!platform) GTEST_SKIP() << "no SDL video driver here";
  // The platform reports whether presenting really waits, not what the options asked for.
  EXPECT_FALSE(platform->vsync());
  platform->Attach(world.loop());
  // 21 frames have 20 gaps between them, hence the twenty waits below; with 5 ms of slack the run
  // must last at least about 0.328 s.
  ASSERT_EQ(platform->Run(world.loop(), {.maxFrames = 21}), 21);
  // Twenty waits of a sixtieth of a second at least, on a schedule.
  EXPECT_GE(platform->lastRun().seconds, 20.0 / 60.0 - 0.005);
  platform.reset();
  host::Screen::SetSize(540, 960);
}

TEST(RenderPlatform, NullModeRunsTheRealClockLoop) {
  TestWorld world;
  auto platform = Platform::Create(Options(PlatformMode::Null, 540, 960));
  ASSERT_NE(platform, nullptr);
  platform->Attach(world.loop());
  EXPECT_EQ(platform->Run(world.loop(), {.maxFrames = 3}), 3);
  EXPECT_EQ(platform->renderer().framesDrawn(), 3);
  platform->RequestQuit();
  EXPECT_FALSE(platform->PumpEvents());
  // This run has no frame limit: the quit request ends it before its first frame, and pumping the
  // events beforehand has not used the request up.
  EXPECT_EQ(platform->Run(world.loop()), 0);
}

// The run's figures leave out the first second and count a frame over budget by its own work, not
// by the wait for the next frame.
TEST(RenderPlatform, TheRunCountsTheFramesWhoseWorkIsOverAFramesTime) {
  TestWorld world;
  auto platform = Platform::Create(Options(PlatformMode::Null, 540, 960));
  ASSERT_NE(platform, nullptr);
  platform->Attach(world.loop());
  int frame = 0;
  // Slow only in the first second, then frames 70 and 75.
  int hook = world.loop().AddHook(host::FramePhase::RenderUi, [&] {
    ++frame;
    // 20 ms is more than the 16.7 ms of a sixtieth of a second. At that pace frame 3 falls about
    // 0.05 s into the run and is left out, while frame 70 comes after about 1.15 s and counts.
    if (frame == 3 || frame == 70 || frame == 75) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  ASSERT_EQ(platform->Run(world.loop(), {.maxFrames = 80}), 80);
  const Platform::RunStats& r = platform->lastRun();
  EXPECT_EQ(r.frames, 80);
  EXPECT_EQ(r.framesOverBudget, 2);
  EXPECT_GE(r.slowestWorkMs, 20.0);
  EXPECT_GT(r.meanWorkMs, 0.0);
  EXPECT_LT(r.meanWorkMs, r.slowestWorkMs);
  EXPECT_GT(r.seconds, 0.0);
  world.loop().RemoveHook(hook);
}

TEST(RenderPlatform, TextInputKeepsTheOrderOfEdits) {
  TextInput::Reset();
  TextInput::Start();
  EXPECT_TRUE(TextInput::active());
  EXPECT_EQ(TextInput::keyboardRequests(), 1);
  // Edits are queued, not applied: the backspace does not shorten the text before it but stays an
  // entry of its own, for the reader to carry out in order.
  TextInput::InjectText("Año");
  TextInput::InjectBackspace();
  TextInput::InjectText("ñ");
  TextInput::InjectSubmit();
  using K = TextInput::Edit::Kind;
  EXPECT_EQ(TextInput::Take(), (std::vector<TextInput::Edit>{
                                   {K::Text, "Año"}, {K::Backspace, ""}, {K::Text, "ñ"}, {K::Submit, ""}}));
  // Take empties the queue, so no edit is handed out twice.
  EXPECT_TRUE(TextInput::Take().empty());
  TextInput::Stop();
  EXPECT_FALSE(TextInput::active());
  TextInput::Reset();
}

TEST(RenderDevice, RegionComesFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* region;
  };
  // The region follows the underscore or hyphen and ends before a dot or at sign: de_AT.UTF-8@euro
  // gives AT. A name without that part gives an empty region.
  for (Case c : {Case{"es_ES.UTF-8", "ES"}, Case{"pt_BR", "BR"}, Case{"de_AT.UTF-8@euro", "AT"},
                 Case{"C", ""}, Case{"POSIX", ""}, Case{"en-GB", "GB"}, Case{"", ""}})
    EXPECT_EQ(Device::RegionOf(c.locale), c.region) << c.locale;
  // The override is returned as given, without being turned into capitals.
  Device::SetRegionOverride("es");
  EXPECT_EQ(Device::LocaleRegion(), "es");
  Device::SetRegionOverride(std::nullopt);
}

TEST(RenderDevice, OpensOnlyWebAndStoreLinks) {
  host::LogCapture log;
  host::Log::SetEcho(false);
  Device::ClearOpenedUrls();
  EXPECT_TRUE(Device::OpenURL("https://example.org/pux"));
  EXPECT_TRUE(Device::OpenURL("market://details?id=pux"));
  // Refused are other schemes, a single slash after https, text with no scheme, and a line break
  // inside an otherwise well-formed link.
  for (const char* bad :
       {"file:///etc/passwd", "javascript:alert(1)", "https:/x", "ftp://host/x", "nothing", "https://a\nb"})
    EXPECT_FALSE(Device::OpenURL(bad)) << bad;
  host::Log::SetEcho(true);
  EXPECT_EQ(Device::openedUrls(),
            (std::vector<std::string>{"https://example.org/pux", "market://details?id=pux"}));
  EXPECT_TRUE(log.Has("open link: https://example.org/pux"));
  // One error for each of the six refused links; the capture records them even with the echo off.
  EXPECT_EQ(log.ErrorCount(), 6);
  Device::ClearOpenedUrls();
}

// The window's backend opens checked links only, and its refusal is reported, not taken for success.
TEST(RenderDevice, TheBrowserOfTheWindowGetsCheckedLinksAndItsRefusalFails) {
  host::LogCapture log;
  host::Log::SetEcho(false);
  std::vector<std::string> handed;
  bool refuse = false;
  // The callback returns whether the link was opened and fills in the error when it was not. It
  // captures locals by reference, so it must be unset before the test ends.
  Device::SetBrowser([&](const std::string& url, std::string& error) {
    handed.push_back(url);
    if (refuse) error = "no browser installed";
    return !refuse;
  });
  EXPECT_TRUE(Device::OpenURL("https://example.org/news"));
  EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
  refuse = true;
  EXPECT_FALSE(Device::OpenURL("market://details?id=pux"));
  Device::SetBrowser(nullptr);
  EXPECT_TRUE(Device::OpenURL("https://example.org/logged"));  // only logged again
  host::Log::SetEcho(true);
  // The file link failed the check and never got here. The market link passed it and was handed
  // over, though the browser then refused it.
  EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/news", "market://details?id=pux"}));
  EXPECT_TRUE(log.HasError("no browser installed"));
  Device::ClearOpenedUrls();
}

TEST(RenderDevice, RandomIdsAre32HexDigitsAndDiffer) {
  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) {
    std::string id = Device::NewRandomId();
    // The match covers the whole string, so a longer id or a capital letter fails too.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    ids.insert(id);
  }
  // A set drops duplicates, so 50 entries mean that no two ids were the same.
  EXPECT_EQ(ids.size(), 50u);
}
