// [MAIN] the list of pictures, the folder's README and the contact sheets for reviewing them.
//
// Draws every sprite of the game and writes them as PNGs into assets/sprites/ (plus README.md with
// the list). Deterministic: the same binary writes the same bytes on every run, so the committed
// pictures can be regenerated at any time; an artist may replace any file by hand instead.
//
//   gen_sprites [output-dir] [--review dir]   (default: <source>/assets/sprites)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "sprites.h"

#ifndef PUX_SOURCE_DIR
#define PUX_SOURCE_DIR "."
#endif

namespace sprites {

void AddFlat(Assets& out, std::string file, int w, int h, std::string use,
             std::function<void(const Canvas&)> draw) {
  out.push_back({std::move(file), w, h, std::move(use), [w, h, draw] {
                   Img im(w, h);
                   draw(Canvas{im, {{0, 0}, 1}, 3.4f});
                   return im;
                 }});
}

namespace {

// In the order of the README's table: creatures first, then props, the interface, the cosmetics.
Assets Registry() {
  Assets a;
  AddCreatures(a);
  AddProps(a);
  AddInterface(a);
  AddCosmetics(a);
  return a;
}

// The creatures side by side on a soft backdrop, for reviewing them together.
Img ContactSheet(const std::vector<const Img*>& tiles, int cols) {
  int rows = static_cast<int>((tiles.size() + cols - 1) / cols);
  Img sheet(cols * 256, rows * 256);
  for (int y = 0; y < sheet.h; ++y)
    for (int x = 0; x < sheet.w; ++x) {
      bool odd = ((x / 256) + (y / 256)) % 2;
      Col c = MixC(Rgb(odd ? 0xcfe9c4 : 0xdcefd2), Rgb(odd ? 0x9fd08f : 0xb2dba3), (y % 256) / 255.0f);
      sheet.At(x, y) = c;
    }
  for (size_t i = 0; i < tiles.size(); ++i) {
    int ox = static_cast<int>(i % cols) * 256, oy = static_cast<int>(i / cols) * 256;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const Col& s = tiles[i]->At(x, y);
        Col& d = sheet.At(ox + x, oy + y);
        d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), 1};
      }
  }
  return sheet;
}

// Any pictures, each scaled down to fit a 256 cell, for reviewing the props and icons together.
Img FitSheet(const std::vector<const Img*>& tiles, int cols) {
  std::vector<Img> fitted;
  for (const Img* t : tiles) {
    Img cell(256, 256);
    int m = std::max(t->w, t->h);
    int scale = m > 240 ? (m + 239) / 240 : 1;
    int ow = t->w / scale, oh = t->h / scale;
    int ox = (256 - ow) / 2, oy = (256 - oh) / 2;
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x) {
        Col acc{0, 0, 0, 0};
        for (int j = 0; j < scale; ++j)
          for (int i = 0; i < scale; ++i) {
            const Col& c = t->At(x * scale + i, y * scale + j);
            acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b, acc.a + c.a};
          }
        float k = 1.0f / (scale * scale);
        cell.At(ox + x, oy + y) = {acc.r * k, acc.g * k, acc.b * k, acc.a * k};
      }
    fitted.push_back(std::move(cell));
  }
  std::vector<const Img*> ptrs;
  for (const Img& f : fitted) ptrs.push_back(&f);
  return ContactSheet(ptrs, cols);
}

bool WriteReadme(const std::vector<Asset>& assets, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fputs(
      "# Sprites\n\n"
      "Drawn by `tools/sprites/` (run `build/debug/gen_sprites`; it rewrites this folder and this\n"
      "file, byte for byte the same on every run). Any file can be replaced by hand-made art of the same\n"
      "size and name; keep the transparent background.\n\n"
      "Conventions:\n"
      "- Light comes from the top-left; outlines are a dark shade of each part's own colour.\n"
      "- Creatures: 256 x 256 canvases, transparent, feet near the bottom centre (about y = 236); the\n"
      "  drawn creature grows with the stage, so later stages look bigger at the same sprite size.\n"
      "  Ethereal stages are centred and carry their own glow. Bodies use saturated colours and the eye\n"
      "  highlights are white, so the renderer's hue shift (`_PuxColor`) and gold skin (`_GoldSkin`)\n"
      "  recolour them well.\n"
      "- Particles and effects that the particle system tints are white.\n"
      "- 9-slice pictures name their border in the table: the corners of that size stay unscaled.\n"
      "- `docs/_contact_sheet.png` (all creatures) and `docs/_contact_sheet_props.png` (everything\n"
      "  else) are only for reviewing and are not shipped with the game. `gen_sprites --review DIR` also "
      "writes\n"
      "  DIR/variants.png: every creature hue-shifted and in a gold look, to check new palettes.\n\n"
      "| File | Size | Use |\n|---|---|---|\n",
      f);
  for (const Asset& a : assets)
    std::fprintf(f, "| %s | %dx%d | %s |\n", a.file.c_str(), a.w, a.h, a.use.c_str());
  return std::fclose(f) == 0;
}

