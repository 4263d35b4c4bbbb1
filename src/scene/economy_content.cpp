#include "scene/economy_content.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/number_text.h"
#include "economy/nashe_cookie_holder_ui.h"

namespace scene {
namespace {

using json = nlohmann::json;

// One file's checks: the first problem is kept and names the file and the field.
struct Check {
  std::string file;
  std::string error;

  bool Bad(const std::string& field, const std::string& what) {
    if (error.empty()) error = "content/" + file + ": " + field + ": " + what;
    return false;
  }
  const json* At(const json& obj, const char* key, const std::string& field) {
    if (!obj.is_object() || !obj.contains(key)) {
      Bad(field, "missing");
      return nullptr;
    }
    return &obj[key];
  }
  bool Number(const json& obj, const char* key, const std::string& field, float& out, float lo, float hi) {
    const json* v = At(obj, key, field);
    if (!v) return false;
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo ||
        v->get<double>() > hi) {
      std::ostringstream s;
      s << "expected a number from " << lo << " to " << hi;
      return Bad(field, s.str());
    }
    out = v->get<float>();
    return true;
  }
  bool Whole(const json& obj, const char* key, const std::string& field, int& out, int lo, int hi) {
    const json* v = At(obj, key, field);
    if (!v) return false;
    if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi)
      return Bad(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = v->get<int>();
    return true;
  }
  bool Text(const json& obj, const char* key, const std::string& field, std::string& out, bool allowEmpty) {
    const json* v = At(obj, key, field);
    if (!v) return false;
    if (!v->is_string() || (!allowEmpty && v->get<std::string>().empty()))
      return Bad(field, allowEmpty ? "expected a text" : "expected a text that is not empty");
    out = v->get<std::string>();
    return true;
  }
  // A price: a whole number of 0 or more as decimal text.
  bool Price(const json& v, const std::string& field, std::string& out) {
    uint64_t n = 0;
    if (!v.is_string() || !ParseUInt64(v.get<std::string>(), n) || v.get<std::string>().front() == '+')
      return Bad(field, "expected a whole number as text, like \"150\"");
    out = v.get<std::string>();
    return true;
  }
  bool Array(const json& obj, const char* key, const std::string& field, const json*& out, size_t minSize) {
    out = At(obj, key, field);
    if (!out) return false;
    if (!out->is_array() || out->size() < minSize)
      return Bad(field, "expected a list of at least " + std::to_string(minSize));
    return true;
  }
  bool Numbers(const json& obj, const char* key, const std::string& field, std::vector<float>& out,
               size_t minSize) {
    const json* list = nullptr;
    if (!Array(obj, key, field, list, minSize)) return false;
    out.clear();
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0)
        return Bad(field + "[" + std::to_string(i) + "]", "expected a number of 0 or more");
      out.push_back(v.get<float>());
    }
    return true;
  }
  bool Vec3(const json& obj, const char* key, const std::string& field, host::Vector3& out) {
    std::vector<float> xyz;
    const json* list = At(obj, key, field);
    if (!list) return false;
    if (!list->is_array() || list->size() != 3) return Bad(field, "expected three numbers [x, y, z]");
    for (size_t i = 0; i < 3; ++i) {
      if (!(*list)[i].is_number()) return Bad(field + "[" + std::to_string(i) + "]", "expected a number");
      out[static_cast<int>(i)] = (*list)[i].get<float>();
    }
    return true;
  }
};

bool Root(Check& c, const std::string& text, json& root) {
  root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return c.Bad("(file)", "not valid JSON");
  if (!root.is_object()) return c.Bad("(file)", "expected a JSON object");
  return true;
}

