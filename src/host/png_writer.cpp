#include "host/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "host/assert.h"

namespace host {

namespace {

constexpr int kChannels = 4;  // RGBA, 8 bits each
// Compressed bytes per IDAT chunk: large enough that the chunks' own bytes do not count, small
// enough to stay out of the way in memory.
constexpr size_t kChunkData = 32 * 1024;
// Each chunk: its length, its type, the data, a CRC of type and data.
constexpr size_t kChunkHead = 8, kChunkTail = 4;
constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The five row filters, by their number in the file.
enum Filter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth, kFilters };

void PutBigEndian(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

// Fills in a chunk's length, type and CRC around size bytes of data at chunk + kChunkHead.
void SealChunk(uint8_t* chunk, const char type[4], size_t size) {
  PutBigEndian(chunk, static_cast<uint32_t>(size));
  std::memcpy(chunk + 4, type, 4);
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), chunk + 4, static_cast<uInt>(4 + size));
  PutBigEndian(chunk + kChunkHead + size, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

struct PngWriter::Stream {
  z_stream z{};
  bool open = false;
  ~Stream() {
    if (open) deflateEnd(&z);
  }
};

PngWriter::PngWriter(int width, int height, Write write)
    : width_(width), height_(height), write_(std::move(write)), stream_(std::make_unique<Stream>()) {
  if (!PUX_ASSERT(width > 0 && height > 0, "a PNG needs at least one pixel")) {
    Fail("a picture of no pixels");
    return;
  }
  const size_t stride = static_cast<size_t>(width) * kChannels;
  previous_.assign(stride, 0);
  filtered_.resize(kFilters * (1 + stride));
  chunk_.resize(kChunkHead + kChunkData + kChunkTail);

  z_stream& z = stream_->z;
  // The default level; filtered rows are mostly small numbers, which Z_FILTERED is made for.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) {
    Fail(std::string("cannot start compressing: ") + (z.msg ? z.msg : "out of memory"));
    return;
  }
  stream_->open = true;
  z.next_out = chunk_.data() + kChunkHead;
  z.avail_out = kChunkData;

  // The signature and the header go out together.
  std::array<uint8_t, kSignature.size() + kChunkHead + 13 + kChunkTail> start{};
  std::memcpy(start.data(), kSignature.data(), kSignature.size());
  uint8_t* ihdr = start.data() + kSignature.size();
  uint8_t* data = ihdr + kChunkHead;
  PutBigEndian(data, static_cast<uint32_t>(width));
  PutBigEndian(data + 4, static_cast<uint32_t>(height));
  data[8] = 8;   // bits per channel
  data[9] = 6;   // colour type: RGBA
  data[10] = 0;  // deflate
  data[11] = 0;  // the five filters, chosen per row
  data[12] = 0;  // not interlaced
  SealChunk(ihdr, "IHDR", 13);
  if (!write_(std::string_view(reinterpret_cast<const char*>(start.data()), start.size()))) failed_ = true;
}

PngWriter::~PngWriter() = default;

bool PngWriter::Fail(std::string why) {
  failed_ = true;
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool PngWriter::AddRows(const uint8_t* rgba, int rows) {
  if (failed_) return false;
  if (!PUX_ASSERT(!finished_ && rows >= 0 && rows <= height_ - rowsAdded_,
                  "PngWriter::AddRows past the picture's last row"))
    return Fail("more rows than the picture has");
  const size_t stride = static_cast<size_t>(width_) * kChannels;
  for (int i = 0; i < rows; ++i) {
    const uint8_t* row = rgba + i * stride;
    FilterRow(row);
    std::memcpy(previous_.data(), row, stride);
    if (failed_) return false;
  }
  rowsAdded_ += rows;
  return true;
}

// Every filter is tried and the one whose bytes, read as signed, add up smallest is kept: the usual
// guess at what deflate will pack tightest.
void PngWriter::FilterRow(const uint8_t* row) {
  const size_t stride = previous_.size();
  const uint8_t* up = previous_.data();
  uint8_t* out[kFilters];
  for (int f = 0; f < kFilters; ++f) {
    out[f] = filtered_.data() + f * (1 + stride);
    out[f][0] = static_cast<uint8_t>(f);
    ++out[f];
  }
  uint32_t cost[kFilters] = {};
  for (size_t i = 0; i < stride; ++i) {
    const int x = row[i], b = up[i];
    const int a = i >= kChannels ? row[i - kChannels] : 0;
    const int c = i >= kChannels ? up[i - kChannels] : 0;
    const uint8_t v[kFilters] = {static_cast<uint8_t>(x), static_cast<uint8_t>(x - a),
                                 static_cast<uint8_t>(x - b), static_cast<uint8_t>(x - (a + b) / 2),
                                 static_cast<uint8_t>(x - Paeth(a, b, c))};
    for (int f = 0; f < kFilters; ++f) {
      out[f][i] = v[f];
      cost[f] += static_cast<uint32_t>(std::abs(static_cast<int8_t>(v[f])));
    }
  }
  int best = kNone;
  for (int f = 1; f < kFilters; ++f)
    if (cost[f] < cost[best]) best = f;
  Deflate(out[best] - 1, 1 + stride, false);
}

bool PngWriter::Deflate(const uint8_t* bytes, size_t size, bool last) {
  z_stream& z = stream_->z;
  z.next_in = const_cast<Bytef*>(bytes);
  z.avail_in = static_cast<uInt>(size);
  for (;;) {
    const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_ERROR) return Fail("cannot compress the pixels");
    const size_t made = kChunkData - z.avail_out;
    const bool done = last ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0;
    if (z.avail_out == 0 || (done && last && made > 0)) {
      SealChunk(chunk_.data(), "IDAT", made);
      if (!write_(std::string_view(reinterpret_cast<const char*>(chunk_.data()),
                                   kChunkHead + made + kChunkTail))) {
        failed_ = true;
        return false;
      }
      z.next_out = chunk_.data() + kChunkHead;
      z.avail_out = kChunkData;
    }
    if (done) return true;
  }
}

bool PngWriter::Finish() {
  if (failed_) return false;
  if (!PUX_ASSERT(!finished_ && rowsAdded_ == height_, "PngWriter::Finish before the last row, or twice"))
    return Fail("the picture's rows are not all there");
  finished_ = true;
  if (!Deflate(nullptr, 0, true)) return false;
  std::array<uint8_t, kChunkHead + kChunkTail> end{};
  SealChunk(end.data(), "IEND", 0);
  if (!write_(std::string_view(reinterpret_cast<const char*>(end.data()), end.size()))) {
    failed_ = true;
    return false;
  }
  return true;
}

}  // namespace host
