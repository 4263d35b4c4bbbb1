#include "scene/game_scene.h"

#include <string>

#include "core/data_displayer.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/object_activators.h"
#include "core/pool_manager.h"
#include "core/random_position_returner.h"
#include "core/world_camera_position.h"
#include "host/camera.h"
#include "host/physics.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/event_system.h"
#include "scene/build_economy.h"
#include "scene/build_merging.h"
#include "scene/interface.h"
#include "ui/audio_manager_ui.h"
#include "scene/pux_templates.h"

namespace scene {
namespace {

// Area volumes only answer "which area is this": they stay out of the pointer's raycasts.
constexpr int kAreaLayer = 2;

WorldCameraPosition* BuildCameraRig(host::Scene& scene, const Content& content, host::Camera*& camera) {
  const CameraTargetContent& first = content.worlds[0].cameraTargets[0];
  host::GameObject* rig = scene.CreateObject("CameraRig");
  rig->transform()->localPosition = first.position;
  rig->transform()->localRotation = host::Euler(first.rotation);
  host::GameObject* cameraObject = scene.CreateObject("Main Camera", rig->transform());
  cameraObject->tag = "MainCamera";
  camera = cameraObject->AddComponentWith<host::Camera>([&](host::Camera& c) {
    c.fieldOfView = first.fov;
    c.backgroundColor = {0.55f, 0.78f, 0.95f, 1.0f};
  });
  return rig->AddComponentWith<WorldCameraPosition>([&](WorldCameraPosition& w) {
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
}

// The ground lies under everything on it: drawn first, however far its centre is from the camera
// (sorted by its centre, it would cover every Pux standing behind that centre).
class GroundSprite : public host::SpriteRenderer {
 public:
  float SortDepth(const host::Camera& camera) const override { return camera.farClipPlane * 2.0f; }
};

RandomPositionReturner* BuildAreas(host::Scene& scene, const Content& content) {
  host::GameObject* root = scene.CreateObject("Areas");
  std::vector<AreaPositionReturner> worlds;
  host::Renderer* renderer = host::Renderer::Current();
  for (size_t w = 0; w < content.worlds.size(); ++w) {
    AreaPositionReturner areas;
    for (size_t a = 0; a < content.worlds[w].areas.size(); ++a) {
      const AreaContent& area = content.worlds[w].areas[a];
      host::GameObject* go = scene.CreateObject("World" + std::to_string(w) + "Area" + std::to_string(a), root->transform());
      go->layer = kAreaLayer;
      go->transform()->localPosition = area.center;
      areas.areaColliders.push_back(
          go->AddComponentWith<host::BoxCollider>([&](host::BoxCollider& b) { b.size = area.size; }));
      if (!area.ground.empty()) {
        host::GameObject* ground = scene.CreateObject("Ground", go->transform());
        ground->transform()->localRotation = host::Euler({90.0f, 0.0f, 0.0f});  // lies on the x–z plane
        ground->AddComponentWith<GroundSprite>([&](host::SpriteRenderer& s) {
          if (renderer) s.sprite = renderer->LoadSprite(area.ground);
          s.size = {area.size.x + 2.5f, area.size.z + 1.5f};  // a margin of grass round the area
          s.sortingOrder = -100;
        });
      }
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
  out.poolManagerProps = scene.CreateObject("PoolManagerProps")->AddComponentWith<PoolManagerProps>([&](PoolManagerProps& p) {
    p.propsToPool.resize(content.props.size());
    for (size_t i = 0; i < content.props.size(); ++i) {
      p.propsToPool[i].objectToPool = PropPrefab(content, static_cast<int>(i));
      p.propsToPool[i].maxPooledObjects = content.props[i].maxPooledObjects;
    }
  });
}

void BuildActivators(host::Scene& scene, const GameScene& game) {
  host::GameObject* activators = scene.CreateObject("AreaActivators");
  // The buttons of areas 1 and 2 appear with the stages that open those areas.
  const int opensAt[3] = {0, 6, 12};
  for (int a = 1; a < 3; ++a) {
    activators->AddComponentWith<AreaObjectActivator>([&](AreaObjectActivator& act) {
      act.evolutionToReach = opensAt[a];
      act.objectToActivate = game.areaButtons[static_cast<size_t>(a)]->gameObject();
    });
  }
  activators->AddComponentWith<EtherealObjectActivator>([&](EtherealObjectActivator& act) {
    act.etherealEvo = 0;
    act.objectToActivate = game.areaButtons[3]->gameObject();
  });
}

}  // namespace

GameScene BuildGameScene(host::Scene& scene, const Content& content) {
  GameScene game;
  scene.CreateObject("EventSystem")->AddComponent<host::ui::EventSystem>();
  game.audioManager = scene.CreateObject("AudioManager")->AddComponentWith<AudioManagerUI>(
      [&](AudioManagerUI& a) { a.soundFont = content.soundFont; });
  game.worldCameraPosition = BuildCameraRig(scene, content, game.mainCamera);
  game.randomPositionReturner = BuildAreas(scene, content);
  BuildPools(scene, content, game);

  Interface ui = BuildInterface(scene, game.worldCameraPosition);
  game.gameInterface = ui.gameInterface;
  game.tutorialInterface = ui.tutorialInterface;
  game.dataDisplayer = ui.dataDisplayer;
  game.areaButtons = ui.areaButtons;

  game.economyManager = scene.CreateObject("EconomyManager")->AddComponent<EconomyManager>();
  game.gameManager = scene.CreateObject("GameManager")->AddComponentWith<GameManager>([&](GameManager& g) {
    g.puxLimitPerArea = content.puxLimitPerArea;
    g.puxPerArea = content.puxPerArea;
    g.powerBoxMaxQuantity = content.powerBoxMaxQuantity;
    g.layerToBlock = 1 << content.interactablesLayer;
    g.numberOfAreas = content.numberOfAreas;
    g.mainCamera = game.mainCamera;
    g.worldCameraPosition = game.worldCameraPosition;
    g.randomPositionReturner = game.randomPositionReturner;
    g.gameInterfaces = {game.gameInterface, game.tutorialInterface};
    g.dataDisplayer = game.dataDisplayer;
  });
  game.dataDisplayer->gameManager = game.gameManager;
  BuildEconomy(scene, content, game);
  BuildActivators(scene, game);
  BuildMerging(scene, content, game);
  return game;
}

}  // namespace scene