bool ReadEconomy(const std::string& text, int stageCount, EconomyContent& e, std::string& error) {
  Check c{"economy.json", {}};
  json root;
  bool ok = Root(c, text, root) &&
            c.Number(root, "probabilityMaster", "probabilityMaster", e.probabilityMaster, 0, 1) &&
            c.Number(root, "powerUpSeconds", "powerUpSeconds", e.powerUpSeconds, 0, 3600) &&
            c.Whole(root, "extraCoinReward", "extraCoinReward", e.extraCoinReward, 0, 1000000) &&
            c.Number(root, "coinTextSeconds", "coinTextSeconds", e.coinTextSeconds, 0.05f, 10) &&
            c.Numbers(root, "coinTextScaleByArea", "coinTextScaleByArea", e.coinTextScaleByArea.values, 0) &&
            c.Numbers(root, "droppingScaleByArea", "droppingScaleByArea", e.droppingScaleByArea.values, 0);
  const json* list = nullptr;
  if (ok && c.Array(root, "stages", "stages", list, static_cast<size_t>(stageCount))) {
    for (size_t s = 0; ok && s < list->size(); ++s) {
      const std::string f = "stages[" + std::to_string(s) + "]";
      StageEconomyContent st;
      const json* rewards = nullptr;
      ok = c.Array((*list)[s], "rewards", f + ".rewards", rewards, 1) &&
           c.Number((*list)[s], "secondsBetweenDrops", f + ".secondsBetweenDrops", st.secondsBetweenDrops,
                    0.1f, 3600) &&
           c.Number((*list)[s], "secondsBetweenCookieDrops", f + ".secondsBetweenCookieDrops",
                    st.secondsBetweenCookieDrops, 0.1f, 3600);
      for (size_t i = 0; ok && i < rewards->size(); ++i) {
        const json& v = (*rewards)[i];
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000000000)
          ok = c.Bad(f + ".rewards[" + std::to_string(i) + "]",
                     "expected a whole number from 1 to 1000000000");
        else if (i > 0 && v.get<int>() < st.rewards.front())
          ok = c.Bad(f + ".rewards[" + std::to_string(i) + "]", "the first reward must be the smallest");
        else
          st.rewards.push_back(v.get<int>());
      }
      e.stages.push_back(std::move(st));
    }
  } else {
    ok = false;
  }
  const json* crates = nullptr;
  ok = ok && (crates = c.At(root, "crates", "crates")) &&
       c.Whole(*crates, "boxLimitInMap", "crates.boxLimitInMap", e.boxLimitInMap, 1, 50) &&
       c.Whole(*crates, "countTillPowerBox", "crates.countTillPowerBox", e.countTillPowerBox, 1, 1000);
  if (ok && c.Array(root, "upgrades", "upgrades", list, kUpgradeCount - 1)) {
    for (size_t i = 0; ok && i < list->size(); ++i) {
      const json& u = (*list)[i];
      const std::string f = "upgrades[" + std::to_string(i) + "]";
      std::string name;
      Upgrade kind = Upgrade::Empty;
      if (!c.Text(u, "upgrade", f + ".upgrade", name, false)) break;
      if (!ParseUpgrade(name, kind) || kind == Upgrade::Empty) {
        ok = c.Bad(f + ".upgrade", "\"" + name + "\" is not an upgrade");
        break;
      }
      UpgradeContent& out = e.upgrades[static_cast<size_t>(kind)];
      const json* coins = nullptr;
      const json* diamonds = nullptr;
      ok = c.Text(u, "name", f + ".name", out.name, false) &&
           c.Text(u, "description", f + ".description", out.description, true) &&
           c.Numbers(u, "values", f + ".values", out.holder.values, 2) &&
           c.Array(u, "costInCoins", f + ".costInCoins", coins, 1) &&
           c.Array(u, "costInDiamonds", f + ".costInDiamonds", diamonds, 1);
      if (!ok) break;
      const size_t levels = out.holder.values.size() - 1;
      if (coins->size() != levels || diamonds->size() != levels) {
        ok = c.Bad(f + ".costInCoins",
                   "expected one coin and one diamond price per level (" + std::to_string(levels) + ")");
        break;
      }
      for (size_t l = 0; ok && l < levels; ++l) {
        std::string p;
        ok = c.Price((*coins)[l], f + ".costInCoins[" + std::to_string(l) + "]", p);
        out.costInCoins.push_back(p);
        ok = ok && c.Price((*diamonds)[l], f + ".costInDiamonds[" + std::to_string(l) + "]", p);
        out.costInDiamonds.push_back(p);
      }
    }
    for (int u = 1; ok && u < kUpgradeCount; ++u)
      if (e.upgrades[static_cast<size_t>(u)].holder.values.empty())
        ok = c.Bad("upgrades", std::string("no entry for ") + UpgradeName(static_cast<Upgrade>(u)));
  } else {
    ok = false;
  }
  if (ok && c.Array(root, "shop", "shop", list, 1)) {
    for (size_t i = 0; ok && i < list->size(); ++i) {
      const std::string f = "shop[" + std::to_string(i) + "]";
      ShopRowContent row;
      ok = c.Whole((*list)[i], "stage", f + ".stage", row.stage, 0, stageCount - 1);
      if (ok && row.stage != static_cast<int>(i))
        ok = c.Bad(f + ".stage", "row " + std::to_string(i) + " must sell stage " + std::to_string(i));
      ok = ok && c.At((*list)[i], "coinPrice", f + ".coinPrice") &&
           c.Price((*list)[i]["coinPrice"], f + ".coinPrice", row.coinPrice) &&
           c.At((*list)[i], "diamondPrice", f + ".diamondPrice") &&
           c.Price((*list)[i]["diamondPrice"], f + ".diamondPrice", row.diamondPrice);
      e.shop.push_back(row);
    }
  } else {
    ok = false;
  }
  error = c.error;
  return ok && c.error.empty();
}

