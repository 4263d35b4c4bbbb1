// A picture's size is read from its header and checked before anything is decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/log.h"
#include "host/render.h"

namespace {

// A PNG signature and an IHDR chunk claiming width x height, padded with junk to 80 bytes.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});
  b.resize(80, 0x5A);
  return b;
}

TEST(PictureHeader, SizesBeyondTheBoundsAreRefusedBeforeDecoding) {
  const std::vector<uint8_t> small = PngHeader(4, 4);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;  // "" when the header is acceptable
  } cases[] = {
      {"huge", PngHeader(60000, 60000), "claims 60000x60000 pixels"},
      {"tooWide", PngHeader(9000, 10), "claims 9000x10 pixels"},
      {"tooManyPixels", PngHeader(8192, 8192), "claims 8192x8192 pixels"},
      {"zero", PngHeader(0, 5), "claims 0x5 pixels"},
      {"notPng", std::vector<uint8_t>(80, 'G'), "not a PNG picture"},
      {"short", std::vector<uint8_t>(small.begin(), small.begin() + 20), "not a PNG picture"},
      {"phoneSized", PngHeader(1080, 2400), ""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(host::CheckPictureHeader(c.bytes, why), std::string(c.why).empty()) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
}

TEST(PictureHeader, AnEightyByteFileClaimingAGiantPictureIsRefusedWithALogLine) {
  host::LogCapture log;
  EXPECT_EQ(host::DecodeImage("giant.png", PngHeader(60000, 60000)), nullptr);
  EXPECT_TRUE(log.HasError("image giant.png: cannot decode: claims 60000x60000 pixels"));
}

}  // namespace
