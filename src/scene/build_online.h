#pragma once
// The online managers of the game scene: remote values, gift codes, analytics, version gate and
// news check, with their windows (codes, news) and the log console.
#include "host/scene.h"

namespace scene {

struct GameScene;

void BuildOnline(host::Scene& scene, GameScene& game);

}  // namespace scene