// For reviewing only: how a picture might look after a hue shift or a gold recolour.
Img Recoloured(const Img& src, float hueShift, bool gold) {
  Img out = src;
  for (Col& c : out.px) {
    if (c.a <= 0) continue;
    Col s{c.r / c.a, c.g / c.a, c.b / c.a, 1};
    Col r;
    if (gold) {
      float l = 0.3f * s.r + 0.59f * s.g + 0.11f * s.b;
      r = l < 0.55f ? MixC(Rgb(0x3a2200), Rgb(0xe0a526), l / 0.55f)
                    : MixC(Rgb(0xe0a526), Rgb(0xfff6d0), (l - 0.55f) / 0.45f);
    } else {
      float h, sat, v;
      ToHsv(s, h, sat, v);
      r = Hsv(h + hueShift * 360, sat, v);
    }
    c = {r.r * c.a, r.g * c.a, r.b * c.a, c.a};
  }
  return out;
}

// gen_sprites [output-dir] [--sheets dir] [--review dir]: the contact sheets go to docs/ (another
// output folder writes none unless --sheets says where); the review folder gets hue-shifted and gold
// sheets.
int Run(int argc, char** argv) {
  std::string out = std::string(PUX_SOURCE_DIR) + "/assets/sprites", review, sheets = PUX_SOURCE_DIR "/docs";
  bool sheetsGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--review" && i + 1 < argc) {
      review = argv[++i];
    } else if (arg == "--sheets" && i + 1 < argc) {
      sheets = argv[++i];
      sheetsGiven = true;
    } else {
      out = arg;
      if (!sheetsGiven) sheets.clear();
    }
  }
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "gen_sprites: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  int failures = 0;
  std::vector<Img> creatures, others;
  const std::vector<Asset> assets = Registry();
  for (const Asset& a : assets) {
    Img im = a.make();
    bool creature = a.file.rfind("pux_", 0) == 0 || a.file.rfind("ethereal_", 0) == 0;
    (creature ? creatures : others).push_back(im);
    if (im.w != a.w || im.h != a.h) {
      std::fprintf(stderr, "gen_sprites: %s drew %dx%d, expected %dx%d\n", a.file.c_str(), im.w, im.h, a.w,
                   a.h);
      ++failures;
      continue;
    }
    std::string path = out + "/" + a.file;
    if (!SavePng(im, path)) {
      std::fprintf(stderr, "gen_sprites: cannot write %s: %s\n", path.c_str(), IMG_GetError());
      ++failures;
    }
  }
  std::vector<const Img*> tiles;
  for (const Img& c : creatures) tiles.push_back(&c);
  if (!sheets.empty() && !tiles.empty() && !SavePng(ContactSheet(tiles, 6), sheets + "/_contact_sheet.png"))
    ++failures;
  if (!review.empty()) {
    std::vector<Img> variants;
    for (const Img& c : creatures) variants.push_back(Recoloured(c, 0.33f, false));
    for (const Img& c : creatures) variants.push_back(Recoloured(c, 0, true));
    std::vector<const Img*> vt;
    for (const Img& v : variants) vt.push_back(&v);
    if (!SavePng(ContactSheet(vt, 7), review + "/variants.png")) ++failures;
  }
  std::vector<const Img*> rest;
  for (const Img& o : others) rest.push_back(&o);
  if (!sheets.empty() && !rest.empty() && !SavePng(FitSheet(rest, 8), sheets + "/_contact_sheet_props.png"))
    ++failures;
  if (!WriteReadme(assets, out + "/README.md")) {
    std::fprintf(stderr, "gen_sprites: cannot write %s/README.md\n", out.c_str());
    ++failures;
  }
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace sprites

int main(int argc, char** argv) {
  return sprites::Run(argc, argv);
}
