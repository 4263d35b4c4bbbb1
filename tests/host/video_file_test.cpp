// A downloaded trailer is checked from its MP4 boxes, with no decoder: the shipped trailers pass, and
// each way a file can be cut, mistyped or inconsistent is refused with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "build_paths.h"
#include "host/log.h"
#include "host/video.h"
#include "temp_folder.h"

namespace {

// Reads in binary mode so that no byte is changed; a file that cannot be opened gives an empty
// string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Read once at start-up; the cases below spoil copies of it.
const std::string kTrailer = Bytes(PUX_SOURCE_DIR "/services/houseads/pux-meadow.mp4");

// Where a box's contents start in the trailer (after its type), for the spoiling below.
size_t Body(const std::string& bytes, const char* type) {
  // Finds the first place where the four letters occur. A box is a four-byte size, the type, then
  // the contents, so the size field lies 8 bytes before the returned offset.
  const size_t at = bytes.find(type);
  EXPECT_NE(at, std::string::npos) << type;
  return at + 4;
}
// Writes big-endian, as MP4 does: 1000 becomes 00 00 03 E8. The string must already reach to at +
// 4.
void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
}

// Only a view, so the string must outlive it; a temporary passed within a call lasts until that
// call has returned.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(VideoFile, TheShippedTrailersPassFromMemoryAndFromTheirFiles) {
  for (const char* name : {"pux-meadow.mp4", "pux-ethereal.mp4"}) {
    const std::string path = std::string(PUX_SOURCE_DIR "/services/houseads/") + name;
    std::string why;
    EXPECT_TRUE(host::CheckVideoBytes(Span(Bytes(path)), why)) << name << ": " << why;
    // Starts after the check from memory, so it catches the file check alone: a good file logs
    // nothing.
    host::LogCapture log;
    EXPECT_TRUE(host::CheckVideoFile(path, why)) << name << ": " << why;
    EXPECT_TRUE(log.lines().empty());
  }
}

struct Spoilt {
  const char* name;
  // A function, so that the spoilt copy is made only when its case runs.
  std::function<std::string()> bytes;
  const char* why;
};

TEST(VideoFile, EachBrokenFileIsRefusedWithItsReason) {
  const Spoilt cases[] = {
      {"empty", [] { return std::string(); }, "the file is empty"},
      {"text", [] { return std::string("not a video at all"); }, "not an MP4 file"},
      {"picture", [] { return Bytes(PUX_SOURCE_DIR "/services/houseads/pux-meadow.png"); },
       "not an MP4 file"},
      {"a third of it", [] { return kTrailer.substr(0, kTrailer.size() / 3); }, "the file is cut short"},
      {"all but its last byte", [] { return kTrailer.substr(0, kTrailer.size() - 1); },
       "the file is cut short"},
      {"only its header", [] { return kTrailer.substr(0, 40); }, "the file is cut short"},
      {"a sound track only",
       [] {
         std::string b = kTrailer;
         // The handler type follows four bytes of version and flags and four more; "soun" there
         // marks a sound track.
         b.replace(Body(b, "hdlr") + 8, 4, "soun");
         return b;
       },
       "no video track"},
      {"no picture width",
       [] {
         std::string b = kTrailer;
         // The 16-bit width lies 40 bytes in: 8 before the first entry, its 8-byte header, then 24
         // bytes of other fields.
         b[Body(b, "stsd") + 40] = 0, b[Body(b, "stsd") + 41] = 0;
         return b;
       },
       "picture size out of range"},
      {"more pictures than its chunks hold",
       [] {
         std::string b = kTrailer;
         // Only the count changes; the table behind it stays as long as it was.
         Put32(b, Body(b, "stsz") + 8, 1000);
         return b;
       },
       "the sample sizes are cut short"},
      {"a chunk past the end",
       [] {
         std::string b = kTrailer;
         // The first chunk's offset now points 1 GiB in.
         Put32(b, Body(b, "stco") + 8, 1u << 30);
         return b;
       },
       "the file is cut short"},
      {"a chunk table that starts at chunk 0",
       [] {
         std::string b = kTrailer;
         // Chunks are numbered from 1 in this table, so 0 names none.
         Put32(b, Body(b, "stsc") + 8, 0);
         return b;
       },
       "the sample-to-chunk table does not add up"},
      {"a movie box larger than the file",
       [] {
         std::string b = kTrailer;
         Put32(b, Body(b, "moov") - 8, 1u << 30);
         return b;
       },
       "the file is cut short"},
  };
  test::TempFolder dir;
  for (const Spoilt& c : cases) {
    const std::string bytes = c.bytes();
    std::string why;
    EXPECT_FALSE(host::CheckVideoBytes(Span(bytes), why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    // The file gives the same answer, and says it once in the log.
    const std::string path = dir / "spoilt.mp4";
    // The temporary stream closes at the semicolon, so the whole file is written before it is
    // checked.
    std::ofstream(path, std::ios::binary) << bytes;
    host::LogCapture log;
    std::string fromFile;
    EXPECT_FALSE(host::CheckVideoFile(path, fromFile)) << c.name;
    EXPECT_EQ(fromFile, c.why) << c.name;
    EXPECT_EQ(log.ErrorCount(), 1) << c.name;
    EXPECT_TRUE(log.HasError("cannot be played")) << c.name;
  }
  std::string why;
  EXPECT_FALSE(host::CheckVideoFile(dir / "missing.mp4", why));
  EXPECT_EQ(why, "cannot open the file");
}

}  // namespace
