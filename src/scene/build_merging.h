#pragma once
// The scene's part for merging by hand: the pieces of the creature templates (dragging, the ethereal
// Pux and its bar), the merge props, and the objects around them (merge rule, hand, rewarded
// requests), then the screens that go with merging (off-area notice, pop-up, settings, discovery
// splash; scene/screens.h).
#include "core/prefab.h"
#include "host/scene.h"
#include "scene/screens.h"

namespace host {
class SpriteRenderer;
}

namespace scene {

struct Content;
struct EtherealStageContent;
struct GameScene;

// Layer of the ground the hand carries Puxes over (the area volumes stay out of the pointer's rays).
inline constexpr int kHandGroundLayer = 9;

void AddPuxDragging(host::GameObject& go);
// The EtherealPux of ethereal stage k and, over it, its progress bar shown in the ethereal view
// (the view after the areas: its index is the number of areas).
void AddEtherealPux(host::GameObject& go, const EtherealStageContent& stage, int ordinaryStages, int k,
                    int etherealView, host::SpriteRenderer* picture);
// Merge effect, off-area notice and dropping by prop index; an empty prefab for the other props.
Prefab MergingPropPrefab(const Content& content, int propId);
// Needs the game manager, the camera and the interface of game already built.
void BuildMerging(host::Scene& scene, const Content& content, GameScene& game);

}  // namespace scene
