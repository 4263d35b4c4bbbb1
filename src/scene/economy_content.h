#pragma once
// The data of coin production, crates, upgrades, the shop, the achievements and the tutorial, read from
// content/economy.json, achievements.json and tutorial.json and checked at start.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/achievement.h"
#include "core/coin_type.h"
#include "economy/coin_reward.h"
#include "economy/upgrade.h"
#include "host/math.h"
#include "scene/powers_content.h"

namespace scene {

struct StageEconomyContent {
  std::vector<int> rewards;  // smallest first
  float secondsBetweenDrops = 5.0f;
  float secondsBetweenCookieDrops = 1.5f;
};

struct UpgradeContent {
  std::string name;
  std::string description;
  FloatUpgradeValueHolder holder;  // by level; the maximum level is its last index
  std::vector<std::string> costInCoins;
  std::vector<std::string> costInDiamonds;
};

struct ShopRowContent {
  int stage = 0;
  std::string coinPrice;
  std::string diamondPrice;
};

struct AchievementRowContent {
  Achievement kind = Achievement::Empty;
  int tier = 0;
  int goal = 1;
  coinType currency = coinType::Coin;
  std::string reward;
  std::string description;
};

struct TutorialStepContent {
  std::string text;
  std::string instructions;
  std::string show;  // the interface object shown during the step (empty: none)
  std::string keep;  // shown from this step to the end (empty: none)
};

struct EconomyContent {
  // economy.json
  float probabilityMaster = 1.0f;
  float powerUpSeconds = 30.0f;
  int extraCoinReward = 1;
  float coinTextSeconds = 0.8f;
  FloatUpgradeValueHolder coinTextScaleByArea;
  FloatUpgradeValueHolder droppingScaleByArea;
  std::vector<StageEconomyContent> stages;  // index = stage
  int boxLimitInMap = 6;
  int countTillPowerBox = 6;
  std::array<UpgradeContent, kUpgradeCount> upgrades;  // index = Upgrade (entry 0 unused)
  std::vector<ShopRowContent> shop;
  // achievements.json
  std::vector<AchievementRowContent> achievements;
  // tutorial.json
  host::Vector3 firstBoxPos{0.0f};
  host::Vector3 secondBoxPos{0.0f};
  int tutorialPuxStage = 0;
  std::string tutorialPuxPrice;
  std::vector<TutorialStepContent> tutorialSteps;

  // powers.json
  PowersContent powers;

  // The reward assets the generators point to: rewardAssets[s][i] for reward i of stage s.
  std::vector<std::vector<std::unique_ptr<CoinReward>>> rewardAssets;
};

// stageCount: the stages of stages.json; every stage needs its rewards. On failure error names the
// file and the field, e.g. "content/economy.json: upgrades[1].costInCoins: 3 prices for 4 levels".
bool ParseEconomyContent(const std::string& economyJson, const std::string& achievementsJson,
                         const std::string& tutorialJson, int stageCount, EconomyContent& out,
                         std::string& error);
// Also reads powers.json into out.powers.
bool LoadEconomyContent(const std::string& folder, int stageCount, EconomyContent& out, std::string& error);

}  // namespace scene
