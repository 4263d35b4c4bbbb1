#include "scene/progression_content.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/game_data.h"
#include "core/number_text.h"
#include "progression/daily_reward_roulette.h"

namespace scene {
namespace {

using json = nlohmann::json;

constexpr size_t kMinWheelPieces = 12;  // the wheel always shows pool entries 3, 7 and 11

struct Reader {
  std::string error;

  bool Fail(const std::string& field, const std::string& what) {
    if (error.empty()) error = "content/progression.json: " + field + ": " + what;
    return false;
  }
  bool WholeText(const json& v, const std::string& field, std::string& out) {
    uint64_t n = 0;
    if (!v.is_string() || !ParseUInt64(v.get<std::string>(), n) || v.get<std::string>().front() == '+')
      return Fail(field, "expected a whole number as text, like \"150\"");
    out = v.get<std::string>();
    return true;
  }
  bool NonEmptyText(const json& obj, const char* key, const std::string& field, std::string& out) {
    if (!obj.contains(key) || !obj[key].is_string() || obj[key].get<std::string>().empty())
      return Fail(field + "." + key, "expected a text that is not empty");
    out = obj[key].get<std::string>();
    return true;
  }

  bool Piece(const json& p, const std::string& field, std::set<std::string>& seen, WheelPieceContent& out) {
    if (!p.is_object()) return Fail(field, "expected an object with icon and chance");
    if (!NonEmptyText(p, "icon", field, out.icon)) return false;
    if (out.icon.find(',') != std::string::npos) return Fail(field + ".icon", "an icon name holds no comma");
    if (!seen.insert(out.icon).second) return Fail(field + ".icon", "\"" + out.icon + "\" is used twice");
    int currency = 0;
    uint64_t amount = 0;
    if (!DailyRewardRoulette::ReadReward(out.icon, currency, out.quantity) || !ParseUInt64(out.quantity, amount) ||
        amount == 0)
      return Fail(field + ".icon", "expected a number and DIAMONDS, COOKIES or SKIPPERS, like \"25DIAMONDS\"");
    out.currency = static_cast<coinType>(currency);
    if (!p.contains("chance") || !p["chance"].is_number() || !std::isfinite(p["chance"].get<double>()) ||
        p["chance"].get<double>() <= 0 || p["chance"].get<double>() > 100)
      return Fail(field + ".chance", "expected a weight above 0 and at most 100");
    out.chance = p["chance"].get<float>();
    return true;
  }

  bool Cosmetic(const json& c, const std::string& field, CosmeticContent& out) {
    if (!c.is_object()) return Fail(field, "expected an object with name, picture, price and currency");
    if (!NonEmptyText(c, "name", field, out.name) || !NonEmptyText(c, "picture", field, out.picture)) return false;
    if (!c.contains("price") || !WholeText(c["price"], field + ".price", out.price)) return false;
    std::string currency;
    if (!NonEmptyText(c, "currency", field, currency)) return false;
    if (currency == "coins")
      out.currency = coinType::Coin;
    else if (currency == "diamonds")
      out.currency = coinType::Diamond;
    else
      return Fail(field + ".currency", "expected \"coins\" or \"diamonds\"");
    return true;
  }
};

}  // namespace

bool ParseProgressionContent(const std::string& text, ProgressionContent& out, std::string& error) {
  Reader r;
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "content/progression.json: not a JSON object";
    return false;
  }
  ProgressionContent c;
  const json* pieces = root.contains("wheel") && root["wheel"].is_object() && root["wheel"].contains("pieces")
                           ? &root["wheel"]["pieces"]
                           : nullptr;
  if (!pieces || !pieces->is_array() || pieces->size() < kMinWheelPieces) {
    error = "content/progression.json: wheel.pieces: expected a list of at least " + std::to_string(kMinWheelPieces);
    return false;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < pieces->size(); ++i) {
    WheelPieceContent p;
    if (!r.Piece((*pieces)[i], "wheel.pieces[" + std::to_string(i) + "]", seen, p)) break;
    c.wheelPieces.push_back(std::move(p));
  }
  const char* places[] = {"head", "hand"};
  for (int place = 0; place < 2 && r.error.empty(); ++place) {
    const std::string field = std::string("cosmetics.") + places[place];
    const json* list = root.contains("cosmetics") && root["cosmetics"].is_object() && root["cosmetics"].contains(places[place])
                           ? &root["cosmetics"][places[place]]
                           : nullptr;
    if (!list || !list->is_array() || list->size() > static_cast<size_t>(GameData::kCosmetics)) {
      r.Fail(field, "expected a list of at most " + std::to_string(GameData::kCosmetics) + " cosmetics");
      break;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      CosmeticContent item;
      if (!r.Cosmetic((*list)[i], field + "[" + std::to_string(i) + "]", item)) break;
      c.cosmetics[static_cast<size_t>(place)].push_back(std::move(item));
    }
  }
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  out = std::move(c);
  return true;
}

bool LoadProgressionContent(const std::string& folder, ProgressionContent& out, std::string& error) {
  std::ifstream in(folder + "/progression.json", std::ios::binary);
  if (!in) {
    error = "content/progression.json: cannot be read from " + folder;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return ParseProgressionContent(s.str(), out, error);
}

}  // namespace scene