bool ReadAchievements(const std::string& text, EconomyContent& e, std::string& error) {
  Check c{"achievements.json", {}};
  json root;
  const json* list = nullptr;
  bool ok = Root(c, text, root) && c.Array(root, "achievements", "achievements", list, 1);
  for (size_t i = 0; ok && i < list->size(); ++i) {
    const json& a = (*list)[i];
    const std::string f = "achievements[" + std::to_string(i) + "]";
    AchievementRowContent row;
    std::string kind, currency;
    ok = c.Text(a, "kind", f + ".kind", kind, false);
    if (ok && (!ParseAchievement(kind, row.kind) || row.kind == Achievement::Empty))
      ok = c.Bad(f + ".kind", "\"" + kind + "\" is not a kind of achievement");
    const int maxTier = row.kind == Achievement::AreaUnlock ? 1 : 2;
    ok = ok && c.Whole(a, "tier", f + ".tier", row.tier, 0, maxTier) &&
         c.Whole(a, "goal", f + ".goal", row.goal, 1, 1000000) &&
         c.Text(a, "currency", f + ".currency", currency, false) && c.At(a, "reward", f + ".reward") &&
         c.Price(a["reward"], f + ".reward", row.reward) &&
         c.Text(a, "description", f + ".description", row.description, false);
    if (ok && currency != "Coin" && currency != "Diamond")
      ok = c.Bad(f + ".currency", "expected \"Coin\" or \"Diamond\"");
    row.currency = currency == "Diamond" ? coinType::Diamond : coinType::Coin;
    e.achievements.push_back(row);
  }
  error = c.error;
  return ok && c.error.empty();
}

bool ReadTutorial(const std::string& text, int stageCount, EconomyContent& e, std::string& error) {
  Check c{"tutorial.json", {}};
  json root;
  const json* buy = nullptr;
  const json* list = nullptr;
  bool ok = Root(c, text, root) && c.Vec3(root, "firstBoxPos", "firstBoxPos", e.firstBoxPos) &&
            c.Vec3(root, "secondBoxPos", "secondBoxPos", e.secondBoxPos) &&
            (buy = c.At(root, "buyPux", "buyPux")) &&
            c.Whole(*buy, "stage", "buyPux.stage", e.tutorialPuxStage, 0, stageCount - 1) &&
            c.At(*buy, "price", "buyPux.price") &&
            c.Price((*buy)["price"], "buyPux.price", e.tutorialPuxPrice) &&
            c.Array(root, "steps", "steps", list, 1);
  for (size_t i = 0; ok && i < list->size(); ++i) {
    const json& s = (*list)[i];
    const std::string f = "steps[" + std::to_string(i) + "]";
    TutorialStepContent step;
    ok = c.Text(s, "text", f + ".text", step.text, false) &&
         c.Text(s, "instructions", f + ".instructions", step.instructions, true) &&
         c.Text(s, "show", f + ".show", step.show, true);
    if (ok && s.contains("keep")) ok = c.Text(s, "keep", f + ".keep", step.keep, true);
    e.tutorialSteps.push_back(step);
  }
  error = c.error;
  return ok && c.error.empty();
}

