// The committed sprites: every file the sprite list names exists, decodes and has its listed size,
// and the pictures keep the properties the game relies on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "host/render.h"
#include "host/temp_folder.h"

namespace {

// Size in pixels that one row of the list states, to be compared with the decoded picture.
struct Listed {
  int w = 0, h = 0;
};

// Rows of the table in assets/sprites/README.md: | file | WxH | use |
std::map<std::string, Listed> ReadList() {
  // Keyed by file name, so of two rows naming the same file the later one counts. A README that
  // cannot be opened gives an empty map, which the size test below asserts against.
  std::map<std::string, Listed> out;
  std::ifstream in(host::AssetPath("sprites/README.md"));
  std::string line;
  while (std::getline(in, line)) {
    char file[128];
    int w = 0, h = 0;
    // A row counts only when all three values are read. The heading row stops at "WxH", where %d
    // finds no digit, so it returns 1 and is skipped, while "| coin.png | 64x64 |" would give
    // coin.png, 64 and 64. %127s leaves one byte of the buffer for the terminator and ends at
    // white space, so a file name must have a space after it and none inside.
    if (std::sscanf(line.c_str(), "| %127s | %dx%d |", file, &w, &h) == 3) out[file] = {w, h};
  }
  return out;
}

// Takes a name relative to the sprites folder. The result can be null, so callers assert on it
// before reading pixels.
std::unique_ptr<host::Texture> Load(const std::string& file) {
  return host::DecodeImageFile(host::AssetPath("sprites/" + file));
}

// Height of the rows holding clearly visible pixels.
int DrawnHeight(const host::Texture& t) {
  // Both start beyond the opposite edge, so a picture with no pixel above half alpha leaves bottom
  // below top and counts as 0. Otherwise both end rows are included: visible pixels in rows 10 to
  // 19 give 19 - 10 + 1 = 10. Empty rows between them count too.
  int top = t.height(), bottom = -1;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (t.PixelAt(x, y).a > 0.5f) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return bottom < top ? 0 : bottom - top + 1;
}

// Checks one direction only: each name below needs a row, while the list may hold further rows.
// Whether the files exist and decode is left to the next test.
TEST(GenSprites, ListNamesEveryFileTheGameUses) {
  std::map<std::string, Listed> list = ReadList();
  std::vector<std::string> wanted;
  for (int k = 0; k < 18; ++k) {
    char name[32];
    // Two digits with a leading zero, so stage 3 is pux_03.png; the ethereal names below have no
    // padding.
    std::snprintf(name, sizeof name, "pux_%02d.png", k);
    wanted.push_back(name);
  }
  for (int k = 0; k < 3; ++k) wanted.push_back("ethereal_" + std::to_string(k) + ".png");
  for (const char* name : {"crate_wood.png",
                           "crate_metal.png",
                           "coin.png",
                           "dropping.png",
                           "cookie.png",
                           "magnet.png",
                           "god_rays.png",
                           "ground_grass.png",
                           "ground_sand.png",
                           "ground_snow.png",
                           "ground_ethereal.png",
                           "shadow.png",
                           "sparkle.png",
                           "puff.png",
                           "particle_dot.png",
                           "particle_star.png",
                           "icon_coin.png",
                           "icon_diamond.png",
                           "icon_ticket.png",
                           "icon_cookie.png",
                           "icon_skipper.png",
                           "icon_shop.png",
                           "icon_upgrades.png",
                           "icon_achievements.png",
                           "cup_bronze.png",
                           "cup_silver.png",
                           "icon_settings.png",
                           "icon_roulette.png",
                           "icon_customization.png",
                           "icon_close.png",
                           "icon_arrow_left.png",
                           "icon_arrow_right.png",
                           "icon_video_ad.png",
                           "icon_lock.png",
                           "icon_check.png",
                           "panel.png",
                           "button_green.png",
                           "progress_bar_bg.png",
                           "progress_bar_fill.png",
                           "card_frame.png",
                           "card_back.png"})
    wanted.push_back(name);
  for (const std::string& name : wanted)
    EXPECT_TRUE(list.count(name)) << name << " is missing from the sprite list";
}

// A file that fails to load ends the test, as its size could not be read; a wrong size is noted
// and the loop goes on to the next file.
TEST(GenSprites, EveryListedFileLoadsWithItsListedSize) {
  std::map<std::string, Listed> list = ReadList();
  ASSERT_FALSE(list.empty()) << "no table rows in " << host::AssetPath("sprites/README.md");
  for (const auto& [file, size] : list) {
    std::unique_ptr<host::Texture> t = Load(file);
    ASSERT_TRUE(t) << file;
    EXPECT_EQ(t->width(), size.w) << file;
    EXPECT_EQ(t->height(), size.h) << file;
  }
}

// Sums the drawn heights of stages 0 to 8 and 9 to 17 and compares the sums, so one stage may be
// smaller than the one before it without failing.
TEST(GenSprites, CreaturesStandOnClearCanvasesAndGrowWithTheStage) {
  int previousHalf = 0, laterHalf = 0;
  for (int k = 0; k < 18; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "pux_%02d.png", k);
    std::unique_ptr<host::Texture> t = Load(name);
    ASSERT_TRUE(t) << name;
    const int r = t->width() - 1, b = t->height() - 1;
    // The corners must be fully transparent, not just faint: the alpha is compared with exactly 0.
    const std::pair<int, int> corners[] = {{0, 0}, {r, 0}, {0, b}, {r, b}};
    for (auto [x, y] : corners) EXPECT_EQ(t->PixelAt(x, y).a, 0.0f) << name << " corner " << x << "," << y;
    (k < 9 ? previousHalf : laterHalf) += DrawnHeight(*t);
  }
  // Multiplying before dividing keeps the integer rounding small: a first sum of 1000 gives 1250,
  // so the later stages need at least 1251.
  EXPECT_GT(laterHalf, previousHalf * 5 / 4) << "later stages should be drawn clearly bigger";
  std::unique_ptr<host::Texture> first = Load("pux_00.png"), last = Load("pux_17.png");
  ASSERT_TRUE(first && last);
  EXPECT_GT(DrawnHeight(*last), DrawnHeight(*first) * 3 / 2);
}

