#pragma once
// The scene's part for coin production, crates, upgrades, the shop, the offline collector, the
// lootbox, the achievements and the tutorial: managers, prop templates and windows, from content.
#include "core/prefab.h"
#include "host/scene.h"
#include "scene/content.h"

class CoinsGenerator;

namespace scene {

struct EconomyContent;
struct GameScene;

// Gives a Pux template its coin production; returns the generator.
CoinsGenerator* AddCoinsGenerator(host::GameObject& pux, const EconomyContent& economy, int stage);
// The templates of the crates, their break effects and the flying coin text; empty for other props.
Prefab EconomyPropPrefab(const Content& content, int propId);
// Nothing without economy content.
void BuildEconomy(host::Scene& scene, const Content& content, GameScene& game);

// Names of interface objects (automation clicks buttons by object name).
inline constexpr const char* kShopButton = "ShopButton";
inline constexpr const char* kUpgradesButton = "UpgradesButton";
inline constexpr const char* kAchievementsButton = "AchievementsButton";

}  // namespace scene
