// PNG files made row by row: whatever bands the rows come in, the file decodes to exactly the pixels
// given, and a write refused part-way ends the file there.
#include "host/png_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "host/expect_misuse.h"
#include "host/render.h"

namespace {

// Pixels no filter predicts well mixed with flat runs and gradients that some filter does, so each
// of the five is chosen somewhere; alpha takes every value.
std::vector<uint8_t> Pattern(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
      switch ((x / 7 + y / 5) % 5) {
        case 0:
          for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(random());
          break;
        case 1:
          p[0] = p[1] = p[2] = p[3] = 200;
          break;
        case 2:  // a smooth field with grain, as a photograph is
          for (int c = 0; c < 4; ++c) {
            const int left = x > 0 ? p[c - 4] : 128, up = y > 0 ? p[c - w * 4] : 128;
            p[c] = static_cast<uint8_t>((left + up) / 2 + static_cast<int>(random() % 5) - 2);
          }
          break;
        default:
          p[0] = static_cast<uint8_t>(x * 3);
          p[1] = static_cast<uint8_t>(y * 5);
          p[2] = static_cast<uint8_t>(x + y);
          p[3] = static_cast<uint8_t>(255 - x);
      }
    }
  return px;
}

std::vector<uint8_t> Decoded(const std::string& file, int w, int h) {
  auto picture =
      host::DecodeImage("written", std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  if (!picture) return {};
  EXPECT_EQ(picture->width(), w);
  EXPECT_EQ(picture->height(), h);
  return picture->pixels();
}

TEST(PngWriter, RowsInAnyBandsDecodeToExactlyThePixelsGiven) {
  struct Case {
    const char* name;
    int w, h;
    std::vector<int> bands;  // rows per AddRows call, until the height is reached
  };
  const Case cases[] = {
      {"one pixel", 1, 1, {1}},
      {"one row at a time", 5, 7, {1}},
      {"all rows at once", 33, 17, {17}},
      {"bands of different sizes", 64, 50, {3, 0, 20, 1}},
      // Noise that does not compress spans several chunks of the file.
      {"larger than a chunk", 300, 161, {32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> px = Pattern(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.h));
    std::string file;
    int writes = 0;
    host::PngWriter png(c.w, c.h, [&](std::string_view bytes) {
      file.append(bytes);
      ++writes;
      return true;
    });
    const size_t stride = static_cast<size_t>(c.w) * 4;
    for (int y = 0, i = 0; y < c.h; ++i) {
      const int n = std::min(c.bands[i % c.bands.size()], c.h - y);
      ASSERT_TRUE(png.AddRows(px.data() + y * stride, n));
      y += n;
    }
    ASSERT_TRUE(png.Finish()) << png.error();
    EXPECT_EQ(png.error(), "");
    EXPECT_TRUE(Decoded(file, c.w, c.h) == px) << "the decoded pixels differ from those given";
    if (c.w * c.h > 40000) {
      EXPECT_GE(writes, 4) << "the header, two chunks of pixels or more, the end";
    }
  }
}

TEST(PngWriter, AWriteRefusedPartWayEndsTheFileWithoutAnError) {
  // Big enough that its pixels fill several chunks before the last row.
  const int w = 300, h = 300;
  const std::vector<uint8_t> px = Pattern(w, h, 7);
  for (int refuseAt : {1, 2, 3}) {
    SCOPED_TRACE(refuseAt);
    int writes = 0;
    host::PngWriter png(w, h, [&](std::string_view) { return ++writes < refuseAt; });
    bool added = true;
    for (int y = 0; y < h && added; y += 10) added = png.AddRows(px.data() + y * w * 4, 10);
    EXPECT_FALSE(added);
    EXPECT_FALSE(png.Finish());
    EXPECT_EQ(png.error(), "") << "whoever refused the bytes says why";
    EXPECT_EQ(writes, refuseAt) << "nothing is written after a refusal";
  }
}

TEST(PngWriter, RowsPastTheHeightOrAFinishBeforeTheLastRowAreMistakes) {
  const std::vector<uint8_t> px = Pattern(4, 4, 1);
  auto ignore = [](std::string_view) { return true; };
  auto tooManyRows = [&] {
    host::PngWriter png(4, 3, ignore);
    EXPECT_FALSE(png.AddRows(px.data(), 4));
  };
  auto finishTooSoon = [&] {
    host::PngWriter png(4, 4, ignore);
    png.AddRows(px.data(), 3);
    EXPECT_FALSE(png.Finish());
  };
  EXPECT_MISUSE(tooManyRows(), "AddRows past the picture's last row");
  EXPECT_MISUSE(finishTooSoon(), "Finish before the last row");
}

}  // namespace
