#pragma once
// The scene's part for merging by hand: the pieces of the creature templates (dragging, the ethereal
// Pux and its bar), the merge props, and the objects around them (merge rule, hand, discovery splash,
// pop-up box, off-area notice, settings window, rewarded requests).
#include "core/prefab.h"
#include "host/scene.h"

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
// The EtherealPux of ethereal stage k and, over it, its progress bar shown in the ethereal view.
void AddEtherealPux(host::GameObject& go, const EtherealStageContent& stage, int ordinaryStages, int k,
                    host::SpriteRenderer* picture);
// Merge effect, off-area notice and dropping by prop index; an empty prefab for the other props.
Prefab MergingPropPrefab(const Content& content, int propId);
// Needs the game manager, the camera and the interface of game already built.
void BuildMerging(host::Scene& scene, const Content& content, GameScene& game);

// Object names that automation and tests use.
inline constexpr const char* kPopUpName = "PopUp";
inline constexpr const char* kSettingsWindowName = "SettingsWindow";

}  // namespace scene