// Measures how much the colour jumps from the last column or row to the first, and accepts it when
// it is close to the jump between two neighbours in the middle of the tile.
TEST(GenSprites, GroundTileWrapsWithoutASeam) {
  std::unique_ptr<host::Texture> t = Load("ground_grass.png");
  ASSERT_TRUE(t);
  // Mean over all rows of the summed red, green and blue differences between columns a and b.
  auto columnStep = [&](int a, int b) {
    double sum = 0;
    for (int y = 0; y < t->height(); ++y) {
      host::Color p = t->PixelAt(a, y), q = t->PixelAt(b, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / t->height();
  };
  auto rowStep = [&](int a, int b) {
    double sum = 0;
    for (int x = 0; x < t->width(); ++x) {
      host::Color p = t->PixelAt(x, a), q = t->PixelAt(x, b);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / t->width();
  };
  // The added 0.02 matters for flat pictures: if the two middle columns are equal, the limit is
  // 0.02 instead of an unreachable "less than 0". With a middle step of 0.05 the limit is 1.6 *
  // 0.05 + 0.02 = 0.1.
  const int w = t->width(), h = t->height();
  // Across the wrap the picture changes no more than between neighbouring columns inside it.
  EXPECT_LT(columnStep(w - 1, 0), 1.6 * columnStep(w / 2, w / 2 + 1) + 0.02);
  EXPECT_LT(rowStep(h - 1, 0), 1.6 * rowStep(h / 2, h / 2 + 1) + 0.02);
  // Samples the first column only, at every 17th row.
  for (int y = 0; y < h; y += 17) EXPECT_EQ(t->PixelAt(0, y).a, 1.0f) << "the ground is opaque";
}

// A path that cannot be opened reads as an empty string, so the test below checks separately that
// the committed file exists.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed folder is exactly what the generator writes: a change to the drawing code that moves
// a single pixel shows here, and so does a hand-edited picture that the generator would overwrite.
TEST(GenSprites, RegeneratingWritesTheCommittedFilesByteForByte) {
  // Two folders, because everything in the first is matched against the committed sprites; contact
  // sheets or the error log in there would count as uncommitted files.
  test::TempFolder out, sheets;
  const std::string command = PUX_BINARY_DIR "/gen_sprites " + out.path() + " --sheets " + sheets.path() +
                              " >/dev/null 2>" + (sheets / "stderr.txt");
  // std::system returns a wait status, not the exit code, hence both macros. A failed run ends the
  // test here with the generator's own error text.
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Bytes(sheets / "stderr.txt");
  std::filesystem::remove(sheets / "stderr.txt");
  // The contact sheets are for the README and reviews: they live in docs/, not with the game's assets.
  for (const char* name : {"_contact_sheet.png", "_contact_sheet_props.png"})
    EXPECT_TRUE(Bytes(sheets / name) == Bytes(std::filesystem::path(PUX_SOURCE_DIR) / "docs" / name))
        << name << " differs from docs/" << name;
  const std::filesystem::path committed = host::AssetPath("sprites");
  // Comparing inside EXPECT_TRUE makes a failure print the name rather than the bytes of two
  // pictures.
  for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(std::filesystem::exists(committed / name)) << name << " is written but not committed";
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(committed / name))
        << name << " differs from the committed file; run build/debug/gen_sprites to regenerate";
  }
  // The reverse direction finds leftovers. The committed folder also holds the README.md that
  // ReadList parses, so the generator has to write that file as well.
  for (const auto& entry : std::filesystem::directory_iterator(committed))
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(out.path()) / entry.path().filename()))
        << entry.path().filename() << " is committed but no longer generated";
}

}  // namespace
