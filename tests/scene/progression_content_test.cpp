// content/progression.json: the committed file loads, and a bad one names its file and field.
#include "scene/progression_content.h"

#include <gtest/gtest.h>

#include <set>

#include "scene/content.h"

namespace {

// Builds a JSON list of count pieces: the given one, then fillers numbered from 1. With the
// default 12 these are 1COOKIES to 11COOKIES, so no icon repeats unless first is one of them.
// Twelve is also the smallest wheel accepted, which keeps the size from being the fault in the
// other cases.
std::string Pieces(const std::string& first, int count = 12) {
  std::string list = "[" + first;
  for (int i = 1; i < count; ++i) list += ",{\"icon\":\"" + std::to_string(i) + "COOKIES\",\"chance\":5}";
  return list + "]";
}
// Wraps the pieces in a whole file. The cosmetics lists may be empty here, as the good file at the
// end of the last test shows.
std::string File(const std::string& pieces, const std::string& head = "[]") {
  return "{\"wheel\":{\"pieces\":" + pieces + "},\"cosmetics\":{\"head\":" + head + ",\"hand\":[]}}";
}

TEST(ProgressionContentTest, TheCommittedFileHasAFullWheelAndCosmeticsForBothPlaces) {
  scene::ProgressionContent c;
  std::string error;
  ASSERT_TRUE(scene::LoadProgressionContent(scene::ContentDir(), c, error)) << error;
  EXPECT_GE(c.wheelPieces.size(), 12u);
  EXPECT_FALSE(c.cosmetics[0].empty());
  EXPECT_FALSE(c.cosmetics[1].empty());
  // Shared by both places, so a picture used for the head and again for the hand fails too; insert
  // reports false for a repeat.
  std::set<std::string> pictures;
  for (const auto& place : c.cosmetics)
    for (const auto& item : place) EXPECT_TRUE(pictures.insert(item.picture).second) << item.picture;
}

TEST(ProgressionContentTest, ABadFileNamesTheField) {
  struct Case {
    const char* name;
    std::string text;
    const char* field;
  };
  const std::string good = "{\"icon\":\"25DIAMONDS\",\"chance\":5}";
  // Each text but the last departs from a good file in one spot, so the error can be tied to that
  // spot. In the repeated icon case the first piece equals the first filler, and the second of the
  // two, index 1, is the one named.
  const Case cases[] = {
      {"too few pieces", File(Pieces(good, 11)), "wheel.pieces: expected from 12 to 64 entries, found 11"},
      {"no currency word", File(Pieces("{\"icon\":\"25GOLD\",\"chance\":5}")), "wheel.pieces[0].icon"},
      {"no quantity", File(Pieces("{\"icon\":\"DIAMONDS\",\"chance\":5}")), "wheel.pieces[0].icon"},
      {"repeated icon", File(Pieces("{\"icon\":\"1COOKIES\",\"chance\":5}")),
       "wheel.pieces[1].icon: \"1COOKIES\" is used twice"},
      {"zero chance", File(Pieces("{\"icon\":\"25DIAMONDS\",\"chance\":0}")), "wheel.pieces[0].chance"},
      {"price not whole",
       File(Pieces(good), "[{\"name\":\"a\",\"picture\":\"p\",\"price\":\"1.5\",\"currency\":\"coins\"}]"),
       "cosmetics.head[0].price"},
      {"unknown currency",
       File(Pieces(good), "[{\"name\":\"a\",\"picture\":\"p\",\"price\":\"5\",\"currency\":\"tickets\"}]"),
       "cosmetics.head[0].currency"},
      {"not JSON", "{", "content/progression.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    scene::ProgressionContent out;
    std::string error;
    EXPECT_FALSE(scene::ParseProgressionContent(c.text, out, error)) << c.name;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.name << ": " << error;
  }
  // The same helpers with nothing spoiled must parse, or the refusals above would prove little.
  // "25DIAMONDS" is split into the quantity "25", kept as text, and the currency Diamond.
  scene::ProgressionContent out;
  std::string error;
  EXPECT_TRUE(scene::ParseProgressionContent(File(Pieces(good)), out, error)) << error;
  EXPECT_EQ(out.wheelPieces[0].currency, coinType::Diamond);
  EXPECT_EQ(out.wheelPieces[0].quantity, "25");
}

}  // namespace
