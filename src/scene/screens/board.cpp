// The board: the camera rig over the areas, the areas with their ground and the backdrop behind
// them, the pools of Puxes and props, and the area tabs that open with the stages.
#include <algorithm>
#include <string>
#include <vector>

#include "core/object_activators.h"
#include "core/pool_manager.h"
#include "core/random_position_returner.h"
#include "core/world_camera_position.h"
#include "host/camera.h"
#include "host/physics.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/pux_templates.h"
#include "scene/screens.h"
#include "ui/backdrop.h"
#include "ui/ground_sprite.h"
#include "ui/view_fit.h"

namespace scene {
namespace {

// Area volumes only answer "which area is this": they stay out of the pointer's raycasts.
constexpr int kAreaLayer = 2;

// World units one repeat of a ground picture covers: the grass keeps blades of a believable size.
constexpr float kGroundTile = 3.0f;
// Each area stands in its own stretch of meadow, as wide as the distance between areas so the
// stretches meet while the camera travels, and deep enough that its far edge stays out of sight.
constexpr host::Vector2 kMeadowSize{30.0f, 70.0f};
constexpr float kMeadowOffsetZ = 20.0f;  // most of it lies behind the area, where the camera looks
// The play area is a sunlit clearing, its rim and the land round it in the area's tints
// (content/world.json); the ethereal place has a dreamy tint of its own.
constexpr host::Color kEtherealTint{0.88f, 0.92f, 1.0f, 1.0f};
constexpr float kEtherealHue = 0.22f;  // green grass turned to a dreamy teal
// The ethereal view looks out low over its meadow to the hills: the meadow reaches far enough back
// to meet them, and wide enough to fill the view side to side (it lies under the areas' own).
constexpr host::Vector2 kEtherealMeadowSize{120.0f, 240.0f};

host::SpriteRenderer* AddGround(host::Scene& scene, host::GameObject* parent, const char* name,
                                const host::Sprite& sprite, host::Vector3 offset, host::Vector2 size,
                                host::Color tint, int order) {
  host::GameObject* ground = scene.CreateObject(name, parent->transform());
  ground->transform()->localPosition = offset;
  ground->transform()->localRotation = host::Euler({90.0f, 0.0f, 0.0f});  // lies on the x–z plane
  return ground->AddComponentWith<GroundSprite>([&](host::SpriteRenderer& s) {
    s.sprite = sprite;
    s.size = size;
    s.tiling = size / kGroundTile;
    s.color = tint;
    s.sortingOrder = order;
  });
}

}  // namespace

WorldCameraPosition* BuildCameraRig(host::Scene& scene, const Content& content, host::Camera*& camera) {
  const CameraTargetContent& first = content.worlds[0].cameraTargets[0];
  host::GameObject* rig = scene.CreateObject("CameraRig");
  rig->transform()->localPosition = first.position;
  rig->transform()->localRotation = host::Euler(first.rotation);
  host::GameObject* cameraObject = scene.CreateObject("Main Camera", rig->transform());
  cameraObject->tag = "MainCamera";
  camera = cameraObject->AddComponentWith<host::Camera>([&](host::Camera& c) {
    c.fieldOfView = first.fov;
    c.backgroundColor = {0.40f, 0.62f, 0.24f,
                         1.0f};  // the far meadow's, should anything slip past the backdrop
  });
  WorldCameraPosition* position = rig->AddComponentWith<WorldCameraPosition>([&](WorldCameraPosition& w) {
    w.mainCamera = camera;
    w.moveSpeed = content.moveSpeed;
    for (const WorldContent& world : content.worlds) {
      WorldPosition p;
      for (const CameraTargetContent& t : world.cameraTargets) {
        p.cameraAreaPositions.push_back(t.position);
        p.cameraAreaRotations.push_back(host::Euler(t.rotation));
        p.fovValues.push_back(t.fov);
      }
      w.worldPositions.push_back(p);
    }
  });
  cameraObject->AddComponentWith<ViewFit>([&](ViewFit& f) {
    f.rig = position;
    f.camera = camera;
  });
  return position;
}

RandomPositionReturner* BuildAreas(host::Scene& scene, const Content& content) {
  host::GameObject* root = scene.CreateObject("Areas");
  // Each area's sky and hills, at the camera's place over it.
  root->AddComponentWith<Backdrop>([&](Backdrop& b) {
    if (content.worlds.empty()) return;
    const WorldContent& world = content.worlds[0];
    for (size_t a = 0; a < world.areas.size() && a < world.cameraTargets.size(); ++a) {
      const AreaContent& area = world.areas[a];
      auto colour = [](host::Vector3 c) { return host::Color{c.x, c.y, c.z, 1.0f}; };
      b.looks.push_back({world.cameraTargets[a].position.x, colour(area.skyTop), colour(area.skyHorizon),
                         colour(area.farHills), colour(area.nearHills), colour(area.farLand),
                         colour(area.nearLand)});
    }
    // The ethereal place keeps the plain sky of its own.
    if (world.cameraTargets.size() > world.areas.size())
      b.looks.push_back(BackdropLook{world.cameraTargets[world.areas.size()].position.x});
    std::sort(b.looks.begin(), b.looks.end(),
              [](const BackdropLook& l, const BackdropLook& r) { return l.x < r.x; });
  });
  std::vector<AreaPositionReturner> worlds;
  auto sprite = [](const std::string& path) { return LoadSprite(path); };
  for (size_t w = 0; w < content.worlds.size(); ++w) {
    const WorldContent& world = content.worlds[w];
    AreaPositionReturner areas;
    std::string meadowPicture;
    for (size_t a = 0; a < world.areas.size(); ++a) {
      const AreaContent& area = world.areas[a];
      host::GameObject* go =
          scene.CreateObject("World" + std::to_string(w) + "Area" + std::to_string(a), root->transform());
      go->layer = kAreaLayer;
      go->transform()->localPosition = area.center;
      areas.areaColliders.push_back(
          go->AddComponentWith<host::BoxCollider>([&](host::BoxCollider& b) { b.size = area.size; }));
      if (area.ground.empty()) continue;
      if (meadowPicture.empty()) meadowPicture = area.meadow;  // the first area's, for the ethereal place
      // A margin of clearing round the area, so Puxes at its edge still stand on it.
      AddGround(scene, go, "Ground", sprite(area.ground), {0.0f, 0.0f, 0.0f},
                {area.size.x + 1.5f, area.size.z + 1.5f}, host::Color::White(), -100);
      // A darker rim round the clearing, like trodden ground, so its edge reads at a glance.
      AddGround(scene, go, "Edge", sprite(area.edge), {0.0f, 0.0f, 0.0f},
                {area.size.x + 1.9f, area.size.z + 1.9f},
                {area.edgeTint.x, area.edgeTint.y, area.edgeTint.z, 1.0f}, -105);
      AddGround(scene, go, "Meadow", sprite(area.meadow), {0.0f, -0.01f, kMeadowOffsetZ}, kMeadowSize,
                {area.meadowTint.x, area.meadowTint.y, area.meadowTint.z, 1.0f}, -110);
    }
    if (!meadowPicture.empty() || !world.etherealGround.empty()) {
      host::GameObject* place =
          scene.CreateObject("World" + std::to_string(w) + "EtherealPlace", root->transform());
      place->transform()->localPosition = world.etherealPoint;
      if (!meadowPicture.empty())
        AddGround(scene, place, "Meadow", sprite(meadowPicture),
                  {0.0f, -0.01f, kEtherealMeadowSize.y * 0.5f - 15.0f}, kEtherealMeadowSize, kEtherealTint,
                  -115)
            ->material.SetFloat("_PuxColor", kEtherealHue);
      // The ethereal Pux's own clearing: one round picture, not a repeated tile.
      if (!world.etherealGround.empty())
        AddGround(scene, place, "Clearing", sprite(world.etherealGround), {0.0f, 0.0f, 0.0f},
                  {world.etherealGroundSize, world.etherealGroundSize}, host::Color::White(), -100)
            ->tiling = {1.0f, 1.0f};
    }
    worlds.push_back(std::move(areas));
  }
  return root->AddComponentWith<RandomPositionReturner>(
      [&](RandomPositionReturner& r) { r.worldAreasPositions = std::move(worlds); });
}

void BuildPools(host::Scene& scene, const Content& content, GameScene& out) {
  host::GameObject* startY = scene.CreateObject("StartYPoint");
  startY->transform()->localPosition = {0.0f, content.startYPoint, 0.0f};
  out.poolManager = scene.CreateObject("PoolManager")->AddComponentWith<PoolManager>([&](PoolManager& p) {
    p.startYPoint = startY->transform();
    p.objectsToPool.resize(content.stages.size());
    for (size_t s = 0; s < content.stages.size(); ++s) {
      p.objectsToPool[s].objectToPool = PuxPrefab(content, static_cast<int>(s));
      p.objectsToPool[s].maxPooledObjects = content.stagePoolSize;
    }
    p.objectsToPoolEthereal.resize(content.etherealStages.size());
    for (size_t e = 0; e < content.etherealStages.size(); ++e) {
      p.objectsToPoolEthereal[e].objectToPool = EtherealPuxPrefab(content, static_cast<int>(e), 0);
      p.objectsToPoolEthereal[e].maxPooledObjects = content.etherealPoolSize;
    }
  });
  out.poolManagerProps =
      scene.CreateObject("PoolManagerProps")->AddComponentWith<PoolManagerProps>([&](PoolManagerProps& p) {
        p.propsToPool.resize(content.props.size());
        // Every Pux of a full board may pay out at once: the payout pools keep a copy for each, so a
        // full board's payouts never create or destroy objects. Only the area in view shows its
        // payouts: a full area's copies are made at the start, not in the frames of its payouts.
        const int fullBoard = content.puxLimitPerArea * content.numberOfAreas;
        for (size_t i = 0; i < content.props.size(); ++i) {
          p.propsToPool[i].objectToPool = PropPrefab(content, static_cast<int>(i));
          p.propsToPool[i].maxPooledObjects = content.props[i].maxPooledObjects;
          if (i == PROP_COIN_INDICATOR || i == PROP_DROPPING) {
            p.propsToPool[i].maxPooledObjects = std::max(p.propsToPool[i].maxPooledObjects, fullBoard);
            p.propsToPool[i].prewarmObjects = content.puxLimitPerArea;
          }
        }
      });
}

void BuildAreaActivators(host::Scene& scene, const Content& content, const GameScene& game) {
  host::GameObject* activators = scene.CreateObject("AreaActivators");
  // The button of each area after the first appears with the stage that opens that area.
  for (int a = 1; a < content.numberOfAreas && a < static_cast<int>(game.areaButtons.size()); ++a) {
    activators->AddComponentWith<AreaObjectActivator>([&](AreaObjectActivator& act) {
      act.evolutionToReach = a * content.puxPerArea;
      act.objectToActivate = game.areaButtons[static_cast<size_t>(a)]->gameObject();
    });
  }
  // The ethereal view's button, after the areas', appears with the first ethereal stage.
  activators->AddComponentWith<EtherealObjectActivator>([&](EtherealObjectActivator& act) {
    act.etherealEvo = 0;
    act.objectToActivate = game.areaButtons.back()->gameObject();
  });
}

}  // namespace scene
