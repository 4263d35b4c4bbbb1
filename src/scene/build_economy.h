#pragma once
// The scene's part for coin production, crates, upgrades and the offline collector: their managers
// and prop templates from content, then the economy's screens (shop, upgrades, achievements, lootbox,
// tutorial; scene/screens.h).
#include "core/prefab.h"
#include "host/scene.h"
#include "scene/content.h"
#include "scene/screens.h"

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

}  // namespace scene