bool ReadPowers(const std::string& text, PowersContent& p, std::string& error) {
  Check c{"powers.json", {}};
  json root;
  const json* cookie = nullptr;
  const json* magnet = nullptr;
  const json* list = nullptr;
  bool ok = Root(c, text, root) && (cookie = c.At(root, "cookie", "cookie")) &&
            c.Number(*cookie, "feedRadius", "cookie.feedRadius", p.cookieFeedRadius, 0.05f, 20) &&
            c.Numbers(*cookie, "radiusByArea", "cookie.radiusByArea", p.cookieRadiusByArea.values, 0) &&
            c.Numbers(*cookie, "scaleByArea", "cookie.scaleByArea", p.cookieScaleByArea.values, 0) &&
            c.Numbers(*cookie, "heightByArea", "cookie.heightByArea", p.cookieHeightByArea.values, 0) &&
            c.Array(*cookie, "shop", "cookie.shop", list, 1);
  for (size_t i = 0; ok && i < list->size(); ++i) {
    const std::string f = "cookie.shop[" + std::to_string(i) + "]";
    CookieShopRowContent row;
    ok = c.Text((*list)[i], "quantity", f + ".quantity", row.quantity, false) &&
         c.Text((*list)[i], "price", f + ".price", row.price, false);
    // The row is bought by reading its own texts: they must read back as whole numbers.
    if (ok && BuyCookie::ReadWholeNumber(row.quantity) < 1)
      ok = c.Bad(f + ".quantity", "expected a whole number of 1 or more, like \"5\"");
    if (ok && BuyCookie::ReadPrice(row.price) < 0)
      ok = c.Bad(f + ".price", "expected a whole number of diamonds, like \"15\" or \"15 diamantes\"");
    p.cookieShop.push_back(row);
  }
  ok = ok && (magnet = c.At(root, "magnet", "magnet")) &&
       c.Number(*magnet, "radius", "magnet.radius", p.magnetRadius, 0.05f, 20) &&
       c.Number(*magnet, "refreshSeconds", "magnet.refreshSeconds", p.magnetRefreshSeconds, 0, 3600) &&
       c.Number(*magnet, "coolDownSeconds", "magnet.coolDownSeconds", p.magnetCoolDownSeconds, 0, 60);
  error = c.error;
  return ok && c.error.empty();
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

bool ParseEconomyContent(const std::string& economyJson, const std::string& achievementsJson,
                         const std::string& tutorialJson, int stageCount, EconomyContent& out,
                         std::string& error) {
  EconomyContent e;
  if (!ReadEconomy(economyJson, stageCount, e, error) || !ReadAchievements(achievementsJson, e, error) ||
      !ReadTutorial(tutorialJson, stageCount, e, error))
    return false;
  for (const StageEconomyContent& s : e.stages) {
    std::vector<std::unique_ptr<CoinReward>> assets;
    for (int value : s.rewards) {
      assets.push_back(std::make_unique<CoinReward>());
      assets.back()->coinValue = value;
    }
    e.rewardAssets.push_back(std::move(assets));
  }
  out = std::move(e);
  return true;
}

bool LoadEconomyContent(const std::string& folder, int stageCount, EconomyContent& out, std::string& error) {
  const char* names[] = {"economy.json", "achievements.json", "tutorial.json"};
  std::string texts[3];
  for (int i = 0; i < 3; ++i)
    if (!ReadFile(folder + "/" + names[i], texts[i])) {
      error = std::string("content/") + names[i] + ": cannot be read from " + folder;
      return false;
    }
  if (!ParseEconomyContent(texts[0], texts[1], texts[2], stageCount, out, error)) return false;
  std::string powers;
  if (!ReadFile(folder + "/powers.json", powers)) {
    error = "content/powers.json: cannot be read from " + folder;
    return false;
  }
  return ParsePowersContent(powers, out.powers, error);
}

bool ParsePowersContent(const std::string& powersJson, PowersContent& out, std::string& error) {
  PowersContent p;
  if (!ReadPowers(powersJson, p, error)) return false;
  out = std::move(p);
  return true;
}

}  // namespace scene
