#pragma once
// A PNG file made from rows of pixels as they come, so a screenshot never holds the whole frame:
// the renderer reads a band of rows, hands it over and reads the next into the same buffer.
//
//   host::PngWriter png(width, height, [&out](std::string_view bytes) { return out.Write(bytes); });
//   for (int y = 0; y < height; y += band) if (!png.AddRows(ReadBand(y), std::min(band, height - y))) break;
//   if (!png.Finish() && !png.error().empty()) Report(png.error());
//
// 8-bit RGBA, straight alpha, every row filtered the way that looks smallest. The bytes go to write
// in pieces (chunks of the file); a write that answers false ends the file there: every later call
// is false and error() stays empty, since whoever refused knows why.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class PngWriter {
 public:
  using Write = std::function<bool(std::string_view)>;
  PngWriter(int width, int height, Write write);
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // rows whole rows (width RGBA pixels each, tightly packed, top first) after those already added;
  // false once anything has failed.
  bool AddRows(const uint8_t* rgba, int rows);
  // After the last row: the end of the file. False when it failed or rows are missing.
  bool Finish();
  // What failed, empty when nothing did or when write refused.
  const std::string& error() const { return error_; }

 private:
  struct Stream;
  void FilterRow(const uint8_t* row);
  bool Deflate(const uint8_t* bytes, size_t size, bool last);
  bool Fail(std::string why);

  int width_, height_;
  int rowsAdded_ = 0;
  Write write_;
  std::unique_ptr<Stream> stream_;
  bool failed_ = false;
  bool finished_ = false;
  std::string error_;
  std::vector<uint8_t> previous_;  // the row before, unfiltered (zeros above the first)
  std::vector<uint8_t> filtered_;  // one row as each filter makes it, its filter byte first
  std::vector<uint8_t> chunk_;     // an IDAT chunk being filled: length, type, data, CRC
};

}  // namespace host
