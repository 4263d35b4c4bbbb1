#pragma once
// The scene's part for the three timed powers: the magnet with its particle at the finger, the crate
// rain, the cookie button with its dragged cookie and shop, and their buttons down the left side.
#include "host/scene.h"
#include "scene/content.h"

class CoinsGenerator;
class PuxMagnet;

namespace scene {

struct GameScene;

// Before the hand and the pop-up box, which take the magnet, its particle and the cookie shop from
// game. Nothing without economy content.
void BuildPowers(host::Scene& scene, const Content& content, GameScene& game);
// The glow round a Pux's feet that shows a cookie's effect (hidden until one runs).
void AddCookieGlow(host::GameObject& pux, CoinsGenerator& generator);

// Names of interface objects (automation clicks buttons and reads texts by object name).
inline constexpr const char* kCookieButton = "CookieButton";
inline constexpr const char* kCookieCountText = "CookieCount";
inline constexpr const char* kCookieStoreWindow = "CookieStoreWindow";
inline constexpr const char* kMagnetButton = "MagnetButton";
inline constexpr const char* kCrateRainButton = "CrateRainButton";
inline constexpr const char* kCrateRainOffer = "CrateRainOffer";
inline constexpr const char* kCrateRainVideoButton = "CrateRainVideoButton";
inline constexpr const char* kCrateRainDiamondsButton = "CrateRainDiamondsButton";

}  // namespace scene
