// Text through FreeType (outlines to coverage) and HarfBuzz (which glyph goes where), see
// host/render_backend.h. A line is laid out and composed the way SDL_ttf's blended rendering does it
// (normal hinting, HarfBuzz's positions, each glyph's coverage ORed into the line's alpha over
// white), so text looks exactly as it did through that library; the test beside this backend
// compares the two pixel for pixel. What differs is the keeping: every glyph is rendered once per
// face and kept, and a line is composed into the caller's buffer, so measuring and rendering a text
// allocate nothing once its glyphs are known (a coin counter changes every few frames).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/render_backend.h"

namespace host::backend {
namespace {

// 26.6 fixed point to whole pixels.
int Floor26(long v) {
  return static_cast<int>((v & -64) / 64);
}
int Ceil26(long v) {
  return Floor26(v + 63);
}

// One FreeType library for every face, made with the first and ended with the last.
struct Library {
  FT_Library handle = nullptr;
  int faces = 0;
};
Library& SharedLibrary() {
  static Library library;
  return library;
}

// A font file's bytes, read once for every size opened from it: FreeType maps a file per face, and
// each mapping's pages count again (the bold face at eight sizes held 1.4 MB more than one copy).
using FontFile = std::vector<FT_Byte>;
std::shared_ptr<const FontFile> ReadFontFile(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const FontFile>> open;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto file = open[path].lock()) return file;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto file =
      std::make_shared<const FontFile>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (file->empty()) return nullptr;
  open[path] = file;
  return file;
}

// Glyphs that numbers are made of: the first number a face shows loads them all, so a counter
// that reaches a digit for the first time minutes later does not allocate then.
constexpr char kNumberGlyphs[] = "0123456789.,:+-%";

class FreeTypeFace final : public FontFace {
 public:
  static std::unique_ptr<FontFace> Open(const std::string& path, int pixelSize, std::string& error) {
    Library& lib = SharedLibrary();
    if (!lib.handle && FT_Init_FreeType(&lib.handle) != 0) {
      lib.handle = nullptr;
      error = "cannot start the font library";
      return nullptr;
    }
    ++lib.faces;
    std::unique_ptr<FreeTypeFace> face(new FreeTypeFace());
    face->file_ = ReadFontFile(path);
    if (!face->file_) {
      error = "cannot read the font file";
      return nullptr;
    }
    if (FT_New_Memory_Face(lib.handle, face->file_->data(), static_cast<FT_Long>(face->file_->size()), 0,
                           &face->face_) != 0) {
      face->face_ = nullptr;
      error = "not a font file FreeType can read";
      return nullptr;
    }
    if (!FT_IS_SCALABLE(face->face_)) {
      error = "not a scalable font";
      return nullptr;
    }
    face->PickCharmap();
    if (FT_Set_Char_Size(face->face_, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
      error = "cannot set the size " + std::to_string(pixelSize);
      return nullptr;
    }
    const FT_Fixed scale = face->face_->size->metrics.y_scale;
    face->ascent_ = Ceil26(FT_MulFix(face->face_->ascender, scale));
    face->height_ = Ceil26(FT_MulFix(face->face_->ascender - face->face_->descender, scale));
    face->lineSkip_ = Ceil26(FT_MulFix(face->face_->height, scale));
    face->shaper_ = hb_ft_font_create(face->face_, nullptr);
    // Advances as hinted as the glyphs drawn with them.
    hb_ft_font_set_load_flags(face->shaper_, kLoadFlags);
    face->line_ = hb_buffer_create();
    if (!hb_buffer_allocation_successful(face->line_)) {
      error = "out of memory for the shaping buffer";
      return nullptr;
    }
    face->glyphs_.reserve(256);
    return face;
  }

  ~FreeTypeFace() override {
    hb_buffer_destroy(line_);
    hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
    Library& lib = SharedLibrary();
    if (--lib.faces == 0) {
      FT_Done_FreeType(lib.handle);
      lib.handle = nullptr;
    }
  }

  int lineSkip() const override { return lineSkip_; }
  int lineHeight() const override { return height_; }
  int ascent() const override { return ascent_; }

  bool Measure(std::string_view utf8, int& width, int& height) override {
    Line line;
    if (!Lay(utf8, line)) return false;
    width = line.width;
    height = line.height;
    return true;
  }

  bool Render(std::string_view utf8, int& width, int& height, std::vector<uint8_t>& rgba,
              std::string& error) override {
    Line line;
    if (!Lay(utf8, line)) {
      error = "a glyph cannot be loaded";
      return false;
    }
    if (line.width == 0) {
      error = "the text has no width";
      return false;
    }
    width = line.width;
    height = line.height;
    // White everywhere, no coverage yet.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    static constexpr uint8_t kClearWhite[4] = {255, 255, 255, 0};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(rgba.data() + i, kClearWhite, 4);
    for (const Placed& p : placed_) {
      const Glyph& g = *p.glyph;
      const int gx = line.xStart + Floor26(p.x) + g.left;
      const int gy = line.yStart + Floor26(p.y) - g.top;
      const int c0 = std::max(0, -gx), c1 = std::min(g.width, width - gx);
      const int r0 = std::max(0, -gy), r1 = std::min(g.rows, height - gy);
      for (int r = r0; r < r1; ++r) {
        const uint8_t* src = coverage_.data() + g.offset + static_cast<size_t>(r) * g.width;
        uint8_t* dst = rgba.data() + (static_cast<size_t>(gy + r) * width + gx) * 4 + 3;
        // Overlapping glyphs keep the stronger bits of both, as the reference composes them.
        for (int c = c0; c < c1; ++c) dst[static_cast<size_t>(c) * 4] |= src[c];
      }
    }
    return true;
  }

 private:
  static constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

  struct Glyph {
    // The box counted in a line's size, as loading presets it, before rendering.
    int boxLeft = 0, boxTop = 0, boxWidth = 0, boxRows = 0;
    // The rendered coverage: where it starts from the pen, its size, where it is kept.
    int left = 0, top = 0, width = 0, rows = 0;
    size_t offset = 0;
  };
  struct Placed {
    const Glyph* glyph;
    long x, y;  // pen position, 26.6, from the line's top-left before the start offsets
  };
  struct Line {
    int width = 0, height = 0, xStart = 0, yStart = 0;
  };

  FreeTypeFace() = default;

  // The charmap the reference picks: full Unicode first, then the basic plane or a symbol map.
  void PickCharmap() {
    FT_CharMap found = nullptr;
    for (int i = 0; i < face_->num_charmaps && !found; ++i) {
      FT_CharMap c = face_->charmaps[i];
      if (c->platform_id == 3 && c->encoding_id == 10) found = c;
    }
    for (int i = 0; i < face_->num_charmaps && !found; ++i) {
      FT_CharMap c = face_->charmaps[i];
      if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
          (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
        found = c;
    }
    if (found) FT_Set_Charmap(face_, found);
  }

  const Glyph* GlyphAt(unsigned index) {
    if (auto it = glyphs_.find(index); it != glyphs_.end()) return &it->second;
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return nullptr;
    FT_GlyphSlot slot = face_->glyph;
    Glyph g;
    g.boxLeft = slot->bitmap_left;
    g.boxTop = slot->bitmap_top;
    g.boxWidth = static_cast<int>(slot->bitmap.width);
    g.boxRows = static_cast<int>(slot->bitmap.rows);
    if (g.boxLeft == 0 && g.boxTop == 0 && g.boxWidth == 0 && g.boxRows == 0) {
      // Nothing preset (older FreeType, or an empty glyph): the box from the outline's metrics.
      const FT_Glyph_Metrics& m = slot->metrics;
      const int minX = Floor26(m.horiBearingX), maxX = Ceil26(m.horiBearingX + m.width);
      const int maxY = Floor26(m.horiBearingY), minY = maxY - Ceil26(m.height);
      g.boxLeft = minX;
      g.boxTop = maxY;
      g.boxWidth = maxX - minX;
      g.boxRows = maxY - minY;
    }
    // Colour glyphs are loaded in colour, as the reference asks for them.
    if (FT_HAS_COLOR(face_) && FT_Load_Glyph(face_, index, kLoadFlags | FT_LOAD_COLOR) != 0) return nullptr;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
      return nullptr;
    const FT_Bitmap& b = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.rows = g.width == 0 ? 0 : static_cast<int>(b.rows);
    g.offset = coverage_.size();
    coverage_.resize(coverage_.size() + static_cast<size_t>(g.width) * g.rows);
    for (int r = 0; r < g.rows; ++r) {
      const uint8_t* src = b.buffer + static_cast<ptrdiff_t>(r) * b.pitch;
      uint8_t* dst = coverage_.data() + g.offset + static_cast<size_t>(r) * g.width;
      for (int c = 0; c < g.width; ++c) {
        switch (b.pixel_mode) {
          case FT_PIXEL_MODE_MONO:
            dst[c] = (src[c / 8] & (0x80 >> (c % 8))) ? 255 : 0;
            break;
          case FT_PIXEL_MODE_BGRA:
            dst[c] = src[c * 4 + 3];
            break;
          default:
            dst[c] = src[c];
        }
      }
    }
    return &glyphs_.emplace(index, g).first->second;
  }

  void LoadNumberGlyphs() {
    numbersLoaded_ = true;
    for (const char* c = kNumberGlyphs; *c; ++c)
      if (FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(*c))) GlyphAt(index);
  }

  // Shapes the line and places its glyphs (into placed_); its size and where drawing starts.
  bool Lay(std::string_view utf8, Line& line) {
    if (!numbersLoaded_ && std::any_of(utf8.begin(), utf8.end(), [](char c) { return c >= '0' && c <= '9'; }))
      LoadNumberGlyphs();
    hb_buffer_clear_contents(line_);
    hb_buffer_set_direction(line_, HB_DIRECTION_LTR);
    hb_buffer_set_script(line_, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(line_, utf8.data(), static_cast<int>(utf8.size()), 0, -1);
    hb_shape(shaper_, line_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(line_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(line_, &count);
    placed_.clear();
    long x = 0, y = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = height_;
    for (unsigned i = 0; i < count; ++i) {
      const Glyph* g = GlyphAt(info[i].codepoint);
      if (!g) return false;
      const long px = x + pos[i].x_offset;
      const long py = y + static_cast<long>(ascent_) * 64 - pos[i].y_offset;
      x += pos[i].x_advance;
      y += pos[i].y_advance;
      placed_.push_back({g, px, py});
      const int left = Floor26(px) + g->boxLeft, top = Floor26(py) - g->boxTop;
      minX = std::min(minX, left);
      maxX = std::max(maxX, left + g->boxWidth);
      minY = std::min(minY, top);
      maxY = std::max(maxY, top + g->boxRows);
    }
    // A line of spaces still has the width of its advances.
    maxX = std::max(maxX, Floor26(x));
    line.xStart = minX < 0 ? -minX : 0;
    line.yStart = minY < 0 ? -minY : 0;
    line.width = maxX - minX;
    line.height = maxY - minY;
    return true;
  }

  std::shared_ptr<const FontFile> file_;  // the face reads it as long as it lives
  FT_Face face_ = nullptr;
  hb_font_t* shaper_ = nullptr;
  hb_buffer_t* line_ = nullptr;  // reused for every line: its arrays keep their room
  int ascent_ = 0, height_ = 0, lineSkip_ = 0;
  std::unordered_map<unsigned, Glyph> glyphs_;
  std::vector<uint8_t> coverage_;  // every glyph's coverage, one after the other
  std::vector<Placed> placed_;
  bool numbersLoaded_ = false;
};

}  // namespace

std::unique_ptr<FontFace> OpenFont(const std::string& path, int pixelSize, std::string& error) {
  return FreeTypeFace::Open(path, pixelSize, error);
}

}  // namespace host::backend
