// The economy's content files: the game's own files load, and a bad field is named with its file.
#include "scene/economy_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "scene/content.h"

namespace {

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty text, which
// json::parse then rejects with an exception when Files is built.
std::string Read(const std::string& name) {
  std::ifstream in(scene::ContentDir() + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's real files as editable JSON. Every instance reads them again, so a test can damage
// its copy without affecting another.
struct Files {
  nlohmann::json economy = nlohmann::json::parse(Read("economy.json"));
  nlohmann::json achievements = nlohmann::json::parse(Read("achievements.json"));
  nlohmann::json tutorial = nlohmann::json::parse(Read("tutorial.json"));

  bool Parse(scene::EconomyContent& out, std::string& error) const {
    // The edited JSON is turned back into text because the parser takes texts. 18 is the number of
    // stages it must find.
    return scene::ParseEconomyContent(economy.dump(), achievements.dump(), tutorial.dump(), 18, out, error);
  }
};

TEST(EconomyContent, TheGamesFilesLoadAndFeelGoodEarly) {
  scene::EconomyContent e;
  std::string error;
  ASSERT_TRUE(Files().Parse(e, error)) << error;
  ASSERT_EQ(e.rewardAssets.size(), 18u);
  // Comparing with the first reward is enough: it must be the smallest, while the others may come
  // in any order.
  for (const auto& stage : e.rewardAssets)
    for (const auto& r : stage) EXPECT_GE(r->coinValue, stage.front()->coinValue);
  const auto& boxes = e.upgrades[static_cast<size_t>(Upgrade::boxWaitTime)];
  // The first crate upgrade is affordable with the starting 100 coins, and the tutorial's purchases too.
  EXPECT_LE(std::stoi(boxes.costInCoins.front()) + std::stoi(e.tutorialPuxPrice), 100);
  EXPECT_EQ(e.tutorialSteps.front().instructions, "breakBox");
  EXPECT_EQ(e.tutorialSteps[1].instructions, "breakBox");
}

TEST(EconomyContent, ABadFieldNamesItsFileAndField) {
  struct Case {
    std::function<void(Files&)> spoil;
    std::string error;
  };
  // Each case starts from valid files and breaks one field, so the message can only be about that
  // field. For example, rewards of 5 and 3 fail at index 1 because 3 is below the first, and
  // erasing stage 17 leaves fewer than the 18 required.
  const Case cases[] = {
      {[](Files& f) {
         f.economy["stages"][2]["rewards"] = {5, 3};
       },
       "content/economy.json: stages[2].rewards[1]: the first reward must be the smallest"},
      {[](Files& f) { f.economy["upgrades"][0]["costInCoins"].erase(0); },
       "content/economy.json: upgrades[0].costInCoins: expected one coin and one diamond price per level "
       "(5)"},
      {[](Files& f) { f.economy["shop"][1]["coinPrice"] = "1.5K"; },
       "content/economy.json: shop[1].coinPrice: expected a whole number as text, like \"150\""},
      {[](Files& f) { f.economy["stages"].erase(17); },
       "content/economy.json: stages: expected a list of at least 18"},
      {[](Files& f) { f.achievements["achievements"][0]["kind"] = "Jump"; },
       "content/achievements.json: achievements[0].kind: \"Jump\" is not a kind of achievement"},
      {[](Files& f) { f.achievements["achievements"][3]["tier"] = 2; },
       "content/achievements.json: achievements[3].tier: expected a whole number from 0 to 1"},
      {[](Files& f) { f.tutorial["steps"][0].erase("text"); },
       "content/tutorial.json: steps[0].text: missing"},
  };
  for (const Case& c : cases) {
    // Read afresh for every case; otherwise the damage of an earlier case would be reported first.
    Files f;
    c.spoil(f);
    scene::EconomyContent e;
    // A value put in beforehand: if the parser wrote fields before it had checked everything, 42
    // could be overwritten.
    e.boxLimitInMap = 42;
    std::string error;
    EXPECT_FALSE(f.Parse(e, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(e.boxLimitInMap, 42) << "nothing is taken from a bad file";
  }
}

TEST(EconomyContent, NotJsonIsAnError) {
  scene::EconomyContent e;
  std::string error;
  // Only the economy text is broken here; the other two are the real files.
  EXPECT_FALSE(
      scene::ParseEconomyContent("{", Read("achievements.json"), Read("tutorial.json"), 18, e, error));
  EXPECT_EQ(error, "content/economy.json: not valid JSON");
}

}  // namespace
