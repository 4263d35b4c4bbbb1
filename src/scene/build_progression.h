#pragma once
// The progression part of the scene: the daily wheel and customization windows in their canvas
// (screens/daily_wheel.cpp, screens/customization.cpp), and the cosmetics every Pux model carries.
#include <array>

#include "host/scene.h"
#include "scene/content.h"
#include "scene/cosmetic_fit.h"

namespace host {
class SpriteRenderer;
}
class Pux;

namespace scene {

struct GameScene;
struct ProgressionContent;

// The customization preview's square (canvas units): the fits are fractions of it.
inline constexpr float kPreviewSize = 440.0f;

// One holder per place on a Pux model, each with every cosmetic of its place drawn over the model's
// picture at the fitted spot (hidden until worn).
void AddCosmeticHolders(host::GameObject& go, const ProgressionContent* progression, Pux* pux,
                        host::SpriteRenderer* picture, const std::array<CosmeticFit, 2>& fits);
// The fits of a stage's picture (the caller keeps them: one reading per stage).
std::array<CosmeticFit, 2> FitStage(const host::SpriteRenderer* picture);

void BuildProgression(host::Scene& scene, const Content& content, GameScene& game);

}  // namespace scene
