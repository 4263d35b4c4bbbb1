// The check of a video file from its MP4 boxes (see CheckVideoFile in video.h). Only what a whole,
// plain MP4 needs is read: the movie box, its first video track's picture size and its sample
// table, which says where every sample lies. Sizes and counts come from outside, so every one is
// checked against the bytes that hold it before it is used.
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "host/log.h"
#include "host/video.h"

namespace host {
namespace {

constexpr int kMaxSide = 8192;                          // as the player accepts
constexpr uint64_t kMaxMovieBox = 16u * 1024u * 1024u;  // a trailer's index is a few kilobytes

// Reads n bytes at an offset of the file or of memory; false past the end.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* out, size_t n)>;

bool Fail(std::string& why, const char* reason) {
  why = reason;
  return false;
}

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint64_t Be64(const uint8_t* p) {
  return (uint64_t{Be32(p)} << 32) | Be32(p + 4);
}

// One box inside a span of bytes: its type and its contents (after the header).
struct Box {
  uint32_t type = 0;
  std::span<const uint8_t> body;
};

constexpr uint32_t Type(const char (&name)[5]) {
  return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) |
         (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3]));
}

// The boxes of a container, in order; false when one runs past the container's end.
bool Children(std::span<const uint8_t> bytes, std::vector<Box>& out) {
  out.clear();
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) return false;
    uint64_t size = Be32(&bytes[at]);
    const uint32_t type = Be32(&bytes[at + 4]);
    size_t header = 8;
    if (size == 1) {
      if (bytes.size() - at < 16) return false;
      size = Be64(&bytes[at + 8]);
      header = 16;
    } else if (size == 0) {
      size = bytes.size() - at;
    }
    if (size < header || size > bytes.size() - at) return false;
    out.push_back({type, bytes.subspan(at + header, static_cast<size_t>(size) - header)});
    at += static_cast<size_t>(size);
  }
  return true;
}

// The first child of a type, or an empty box when there is none (or the container is broken).
Box Child(std::span<const uint8_t> bytes, uint32_t type) {
  std::vector<Box> boxes;
  if (!Children(bytes, boxes)) return {};
  for (const Box& b : boxes)
    if (b.type == type) return b;
  return {};
}

// A video track's sample table: where every sample lies in the file.
struct SampleTable {
  std::span<const uint8_t> sizes, chunks, offsets;
  bool wideOffsets = false;
};

// The end of the furthest sample the table names; false with the reason when it does not add up.
bool LastSampleEnd(const SampleTable& t, uint64_t& end, std::string& why) {
  // stsz: version and flags, a size for every sample (or 0), the count, then the sizes.
  if (t.sizes.size() < 12) return Fail(why, "no sample sizes");
  const uint32_t fixedSize = Be32(&t.sizes[4]), samples = Be32(&t.sizes[8]);
  if (samples == 0) return Fail(why, "no pictures in the video track");
  if (fixedSize == 0 && (t.sizes.size() - 12) / 4 < samples)
    return Fail(why, "the sample sizes are cut short");
  // stsc: runs of chunks with the same number of samples, from a first chunk (counted from 1).
  if (t.chunks.size() < 8) return Fail(why, "no sample-to-chunk table");
  const uint32_t runs = Be32(&t.chunks[4]);
  if (runs == 0 || (t.chunks.size() - 8) / 12 < runs)
    return Fail(why, "the sample-to-chunk table is cut short");
  // stco / co64: where each chunk starts.
  const size_t offsetSize = t.wideOffsets ? 8 : 4;
  if (t.offsets.size() < 8) return Fail(why, "no chunk offsets");
  const uint32_t chunkCount = Be32(&t.offsets[4]);
  if ((t.offsets.size() - 8) / offsetSize < chunkCount) return Fail(why, "the chunk offsets are cut short");

  end = 0;
  uint64_t sample = 0;
  for (uint32_t run = 0; run < runs && sample < samples; ++run) {
    const uint8_t* r = &t.chunks[8 + size_t{run} * 12];
    const uint32_t first = Be32(r), perChunk = Be32(r + 4);
    const uint32_t next = run + 1 < runs ? Be32(r + 12) : chunkCount + 1;
    if (first == 0 || next <= first || next > chunkCount + 1 || perChunk == 0)
      return Fail(why, "the sample-to-chunk table does not add up");
    for (uint32_t chunk = first; chunk < next && sample < samples; ++chunk) {
      const uint8_t* o = &t.offsets[8 + size_t{chunk - 1} * offsetSize];
      const uint64_t offset = t.wideOffsets ? Be64(o) : Be32(o);
      const uint64_t inChunk = std::min<uint64_t>(perChunk, samples - sample);
      uint64_t bytes = 0;
      if (fixedSize != 0) {
        bytes = inChunk * fixedSize;
      } else {
        for (uint64_t i = 0; i < inChunk; ++i)
          bytes += Be32(&t.sizes[12 + static_cast<size_t>(sample + i) * 4]);
      }
      if (offset > UINT64_MAX - bytes) return Fail(why, "a chunk lies past any file");
      end = std::max(end, offset + bytes);
      sample += inChunk;
    }
  }
  if (sample < samples) return Fail(why, "the chunks hold fewer pictures than the track");
  return true;
}

