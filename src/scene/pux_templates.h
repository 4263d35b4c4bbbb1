#pragma once
// The templates the pools copy: one per ordinary stage and one per ethereal stage.
#include "core/prefab.h"
#include "scene/content.h"

namespace scene {

Prefab PuxPrefab(const Content& content, int stage);
Prefab EtherealPuxPrefab(const Content& content, int etherealStage, int world);
// Props (crates, effects, notices, droppings) by their index; empty for a prop whose behaviour is
// not in the game yet (its pool then hands out nothing).
Prefab PropPrefab(const Content& content, int propId);

}  // namespace scene
