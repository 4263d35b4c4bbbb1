#pragma once
// The scene's part for the three timed powers: the magnet with its particle at the finger, the crate
// rain, the cookie button's dragged cookie, and the components behind the powers' buttons and windows
// (src/scene/screens/powers.cpp).
#include "host/scene.h"
#include "scene/content.h"

class CoinsGenerator;

namespace scene {

struct GameScene;

// Before BuildMerging: the hand and the pop-up box take the magnet, its particle and the cookie shop
// from game. windows: the window canvas of the economy. Nothing without economy content.
void BuildPowers(host::Scene& scene, const Content& content, GameScene& game, host::GameObject* windows);
// The glow round a Pux that shows a cookie's effect (hidden until one runs).
void AddCookieGlow(host::GameObject& pux, CoinsGenerator& generator);

}  // namespace scene
