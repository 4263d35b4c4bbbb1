#pragma once
// The daily wheel's pool and the cosmetics, read from content/progression.json and checked at start.
#include <array>
#include <string>
#include <vector>

#include "core/coin_type.h"

namespace scene {

struct WheelPieceContent {
  std::string icon;  // encodes the prize: a number and "DIAMONDS", "COOKIES" or "SKIPPERS"
  float chance = 1.0f;
  coinType currency = coinType::Diamond;  // read from the icon name
  std::string quantity;                   // read from the icon name
};

struct CosmeticContent {
  std::string name;
  std::string picture;                 // under the assets folder
  std::string price;                   // a whole number as text
  coinType currency = coinType::Coin;  // coins or diamonds
};

struct ProgressionContent {
  std::vector<WheelPieceContent> wheelPieces;
  std::array<std::vector<CosmeticContent>, 2> cosmetics;  // index = CosmeticPlace
};

// On failure error names the file and the field, e.g.
// "content/progression.json: wheel.pieces[4].icon: "25DIAMONDS" is used twice".
bool ParseProgressionContent(const std::string& json, ProgressionContent& out, std::string& error);
bool LoadProgressionContent(const std::string& folder, ProgressionContent& out, std::string& error);

}  // namespace scene
