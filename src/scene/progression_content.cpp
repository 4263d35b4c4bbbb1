/*
 * Turns the progression text into the wheel's pool and the two cosmetics lists, or into one error
 * message. A single reader goes through all the steps and remembers a failure, so the loops check
 * it before each entry and stop at the first bad one. Everything is gathered in a local value that
 * replaces the caller's only when the whole text has passed.
 */
#include "scene/progression_content.h"

#include <nlohmann/json.hpp>
#include <set>

#include "core/game_data.h"
#include "core/number_text.h"
#include "progression/daily_reward_roulette.h"
#include "scene/content_reader.h"

namespace scene {
namespace {

using json = nlohmann::json;

// Entry 11 exists only in a pool of 12 or more.
constexpr size_t kMinWheelPieces = 12;  // the wheel always shows pool entries 3, 7 and 11
constexpr size_t kMaxWheelPieces = 64;
constexpr float kMaxChance = 100.0f;

// The icon name is the source of the prize: "25DIAMONDS" yields both the currency and the quantity
// "25". The caller passes the same seen set for every piece, so a repeated icon is caught across
// the whole pool.
bool ReadPiece(ContentReader& r, const json& p, const std::string& field, std::set<std::string>& seen,
               WheelPieceContent& out) {
  if (!r.Text(p, "icon", field + ".icon", out.icon, true) ||
      !r.Float(p, "chance", field + ".chance", out.chance, 0.0f, kMaxChance))
    return false;
  // The range given above starts at 0, so zero gets its own check and a message that tells the
  // editor what to do.
  if (out.chance <= 0.0f)
    return r.Fail(field + ".chance", "a piece of weight 0 is never drawn: leave it out");
  if (out.icon.find(',') != std::string::npos) return r.Fail(field + ".icon", "an icon name holds no comma");
  // insert reports false in second when the name is already in the set.
  if (!seen.insert(out.icon).second) return r.Fail(field + ".icon", "\"" + out.icon + "\" is used twice");
  int currency = 0;
  uint64_t amount = 0;
  // The parsed amount serves only as a check that the quantity is a number that fits 64 bits and
  // is not zero. The text itself is what the piece keeps, so "0DIAMONDS" fails here.
  if (!DailyRewardRoulette::ReadReward(out.icon, currency, out.quantity) ||
      !ParseUInt64(out.quantity, amount) || amount == 0)
    return r.Fail(field + ".icon",
                  "expected a number and DIAMONDS, COOKIES or SKIPPERS, like \"25DIAMONDS\"");
  out.currency = static_cast<coinType>(currency);
  return true;
}

// The order of the conditions matters: price is tested for null before it is dereferenced.
bool ReadCosmetic(ContentReader& r, const json& c, const std::string& field, CosmeticContent& out) {
  std::string currency;
  const json* price = r.Get(c, "price", field + ".price");
  if (!r.Text(c, "name", field + ".name", out.name, true) ||
      !r.AssetPath(c, "picture", field + ".picture", out.picture) || !price ||
      !r.Price(*price, field + ".price", out.price) ||
      !r.Text(c, "currency", field + ".currency", currency, true))
    return false;
  if (currency == "coins")
    out.currency = coinType::Coin;
  else if (currency == "diamonds")
    out.currency = coinType::Diamond;
  else
    return r.Fail(field + ".currency", "expected \"coins\" or \"diamonds\"");
  return true;
}

}  // namespace

bool ParseProgressionContent(const std::string& text, ProgressionContent& out, std::string& error) {
  ContentReader r("progression.json");
  json root;
  ProgressionContent c;
  if (r.Parse(text, root)) {
    const json* wheel = r.Get(root, "wheel", "wheel");
    // Without a wheel object, pieces stays null and the loop below does not run.
    const json* pieces =
        wheel ? r.Objects(*wheel, "pieces", "wheel.pieces", kMinWheelPieces, kMaxWheelPieces) : nullptr;
    std::set<std::string> seen;
    for (size_t i = 0; pieces && r.ok() && i < pieces->size(); ++i) {
      WheelPieceContent p;
      if (ReadPiece(r, (*pieces)[i], Index("wheel.pieces", i), seen, p))
        c.wheelPieces.push_back(std::move(p));
    }
    const json* cosmetics = r.Get(root, "cosmetics", "cosmetics");
    // The position in this array is the index into the cosmetics result: head is 0, hand is 1.
    const char* places[] = {"head", "hand"};
    for (int place = 0; cosmetics && r.ok() && place < 2; ++place) {
      const std::string field = std::string("cosmetics.") + places[place];
      // An empty list is accepted, but neither place may hold more than GameData::kCosmetics
      // entries.
      const json* list = r.Objects(*cosmetics, places[place], field, 0, GameData::kCosmetics);
      for (size_t i = 0; list && r.ok() && i < list->size(); ++i) {
        CosmeticContent item;
        if (ReadCosmetic(r, (*list)[i], Index(field, i), item))
          c.cosmetics[static_cast<size_t>(place)].push_back(std::move(item));
      }
    }
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // On failure the caller's earlier content stays untouched, since this is the only write to it.
  out = std::move(c);
  return true;
}

// Parsing is skipped when the file can't be read, so the error from reading is the one returned.
bool LoadProgressionContent(const std::string& folder, ProgressionContent& out, std::string& error) {
  std::string text;
  return ReadContentFile(folder, "progression.json", text, error) &&
         ParseProgressionContent(text, out, error);
}

}  // namespace scene
