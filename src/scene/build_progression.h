#pragma once
// The daily wheel window and the customization window, the two side buttons that open them, and
// the cosmetics every Pux model carries.
#include <array>

#include "host/scene.h"
#include "scene/content.h"
#include "scene/cosmetic_fit.h"

namespace host {
class SpriteRenderer;
}
class Pux;

namespace scene {
struct ProgressionContent;
}

namespace scene {

struct GameScene;

// Names for automation (click NAME) and the dump.
inline constexpr const char* kRouletteButton = "RouletteButton";
inline constexpr const char* kCustomizationButton = "CustomizationButton";
inline constexpr const char* kRouletteWindow = "RouletteWindow";
inline constexpr const char* kCustomizationWindow = "CustomizationWindow";

// One holder per place on a Pux model, each with every cosmetic of its place drawn over the
// model's picture at the fitted spot (hidden until worn).
void AddCosmeticHolders(host::GameObject& go, const ProgressionContent* progression, Pux* pux,
                        host::SpriteRenderer* picture, const std::array<CosmeticFit, 2>& fits);
// The fits of a stage's picture (computed once per stage by the caller).
std::array<CosmeticFit, 2> FitStage(const host::SpriteRenderer* picture);

void BuildProgression(host::Scene& scene, const Content& content, GameScene& game);

}  // namespace scene
