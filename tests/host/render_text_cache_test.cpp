// The renderer's rendered texts: a text drawn in this frame or the one before keeps its texture;
// one off the screen longer gives it (the smallest that holds the picture, of any size) to the next
// new text, and what the screen then shows is the new text alone, also through a backend copy
// larger than the picture and after the output was resized.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/render.h"

using host::Color;
using host::Renderer;

namespace {

constexpr const char* kFont = "fonts/DejaVuSans.ttf";

// One frame drawing these texts in a column; the texture each one got.
std::vector<const host::Texture*> Frame(Renderer& r, std::vector<std::string> texts) {
  host::Font* font = r.LoadFont(kFont, 20);
  std::vector<const host::Texture*> got;
  r.BeginFrame(Color::Black());
  float y = 2.0f;
  for (const std::string& t : texts) {
    r.DrawText(*font, t, {3.0f, y}, Color::White());
    got.push_back(font->Render(t));
    y += 26.0f;
  }
  r.EndFrame();
  return got;
}

std::vector<uint8_t> Screen(Renderer& r) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(r.ReadPixels(px, w, h));
  return px;
}

TEST(RenderTextCache, ATextOffTheScreenForAFrameGivesItsTextureToTheNextNewOne) {
  auto r = host::CreateNullRenderer(200, 200);
  const host::Texture* first = Frame(*r, {"111", "555"})[0];
  const host::Texture* second = Frame(*r, {"222", "555"})[0];
  EXPECT_NE(second, first);  // "111" was on the last frame: it may come back
  const std::vector<const host::Texture*> third = Frame(*r, {"333", "555"});
  EXPECT_EQ(third[0], first);  // "111" has been gone a whole frame
  EXPECT_EQ(third[0]->name(), "text:333");
  auto fresh = host::CreateNullRenderer(200, 200);
  const host::Texture* alone = fresh->LoadFont(kFont, 20)->Render("333");
  EXPECT_EQ(third[0]->width(), alone->width());
  EXPECT_TRUE(third[0]->pixels() == alone->pixels());
  // The text shown on every frame kept its texture through all of it.
  const host::Texture* steady = third[1];
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Frame(*r, {std::to_string(1000 + i), "555"})[1], steady);
  EXPECT_EQ(steady->name(), "text:555");
  // The font holds the two on screen and the ones waiting to be taken, not one per value shown.
  EXPECT_LE(r->LoadFont(kFont, 20)->cachedCount(), 4);
  // A text whose texture was taken is rendered anew when it comes back.
  const host::Texture* back = Frame(*r, {"111"})[0];
  EXPECT_EQ(back->name(), "text:111");
  EXPECT_TRUE(back->pixels() == fresh->LoadFont(kFont, 20)->Render("111")->pixels());
}

// One frame drawing each text in its own size.
std::vector<const host::Texture*> SizedFrame(Renderer& r, std::vector<std::pair<int, std::string>> texts) {
  std::vector<const host::Texture*> got;
  r.BeginFrame(Color::Black());
  for (const auto& [size, text] : texts) {
    host::Font* font = r.LoadFont(kFont, size);
    r.DrawText(*font, text, {3.0f, 3.0f}, Color::White());
    got.push_back(font->Render(text));
  }
  r.EndFrame();
  return got;
}

// One pool for every size: a scale tween leaves textures of the sizes it passed through, which
// the next texts take, the least room that holds the picture first.
TEST(RenderTextCache, ANewTextTakesTheSmallestTextureThatHoldsItWhateverItsSize) {
  auto r = host::CreateNullRenderer(300, 200);
  const std::vector<const host::Texture*> old = SizedFrame(*r, {{40, "8888"}, {12, "1"}});
  SizedFrame(*r, {});
  SizedFrame(*r, {});
  const host::Texture* small = SizedFrame(*r, {{14, "2"}})[0];
  EXPECT_EQ(small, old[1]);
  EXPECT_EQ(small->name(), "text:2");
  EXPECT_EQ(r->LoadFont(kFont, 12)->cachedCount(), 0);
  EXPECT_EQ(r->LoadFont(kFont, 14)->cachedCount(), 1);
  // The small one is on screen now; a large text takes the large one rather than grow another.
  EXPECT_EQ(SizedFrame(*r, {{38, "7777"}})[0], old[0]);
}

// The software renderer's copy of a texture given to a smaller text is larger than the picture: the
// screen must show the new text as a renderer that never drew the old one does, upright or turned.
TEST(RenderTextCache, ATextInALargerTextureShowsNothingOfTheOldOne) {
  auto draw = [](Renderer& r, const char* text) {
    host::Font* font = r.LoadFont(kFont, 20);
    r.BeginFrame(Color::Black());
    r.DrawText(*font, text, {3.0f, 4.0f}, Color::White());
    const host::Texture* t = font->Render(text);
    const host::Vector2 turned[4] = {{60, 40}, {100, 60}, {90, 80}, {50, 60}};
    r.DrawQuad(t, turned, {0, 0, 1, 1}, Color{1, 1, 0, 1});
    r.EndFrame();
  };
  auto r = host::CreateSoftwareRenderer(120, 90);
  draw(*r, "WWWWWWWWW");
  r->BeginFrame();
  r->EndFrame();
  draw(*r, "i");
  auto fresh = host::CreateSoftwareRenderer(120, 90);
  draw(*fresh, "i");
  EXPECT_TRUE(Screen(*r) == Screen(*fresh));
}

TEST(RenderTextCache, TextsAfterAResizeShowAsOnAFreshRenderer) {
  auto r = host::CreateSoftwareRenderer(100, 60);
  Frame(*r, {"Año 1", "+5"});
  r->Resize(140, 80);
  Frame(*r, {"Año 1", "+5"});
  auto fresh = host::CreateSoftwareRenderer(140, 80);
  Frame(*fresh, {"Año 1", "+5"});
  EXPECT_TRUE(Screen(*r) == Screen(*fresh));
}

}  // namespace
