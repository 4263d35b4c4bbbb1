/*
 * Makes the prefabs for creatures and props. A creature prefab carries a name, a position and a
 * build function that later fills an empty object with its picture, components and stage data.
 * Both creature kinds share the same picture setup and differ in what is added around it. The
 * build functions hold copies of the values they need rather than a reference to the content, and
 * the order in which they add components matters, because later steps use earlier ones.
 */
#include "scene/pux_templates.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "creatures/anim_pux.h"
#include "creatures/pux.h"
#include "creatures/pux_color_and_effects.h"
#include "creatures/pux_visual_hide.h"
#include "host/physics.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "scene/build_economy.h"
#include "scene/build_merging.h"
#include "scene/build_progression.h"

namespace scene {
namespace {

// Feet sit near the bottom of the creature pictures (row 236 of 256).
constexpr host::Vector2 kFeetPivot{0.5f, 20.0f / 256.0f};

// With no current renderer the result is an empty sprite, so creatures can still be built without
// graphics.
host::Sprite LoadCreatureSprite(const std::string& path, float pixelsPerUnit) {
  host::Renderer* renderer = host::Renderer::Current();
  if (!renderer) return {};
  host::Sprite sprite = renderer->LoadSprite(path, pixelsPerUnit);
  // Row 236 of 256 is 20 rows above the bottom edge, about 0.078 of the height, so the object's
  // own position falls at the drawn feet.
  sprite.pivot = kFeetPivot;
  return sprite;
}

// The picture child and the components every creature picture has; returns the picture's renderer.
host::SpriteRenderer* AddPicture(host::GameObject& go, const host::Sprite& sprite, float breathingFactor,
                                 int layer) {
  // The picture is a child so that the animation gets its transform and not that of the parent,
  // which holds the gameplay components.
  host::GameObject* picture = go.scene()->CreateObject("Picture", go.transform());
  picture->layer = layer;
  auto* spr = picture->AddComponentWith<host::SpriteRenderer>([&](host::SpriteRenderer& s) {
    s.sprite = sprite;
    s.faceCamera = true;
  });
  go.AddComponentWith<AnimPux>([&](AnimPux& a) {
    a.transformAnimate = picture->transform();
    a.breathingFactor = breathingFactor;
  });
  go.AddComponentWith<PuxVisualHide>([&](PuxVisualHide& v) { v.visuals = {picture}; });
  return spr;
}

}  // namespace

// The stage must be a valid index into content.stages, and its world and area must be valid too.
Prefab PuxPrefab(const Content& content, int stage) {
  const StageContent& s = content.stages[static_cast<size_t>(stage)];
  const WorldContent& world = content.worlds[static_cast<size_t>(s.world)];
  Prefab prefab;
  prefab.name = "Pux" + std::to_string(stage);
  prefab.position = world.areas[static_cast<size_t>(s.area)].center;
  // Made once per prefab and captured as a shared pointer, so all the objects built from this
  // prefab use the same fits.
  auto fits = std::make_shared<StageFits::element_type>();
  // s names a reference, but capturing it by value copies the whole stage entry into the function.
  prefab.build = [s, stage, economy = content.economy, progression = content.progression, fits,
                  layer = content.interactablesLayer, ppu = content.pixelsPerUnit,
                  breathing = content.breathingFactor](host::GameObject& go) {
    go.tag = "Pux";
    go.layer = layer;
    host::SpriteRenderer* spr = AddPicture(go, LoadCreatureSprite(s.sprite, ppu), breathing, layer);
    go.AddComponentWith<host::SphereCollider>([](host::SphereCollider& c) {
      // The sphere reaches from 0.05 to 1.15 above the feet and is 1.1 wide.
      c.radius = 0.55f;
      c.center = {0.0f, 0.6f, 0.0f};
    });
    go.AddComponentWith<Pux>([&](Pux& p) {
      p.evolutionIndex = stage;
      p.worldIndex = s.world;
      p.areaIndex = s.area;
      p.puxName = s.name;
      p.puxDescription = s.description;
      p.newRenderer = spr;
    });
    // Must come after Pux is added, since the generator is stored in that component. Without
    // economy data the creature gets no generator.
    if (economy) go.GetComponent<Pux>()->coinsGenerator = AddCoinsGenerator(go, *economy, stage);
    go.AddComponentWith<PuxColorAndEffects>([&](PuxColorAndEffects& c) { c.spr = spr; });
    if (progression) AddCosmeticHolders(go, progression.get(), go.GetComponent<Pux>(), spr, fits);
    AddPuxDragging(go);
  };
  return prefab;
}

// The position comes from the world's ethereal point, so the same stage can be placed in whichever
// world is passed.
Prefab EtherealPuxPrefab(const Content& content, int etherealStage, int world) {
  const EtherealStageContent& s = content.etherealStages[static_cast<size_t>(etherealStage)];
  Prefab prefab;
  prefab.name = "EtherealPux" + std::to_string(etherealStage);
  prefab.position = content.worlds[static_cast<size_t>(world)].etherealPoint;
  // Areas count from 0, so the number of areas is also the index of the ethereal view that follows
  // them: with 4 areas, the view is 4.
  prefab.build = [s, etherealStage, ordinary = static_cast<int>(content.stages.size()),
                  layer = content.interactablesLayer, ppu = content.pixelsPerUnit,
                  breathing = content.breathingFactor, view = content.numberOfAreas](host::GameObject& go) {
    go.tag = "Pux";
    go.layer = layer;
    host::SpriteRenderer* spr = AddPicture(go, LoadCreatureSprite(s.sprite, ppu), breathing, layer);
    AddEtherealPux(go, s, ordinary, etherealStage, view, spr);
    go.AddComponentWith<PuxColorAndEffects>([&](PuxColorAndEffects& c) { c.spr = spr; });
  };
  return prefab;
}

// The economy's props are tried first. An empty prefab means it has none for this id, and the
// merging answer is then returned as it is, even when empty.
Prefab PropPrefab(const Content& content, int propId) {
  if (Prefab economyProp = EconomyPropPrefab(content, propId)) return economyProp;
  return MergingPropPrefab(content, propId);
}

}  // namespace scene
