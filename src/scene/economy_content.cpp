/*
 * Turns the JSON texts for the economy, achievements, tutorial and powers into checked content
 * structs. Each Read function passes its fields through one ContentReader in && chains, so the
 * first problem stops the work and its message becomes error. The Parse functions fill a local
 * struct and move it to out once everything has passed, so a failed parse leaves out as it was.
 * LoadEconomyContent fetches the texts and runs both parsers; the powers must come second, because
 * ParseEconomyContent replaces the whole of out.
 */
#include "scene/economy_content.h"

#include <nlohmann/json.hpp>

#include "economy/nashe_cookie_holder_ui.h"
#include "scene/content_reader.h"

namespace scene {
namespace {

using json = nlohmann::json;

// ok carries the result from section to section: once it is false, the later chains and loops are
// skipped. Entries pushed before a failure stay in e, so the caller must drop e when this returns
// false.
bool ReadEconomy(const std::string& text, int stageCount, EconomyContent& e, std::string& error) {
  ContentReader c("economy.json");
  json root;
  bool ok = c.Parse(text, root) &&
            c.Float(root, "probabilityMaster", "probabilityMaster", e.probabilityMaster, 0, 1) &&
            c.Float(root, "powerUpSeconds", "powerUpSeconds", e.powerUpSeconds, 0, 3600) &&
            c.Int(root, "extraCoinReward", "extraCoinReward", e.extraCoinReward, 0, 1000000) &&
            c.Float(root, "coinTextSeconds", "coinTextSeconds", e.coinTextSeconds, 0.05f, 10) &&
            c.Numbers(root, "coinTextScaleByArea", "coinTextScaleByArea", e.coinTextScaleByArea.values, 0) &&
            c.Numbers(root, "droppingScaleByArea", "droppingScaleByArea", e.droppingScaleByArea.values, 0);
  // Reused for the stages, the upgrades and the shop; each loop is finished before the next List
  // call points it elsewhere.
  const json* list = nullptr;
  // stageCount is a minimum here: a longer list passes, and its extra entries are checked and kept
  // as well.
  if (ok && c.List(root, "stages", "stages", list, static_cast<size_t>(stageCount))) {
    for (size_t s = 0; ok && s < list->size(); ++s) {
      const std::string f = "stages[" + std::to_string(s) + "]";
      StageEconomyContent st;
      const json* rewards = nullptr;
      ok = c.List((*list)[s], "rewards", f + ".rewards", rewards, 1) &&
           c.Float((*list)[s], "secondsBetweenDrops", f + ".secondsBetweenDrops", st.secondsBetweenDrops,
                   0.1f, 3600) &&
           c.Float((*list)[s], "secondsBetweenCookieDrops", f + ".secondsBetweenCookieDrops",
                   st.secondsBetweenCookieDrops, 0.1f, 3600);
      // Later rewards are compared with the first one, not with their neighbour: 5, 20, 10 passes
      // and so does 5, 5, but 5, 3 fails at rewards[1].
      for (size_t i = 0; ok && i < rewards->size(); ++i) {
        const json& v = (*rewards)[i];
        // The type is tested before the value is taken, and the range is tested in 64 bits, so
        // 3000000000 is refused instead of being cut to fit an int. What passes fits the get<int>
        // calls below.
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000000000)
          ok = c.Fail(f + ".rewards[" + std::to_string(i) + "]",
                      "expected a whole number from 1 to 1000000000");
        else if (i > 0 && v.get<int>() < st.rewards.front())
          ok = c.Fail(f + ".rewards[" + std::to_string(i) + "]", "the first reward must be the smallest");
        else
          st.rewards.push_back(v.get<int>());
      }
      e.stages.push_back(std::move(st));
    }
  } else {
    ok = false;
  }
  // Get returns null for a missing object and records the problem, so the && must stop the chain
  // before crates is dereferenced.
  const json* crates = nullptr;
  ok = ok && (crates = c.Get(root, "crates", "crates")) &&
       c.Int(*crates, "boxLimitInMap", "crates.boxLimitInMap", e.boxLimitInMap, 1, 50) &&
       c.Int(*crates, "countTillPowerBox", "crates.countTillPowerBox", e.countTillPowerBox, 1, 1000);
  // One less than kUpgradeCount because Upgrade::Empty takes a slot in the array but has no entry
  // in the file.
  if (ok && c.List(root, "upgrades", "upgrades", list, kUpgradeCount - 1)) {
    for (size_t i = 0; ok && i < list->size(); ++i) {
      const json& u = (*list)[i];
      const std::string f = "upgrades[" + std::to_string(i) + "]";
      std::string name;
      Upgrade kind = Upgrade::Empty;
      // This break leaves ok true, yet the file still fails: the reader has kept the problem,
      // which c.ok() reports at the end. The missing-entry check below may then call Fail too, but
      // the first message stays.
      if (!c.Text(u, "upgrade", f + ".upgrade", name, true)) break;
      if (!ParseUpgrade(name, kind) || kind == Upgrade::Empty) {
        ok = c.Fail(f + ".upgrade", "\"" + name + "\" is not an upgrade");
        break;
      }
      // The slot comes from the parsed name and not from i, so the file may list the upgrades in
      // any order.
      UpgradeContent& out = e.upgrades[static_cast<size_t>(kind)];
      const json* coins = nullptr;
      const json* diamonds = nullptr;
      ok = c.Text(u, "name", f + ".name", out.name, true) &&
           c.Text(u, "description", f + ".description", out.description, false) &&
           c.Numbers(u, "values", f + ".values", out.holder.values, 2) &&
           c.List(u, "costInCoins", f + ".costInCoins", coins, 1) &&
           c.List(u, "costInDiamonds", f + ".costInDiamonds", diamonds, 1);
      if (!ok) break;
      // The values include the starting one, so 5 values mean 4 levels and need 4 coin and 4
      // diamond prices. Numbers has already required 2 values, so the subtraction cannot wrap
      // below zero.
      const size_t levels = out.holder.values.size() - 1;
      if (coins->size() != levels || diamonds->size() != levels) {
        ok = c.Fail(f + ".costInCoins",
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
    // The length of the list does not prove that every upgrade is there, since a name could appear
    // twice. An empty values list shows a slot that no entry filled, as a filled one has at least
    // 2 values. Slot 0 is skipped.
    for (int u = 1; ok && u < kUpgradeCount; ++u)
      if (e.upgrades[static_cast<size_t>(u)].holder.values.empty())
        ok = c.Fail("upgrades", std::string("no entry for ") + UpgradeName(static_cast<Upgrade>(u)));
  } else {
    ok = false;
  }
  if (ok && c.List(root, "shop", "shop", list, 1)) {
    for (size_t i = 0; ok && i < list->size(); ++i) {
      const std::string f = "shop[" + std::to_string(i) + "]";
      ShopRowContent row;
      // With the check below, this also caps the shop at stageCount rows: for 20 stages, row 20
      // would have to sell stage 20, which is outside 0 to 19. Fewer rows are accepted.
      ok = c.Int((*list)[i], "stage", f + ".stage", row.stage, 0, stageCount - 1);
      if (ok && row.stage != static_cast<int>(i))
        ok = c.Fail(f + ".stage", "row " + std::to_string(i) + " must sell stage " + std::to_string(i));
      // Get comes before the [] lookup on purpose: on a const json object, [] with a missing key
      // is undefined behaviour, while Get records a problem and ends the chain.
      ok = ok && c.Get((*list)[i], "coinPrice", f + ".coinPrice") &&
           c.Price((*list)[i]["coinPrice"], f + ".coinPrice", row.coinPrice) &&
           c.Get((*list)[i], "diamondPrice", f + ".diamondPrice") &&
           c.Price((*list)[i]["diamondPrice"], f + ".diamondPrice", row.diamondPrice);
      e.shop.push_back(row);
    }
  } else {
    ok = false;
  }
  // Written on success too, when it becomes empty.
  error = c.error();
  return ok && c.ok();
}

bool ReadAchievements(const std::string& text, EconomyContent& e, std::string& error) {
  ContentReader c("achievements.json");
  json root;
  const json* list = nullptr;
  bool ok = c.Parse(text, root) && c.List(root, "achievements", "achievements", list, 1);
  for (size_t i = 0; ok && i < list->size(); ++i) {
    const json& a = (*list)[i];
    const std::string f = "achievements[" + std::to_string(i) + "]";
    AchievementRowContent row;
    std::string kind, currency;
    ok = c.Text(a, "kind", f + ".kind", kind, true);
    if (ok && (!ParseAchievement(kind, row.kind) || row.kind == Achievement::Empty))
      ok = c.Fail(f + ".kind", "\"" + kind + "\" is not a kind of achievement");
    // Area unlocks have tiers 0 and 1, the other kinds 0 to 2. If the kind was not recognised, ok
    // is already false and this value is not used.
    const int maxTier = row.kind == Achievement::AreaUnlock ? 1 : 2;
    ok = ok && c.Int(a, "tier", f + ".tier", row.tier, 0, maxTier) &&
         c.Int(a, "goal", f + ".goal", row.goal, 1, 1000000) &&
         c.Text(a, "currency", f + ".currency", currency, true) && c.Get(a, "reward", f + ".reward") &&
         c.Price(a["reward"], f + ".reward", row.reward) &&
         c.Text(a, "description", f + ".description", row.description, true);
    if (ok && currency != "Coin" && currency != "Diamond")
      ok = c.Fail(f + ".currency", "expected \"Coin\" or \"Diamond\"");
    // Whatever is not "Diamond" becomes Coin, so this relies on the check above; after a failed
    // check the row is dropped with the rest of e.
    row.currency = currency == "Diamond" ? coinType::Diamond : coinType::Coin;
    e.achievements.push_back(row);
  }
  error = c.error();
  return ok && c.ok();
}

bool ReadPowers(const std::string& text, PowersContent& p, std::string& error) {
  ContentReader c("powers.json");
  json root;
  const json* cookie = nullptr;
  const json* shop = nullptr;
  const json* magnet = nullptr;
  // The order inside the chain matters: cookie is assigned before the reads that dereference it,
  // and shop is set whenever ok is true, which the loop below depends on.
  bool ok = c.Parse(text, root) && (cookie = c.Get(root, "cookie", "cookie")) &&
            c.Float(*cookie, "feedRadius", "cookie.feedRadius", p.cookieFeedRadius, 0.05f, 20) &&
            c.Numbers(*cookie, "radiusByArea", "cookie.radiusByArea", p.cookieRadiusByArea.values, 0) &&
            c.Numbers(*cookie, "scaleByArea", "cookie.scaleByArea", p.cookieScaleByArea.values, 0) &&
            c.Numbers(*cookie, "heightByArea", "cookie.heightByArea", p.cookieHeightByArea.values, 0) &&
            (shop = c.Objects(*cookie, "shop", "cookie.shop", 1, 12));
  for (size_t i = 0; ok && i < shop->size(); ++i) {
    const std::string f = Index("cookie.shop", i);
    CookieShopRowContent row;
    ok = c.Text((*shop)[i], "quantity", f + ".quantity", row.quantity, true) &&
         c.Text((*shop)[i], "price", f + ".price", row.price, true);
    // The row sells by reading its own texts: they must read back as whole numbers.
    if (ok && BuyCookie::ReadWholeNumber(row.quantity) < 1)
      ok = c.Fail(f + ".quantity", "expected a whole number of 1 or more, like \"5\"");
    // Only negative results are refused, so a price that reads as 0 passes, while a quantity that
    // reads as 0 does not.
    if (ok && BuyCookie::ReadPrice(row.price) < 0)
      ok = c.Fail(f + ".price", "expected a whole number of diamonds, like \"15\" or \"15 diamantes\"");
    p.cookieShop.push_back(row);
  }
  ok = ok && (magnet = c.Get(root, "magnet", "magnet")) &&
       c.Float(*magnet, "radius", "magnet.radius", p.magnetRadius, 0.05f, 20) &&
       c.Float(*magnet, "refreshSeconds", "magnet.refreshSeconds", p.magnetRefreshSeconds, 0, 3600) &&
       c.Float(*magnet, "coolDownSeconds", "magnet.coolDownSeconds", p.magnetCoolDownSeconds, 0, 60);
  error = c.error();
  return ok && c.ok();
}

// The stage count bounds the stage sold in the tutorial, so tutorialPuxStage is a valid stage
// index after success.
bool ReadTutorial(const std::string& text, int stageCount, EconomyContent& e, std::string& error) {
  ContentReader c("tutorial.json");
  json root;
  const json* buy = nullptr;
  const json* list = nullptr;
  bool ok = c.Parse(text, root) && c.Vec3(root, "firstBoxPos", "firstBoxPos", e.firstBoxPos) &&
            c.Vec3(root, "secondBoxPos", "secondBoxPos", e.secondBoxPos) &&
            (buy = c.Get(root, "buyPux", "buyPux")) &&
            c.Int(*buy, "stage", "buyPux.stage", e.tutorialPuxStage, 0, stageCount - 1) &&
            c.Get(*buy, "price", "buyPux.price") &&
            c.Price((*buy)["price"], "buyPux.price", e.tutorialPuxPrice) &&
            c.List(root, "steps", "steps", list, 1);
  for (size_t i = 0; ok && i < list->size(); ++i) {
    const json& s = (*list)[i];
    const std::string f = "steps[" + std::to_string(i) + "]";
    TutorialStepContent step;
    // instructions and show may be empty strings but must be present; text must also have content.
    ok = c.Text(s, "text", f + ".text", step.text, true) &&
         c.Text(s, "instructions", f + ".instructions", step.instructions, false) &&
         c.Text(s, "show", f + ".show", step.show, false);
    // Text treats a missing key as a problem by default, so contains is what makes keep optional.
    // Without the key, step.keep stays empty.
    if (ok && s.contains("keep")) ok = c.Text(s, "keep", f + ".keep", step.keep, false);
    e.tutorialSteps.push_back(step);
  }
  error = c.error();
  return ok && c.ok();
}

}  // namespace

bool ParseEconomyContent(const std::string& economyJson, const std::string& achievementsJson,
                         const std::string& tutorialJson, int stageCount, EconomyContent& out,
                         std::string& error) {
  EconomyContent e;
  if (!ReadEconomy(economyJson, stageCount, e, error) || !ReadAchievements(achievementsJson, e, error) ||
      !ReadTutorial(tutorialJson, stageCount, e, error))
    return false;
  // Runs after all three files have passed, giving one inner list per stage, in the order of its
  // rewards. The CoinReward objects live on the heap, so their addresses stay the same while the
  // vectors grow and when e is moved into out.
  for (const StageEconomyContent& s : e.stages) {
    std::vector<std::unique_ptr<CoinReward>> assets;
    for (int value : s.rewards) {
      assets.push_back(std::make_unique<CoinReward>());
      assets.back()->coinValue = value;
    }
    e.rewardAssets.push_back(std::move(assets));
  }
  // This also resets out.powers to its defaults, since e.powers was not filled here.
  out = std::move(e);
  return true;
}

bool LoadEconomyContent(const std::string& folder, int stageCount, EconomyContent& out, std::string& error) {
  const char* names[] = {"economy.json", "achievements.json", "tutorial.json"};
  std::string texts[3];
  // All three texts are read before parsing starts, so an unreadable tutorial.json is reported
  // ahead of a bad field in economy.json. The order of names must match the arguments passed
  // below.
  for (int i = 0; i < 3; ++i)
    if (!ReadContentFile(folder, names[i], texts[i], error)) return false;
  if (!ParseEconomyContent(texts[0], texts[1], texts[2], stageCount, out, error)) return false;
  std::string powers;
  // If this step fails, out already holds the new economy data with default powers, so the caller
  // must go by the result.
  return ReadContentFile(folder, "powers.json", powers, error) &&
         ParsePowersContent(powers, out.powers, error);
}

bool ParsePowersContent(const std::string& powersJson, PowersContent& out, std::string& error) {
  PowersContent p;
  if (!ReadPowers(powersJson, p, error)) return false;
  out = std::move(p);
  return true;
}

}  // namespace scene
