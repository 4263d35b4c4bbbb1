/*
 * Drives video players by hand: a target texture is set, a file prepared, and time passed in
 * through Advance, so frame numbers can be predicted without a clock. The FFmpeg player is tried
 * on a real trailer, on files that do not play, and with modules that cannot be loaded or used;
 * the synthetic player goes through the same order of calls. A failure must come back from
 * Prepare, and playback must not start after it.
 */
#include "host/video.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "build_paths.h"
#include "host/log.h"
#include "host/render.h"
#include "temp_folder.h"

namespace {

const std::string kTrailer = PUX_SOURCE_DIR "/services/houseads/pux-meadow.mp4";

// Starts as all zeros at four bytes a pixel, so any colour found later was drawn by the player.
host::Texture Target(int w = 192, int h = 108) {
  return host::Texture("target", w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0));
}

// Skips the fourth byte of each pixel, so alpha alone does not count as a picture.
bool AnyColour(const host::Texture& t) {
  for (size_t i = 0; i < t.pixels().size(); i += 4)
    if (t.pixels()[i] || t.pixels()[i + 1] || t.pixels()[i + 2]) return true;
  return false;
}

TEST(FfmpegVideo, PlaysATrailerIntoTheTargetOnTheTimeItIsGiven) {
  auto player = host::CreateFfmpegVideoPlayer();
  host::Texture target = Target();
  player->SetTargetTexture(&target);
  EXPECT_EQ(player->frame(), -1);
  ASSERT_TRUE(player->Prepare(kTrailer)) << player->error();
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(player->frameCount(), 60);
  EXPECT_EQ(player->frame(), 0);
  EXPECT_TRUE(AnyColour(target));  // the first picture is there at once
  EXPECT_EQ(target.width(), 192);
  player->Advance(1.0);
  EXPECT_FALSE(player->isPlaying());  // not started yet
  EXPECT_EQ(player->frame(), 0);
  player->Play();
  // A higher version afterwards is the sign that the texture was written again.
  uint64_t version = target.version();
  // The clip moves 24 frames in 1 s, so its 60 frames last 2.5 s. Five more seconds run past the
  // end, where it stops and stays on the last frame, 59.
  player->Advance(1.0);
  EXPECT_EQ(player->frame(), 24);
  EXPECT_GT(target.version(), version);
  player->Advance(5.0);
  EXPECT_EQ(player->frame(), 59);
  EXPECT_FALSE(player->isPlaying());
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FfmpegVideo, MissingTruncatedAndNonVideoFilesFailCleanly) {
  test::TempFolder dir;
  std::string whole = Bytes(kTrailer);
  // Each temporary stream closes at its semicolon, so the files are complete before the loop.
  std::ofstream(dir / "truncated.mp4", std::ios::binary) << whole.substr(0, whole.size() / 3);
  std::ofstream(dir / "text.mp4") << "not a video at all";
  std::ofstream(dir / "empty.mp4");
  std::ofstream(dir / "picture.mp4", std::ios::binary)
      << Bytes(PUX_SOURCE_DIR "/services/houseads/pux-meadow.png");
  for (const std::string& path : {dir / "missing.mp4", dir / "truncated.mp4", dir / "text.mp4",
                                  dir / "empty.mp4", dir / "picture.mp4", std::string()}) {
    auto player = host::CreateFfmpegVideoPlayer();
    host::Texture target = Target();
    player->SetTargetTexture(&target);
    host::LogCapture log;
    EXPECT_FALSE(player->Prepare(path)) << path;
    EXPECT_FALSE(player->isPrepared()) << path;
    EXPECT_FALSE(player->error().empty()) << path;
    EXPECT_TRUE(log.HasError("cannot be played")) << path;
    // Play after a failed Prepare must have no effect.
    player->Play();
    player->Advance(1.0);
    EXPECT_FALSE(player->isPlaying()) << path;
  }
}

// The module is loaded at the first Prepare. One that is missing, is not a shared object, or lacks
// the entry points (a library of another program) fails that Prepare alone, with one log line, and a
// good module set afterwards plays.
TEST(FfmpegVideo, AModuleThatIsMissingOrForeignFailsPrepareAsAFileThatDoesNotPlay) {
  test::TempFolder dir;
  std::ofstream(dir / "not-a-module.so") << "not a shared object";
  const std::string beside = host::FfmpegModulePath();
  ASSERT_TRUE(beside.ends_with("/pux-ffmpeg.so")) << beside;
  // libm.so.6 is a real shared library, so it covers the case that loads but lacks the entry
  // points.
  for (const std::string& module : {dir / "missing.so", dir / "not-a-module.so", std::string("libm.so.6")}) {
    host::SetFfmpegModulePath(module);
    auto player = host::CreateFfmpegVideoPlayer();
    host::Texture target = Target();
    player->SetTargetTexture(&target);
    host::LogCapture log;
    EXPECT_FALSE(player->Prepare(kTrailer)) << module;
    EXPECT_NE(player->error().find("video module"), std::string::npos) << module << ": " << player->error();
    ASSERT_EQ(log.lines().size(), 1u) << module;
    EXPECT_TRUE(log.HasError("cannot be played")) << module;
    EXPECT_EQ(player->frame(), -1) << module;
    EXPECT_FALSE(AnyColour(target)) << module;
  }
  // The module path outlasts the players made with it, so it is put back before the good one is
  // made.
  host::SetFfmpegModulePath("");
  EXPECT_EQ(host::FfmpegModulePath(), beside);
  auto player = host::CreateFfmpegVideoPlayer();
  EXPECT_TRUE(player->Prepare(kTrailer)) << player->error();
}

TEST(NullVideo, TheSyntheticClipHasItsFramesAndMoves) {
  auto player = host::CreateNullVideoPlayer({10, 10.0});
  host::Texture target = Target(16, 9);
  player->SetTargetTexture(&target);
  ASSERT_TRUE(player->Prepare("any"));
  host::Color first = target.PixelAt(0, 0);
  player->Play();
  // Ten frames at 10 a second: 0.35 s is 3.5 frames, cut down to 3, and ten more seconds end on
  // the last, 9.
  player->Advance(0.35);
  EXPECT_EQ(player->frame(), 3);
  EXPECT_NE(target.PixelAt(0, 0), first);
  player->Advance(10.0);
  EXPECT_EQ(player->frame(), 9);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(host::CreateNullVideoPlayer()->Prepare(""));
}

}  // namespace
