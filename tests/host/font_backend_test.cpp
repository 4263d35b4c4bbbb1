// The font backend draws text exactly as SDL_ttf's blended rendering did: the same size, the same
// line metrics and the same pixels, for both of the game's faces over the sizes the interface uses.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/render.h"
#include "host/render_backend.h"

namespace {

// Spanish with its accents and marks, numbers as the counters write them, pairs that kern, a lone
// space, letters that reach below the line and left of the pen.
constexpr const char* kTexts[] = {
    "Año",         "¡Hola, señor!",    "¿Qué?",    "12.345K", "+5", "0:05",
    "AV Wa To Ty", "fi ffl",           "Comprar",  " ",       "j",  "ÁÉÍÓÚ ñ ü",
    "1,234,567",   "x² €3 …",          "«Tienda»", "100%",    "-3", "LVL 12",
    "\"Pux\"",     "Mejora tu granja",
};
constexpr int kSizes[] = {7, 10, 13, 16, 19, 24, 31, 40, 57};

struct Reference {
  Reference() { TTF_Init(); }
  ~Reference() { TTF_Quit(); }
};

std::vector<uint8_t> ReferencePixels(TTF_Font* font, const char* text, int& w, int& h) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255});
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  w = rgba->w;
  h = rgba->h;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * w * 4,
                static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(w) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

class FontBackend : public testing::TestWithParam<const char*> {};

TEST_P(FontBackend, DrawsAndMeasuresAsTheReferenceDoes) {
  Reference reference;
  const std::string path = host::AssetPath(GetParam());
  for (int size : kSizes) {
    TTF_Font* ref = TTF_OpenFont(path.c_str(), size);
    ASSERT_NE(ref, nullptr) << TTF_GetError();
    std::string error;
    std::unique_ptr<host::backend::FontFace> face = host::backend::OpenFont(path, size, error);
    ASSERT_NE(face, nullptr) << error;
    EXPECT_EQ(face->ascent(), TTF_FontAscent(ref)) << size;
    EXPECT_EQ(face->lineHeight(), TTF_FontHeight(ref)) << size;
    EXPECT_EQ(face->lineSkip(), TTF_FontLineSkip(ref)) << size;
    std::vector<uint8_t> pixels;
    for (const char* text : kTexts) {
      SCOPED_TRACE(std::to_string(size) + " px \"" + text + "\"");
      int rw = 0, rh = 0, w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(ref, text, &rw, &rh), 0);
      ASSERT_TRUE(face->Measure(text, w, h));
      EXPECT_EQ(w, rw);
      EXPECT_EQ(h, rh);
      const std::vector<uint8_t> expected = ReferencePixels(ref, text, rw, rh);
      ASSERT_TRUE(face->Render(text, w, h, pixels, error)) << error;
      ASSERT_EQ(w, rw);
      ASSERT_EQ(h, rh);
      EXPECT_TRUE(pixels == expected);
    }
    TTF_CloseFont(ref);
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, FontBackend,
                         testing::Values("fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"));

TEST(FontBackend, ATextOfNoWidthIsRefusedWithAReason) {
  std::string error;
  auto face = host::backend::OpenFont(host::AssetPath("fonts/DejaVuSans.ttf"), 20, error);
  ASSERT_NE(face, nullptr) << error;
  std::vector<uint8_t> pixels;
  int w = -1, h = -1;
  EXPECT_FALSE(face->Render("\u200b", w, h, pixels, error));  // a zero-width space
  EXPECT_NE(error, "");
  EXPECT_EQ(host::backend::OpenFont(host::AssetPath("sprites/ground_grass.png"), 20, error), nullptr);
  EXPECT_NE(error, "");
}

// Sizes of one file share its bytes: a face must keep drawing after the others from the file are gone.
TEST(FontBackend, AFaceDrawsOnAfterTheOtherSizesOfItsFileAreClosed) {
  const std::string path = host::AssetPath("fonts/DejaVuSans-Bold.ttf");
  std::string error;
  auto first = host::backend::OpenFont(path, 20, error);
  auto second = host::backend::OpenFont(path, 32, error);
  ASSERT_NE(first, nullptr) << error;
  ASSERT_NE(second, nullptr) << error;
  first.reset();
  std::vector<uint8_t> kept, fresh;
  int w = 0, h = 0, fw = 0, fh = 0;
  ASSERT_TRUE(second->Render("Conejita 750", w, h, kept, error)) << error;
  second.reset();
  auto again = host::backend::OpenFont(path, 32, error);
  ASSERT_NE(again, nullptr) << error;
  ASSERT_TRUE(again->Render("Conejita 750", fw, fh, fresh, error)) << error;
  EXPECT_EQ(w, fw);
  EXPECT_EQ(h, fh);
  EXPECT_TRUE(kept == fresh);
  EXPECT_EQ(host::backend::OpenFont(path + ".missing", 20, error), nullptr);
  EXPECT_EQ(error, "cannot read the font file");
}

}  // namespace