// The movie box's first video track: its picture size and sample table.
bool CheckMovie(std::span<const uint8_t> moov, uint64_t fileSize, std::string& why) {
  std::vector<Box> tracks;
  if (!Children(moov, tracks)) return Fail(why, "a broken movie box");
  for (const Box& box : tracks) {
    if (box.type == Type("mvex")) return Fail(why, "a fragmented MP4");
    if (box.type != Type("trak")) continue;
    const Box mdia = Child(box.body, Type("mdia"));
    const Box hdlr = Child(mdia.body, Type("hdlr"));
    // hdlr: version and flags, a predefined word, then the handler: "vide" for a video track.
    if (hdlr.body.size() < 12 || Be32(&hdlr.body[8]) != Type("vide")) continue;
    const Box stbl = Child(Child(mdia.body, Type("minf")).body, Type("stbl"));
    // stsd: version and flags, the entry count, then the first entry (a box): its picture size
    // follows 24 bytes of reserved and predefined fields.
    const Box stsd = Child(stbl.body, Type("stsd"));
    if (stsd.body.size() < 8 + 8 + 28 || Be32(&stsd.body[4]) == 0) return Fail(why, "no picture format");
    const uint8_t* entry = &stsd.body[8 + 8];
    const int width = (entry[24] << 8) | entry[25], height = (entry[26] << 8) | entry[27];
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
      return Fail(why, "picture size out of range");
    SampleTable table{Child(stbl.body, Type("stsz")).body, Child(stbl.body, Type("stsc")).body,
                      Child(stbl.body, Type("stco")).body};
    if (table.offsets.empty()) {
      table.offsets = Child(stbl.body, Type("co64")).body;
      table.wideOffsets = true;
    }
    uint64_t end = 0;
    if (!LastSampleEnd(table, end, why)) return false;
    if (end > fileSize) return Fail(why, "the file is cut short");
    return true;
  }
  return Fail(why, "no video track");
}

bool Check(const ReadAt& read, uint64_t size, std::string& why) {
  if (size == 0) return Fail(why, "the file is empty");
  uint8_t header[16];
  bool first = true;
  for (uint64_t at = 0; at < size;) {
    if (size - at < 8 || !read(at, header, 8)) return Fail(why, "the file is cut short");
    uint64_t boxSize = Be32(header);
    const uint32_t type = Be32(header + 4);
    uint64_t headerSize = 8;
    if (boxSize == 1) {
      if (size - at < 16 || !read(at + 8, header + 8, 8)) return Fail(why, "the file is cut short");
      boxSize = Be64(header + 8);
      headerSize = 16;
    } else if (boxSize == 0) {
      boxSize = size - at;
    }
    // Every MP4 opens with its file type; anything else (a picture, a page, text) is not one.
    if (first && type != Type("ftyp")) return Fail(why, "not an MP4 file");
    first = false;
    if (boxSize < headerSize) return Fail(why, "a broken box");
    if (boxSize > size - at) return Fail(why, "the file is cut short");
    if (type == Type("moov")) {
      const uint64_t bodySize = boxSize - headerSize;
      if (bodySize > kMaxMovieBox) return Fail(why, "the movie box is too large");
      std::vector<uint8_t> moov(static_cast<size_t>(bodySize));
      if (!read(at + headerSize, moov.data(), moov.size())) return Fail(why, "the file is cut short");
      return CheckMovie(moov, size, why);
    }
    at += boxSize;
  }
  return Fail(why, "no movie box");
}

bool Report(const std::string& name, bool ok, const std::string& why) {
  if (!ok) Log::Error("Video '" + name + "' cannot be played: " + why);
  return ok;
}

}  // namespace

bool CheckVideoFile(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Report(path, Fail(why, "cannot open the file"), why);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return Report(path, Fail(why, "cannot read the file"), why);
  const ReadAt read = [&in](uint64_t offset, uint8_t* out, size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
  };
  return Report(path, Check(read, static_cast<uint64_t>(size), why), why);
}

bool CheckVideoBytes(std::span<const uint8_t> bytes, std::string& why) {
  const ReadAt read = [bytes](uint64_t offset, uint8_t* out, size_t n) {
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    if (n > 0) std::memcpy(out, bytes.data() + offset, n);
    return true;
  };
  return Check(read, bytes.size(), why);
}

}  // namespace host
