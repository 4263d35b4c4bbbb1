#pragma once
// The progression part of the scene: the daily wheel and customization windows in their canvas
// (screens/daily_wheel.cpp, screens/customization.cpp), and the cosmetics every Pux model carries.
#include <array>
#include <memory>
#include <optional>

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

// Where a stage wears its head and hand cosmetics: read from its picture once, for all its copies,
// when the first copy wears something.
using StageFits = std::shared_ptr<std::optional<std::array<CosmeticFit, 2>>>;

// One holder per place on a Pux model, each with every cosmetic of its place drawn over the model's
// picture at the fitted spot (hidden until worn, and put in place when the first is worn).
void AddCosmeticHolders(host::GameObject& go, const ProgressionContent* progression, Pux* pux,
                        host::SpriteRenderer* picture, const StageFits& fits);

void BuildProgression(host::Scene& scene, const Content& content, GameScene& game);

}  // namespace scene
