// A screenshot is read back and encoded a band of rows at a time: the file still holds exactly the
// frame, whatever its height, and a write that fails part-way is reported.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/file_text.h"
#include "host/log.h"
#include "host/render.h"
#include "render_test_util.h"
#include "temp_folder.h"

namespace {

// A frame of noise in every channel (alpha too: blended over a clear frame), which no band of rows
// could repeat from another and no encoder can squeeze.
void DrawNoise(host::Renderer& r, int w, int h) {
  std::mt19937 random(static_cast<unsigned>(w * 7919 + h));
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (uint8_t& v : px) v = static_cast<uint8_t>(random());
  const host::Texture* noise = r.CreateTexture("noise", w, h, std::move(px));
  r.BeginFrame(host::Color{0, 0, 0, 0});
  r.DrawImage(noise, {0, 0, static_cast<float>(w), static_cast<float>(h)});
  r.EndFrame();
}

TEST(Screenshot, DecodesToExactlyThePixelsTheFrameReadsBack) {
  struct Size {
    int w, h;
  };
  // One pixel; heights under a band, of exactly two and of a band and a bit; a phone's width.
  const Size sizes[] = {{1, 1}, {40, 5}, {17, 64}, {64, 33}, {540, 97}};
  test::TempFolder dir;
  for (Size s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    auto r = host::CreateSoftwareRenderer(s.w, s.h);
    DrawNoise(*r, s.w, s.h);
    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(r->ReadPixels(frame, w, h));
    const std::string path = dir / "shot.png";
    ASSERT_TRUE(r->Screenshot(path));
    auto png = host::DecodeImageFile(path);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), w);
    EXPECT_EQ(png->height(), h);
    EXPECT_TRUE(png->pixels() == frame) << "the file's pixels differ from the frame's";
  }
}

TEST(Screenshot, AWriteThatFailsPartWayIsReportedAndLeavesThePreviousFile) {
  test::TempFolder dir;
  const std::string path = dir / "shot.png";
  std::ofstream(path) << "old";
  auto r = host::CreateSoftwareRenderer(256, 256);
  DrawNoise(*r, 256, 256);
  // A file-size limit stands in for a full disk: a quarter of a megabyte of noise goes past it
  // after the first bands.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  host::LogCapture log;
  host::Log::SetEcho(false);
  const bool written = r->Screenshot(path);
  host::Log::SetEcho(true);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_TRUE(log.HasError("screenshot " + path + ": cannot write: ")) << "no error naming the file";
  EXPECT_EQ(host::ReadFileText(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary is left";
}

// Reading turns clipping off (it would limit the read too); a screenshot taken inside a clip leaves
// it in force for what is drawn after.
TEST(Screenshot, AClipInForceStaysInForce) {
  test::TempFolder dir;
  auto r = host::CreateSoftwareRenderer(64, 40);
  DrawNoise(*r, 64, 40);
  r->BeginFrame(host::Color{0, 0, 1, 1});
  r->PushClip({0, 0, 32, 40});
  ASSERT_TRUE(r->Screenshot(dir / "shot.png"));
  r->FillRect({0, 0, 64, 40}, host::Color{1, 0, 0, 1});
  r->PopClip();
  r->EndFrame();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(r->ReadPixels(px, w, h));
  for (int y : {0, 20, 39}) {
    render_test::ExpectRgb(px, w, 10, y, {255, 0, 0});
    render_test::ExpectRgb(px, w, 50, y, {0, 0, 255});
  }
}

}  // namespace
