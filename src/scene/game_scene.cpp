/*
 * Builds the scene in dependency order, collecting pointers in one GameScene that later builders
 * receive and read. The camera rig, areas and interface come first because the game manager is
 * wired to them; the economy, merging and progression builders follow once both managers exist. A
 * step moved ahead of the one that fills its pointers would see null.
 */
#include "scene/game_scene.h"

#include "core/data_displayer.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "host/ui/event_system.h"
#include "scene/build_ads.h"
#include "scene/build_economy.h"
#include "scene/build_merging.h"
#include "scene/build_progression.h"
#include "scene/open_ground.h"
#include "scene/screens.h"
#include "ui/audio_manager_ui.h"

namespace scene {

GameScene BuildGameScene(host::Scene& scene, const Content& content) {
  GameScene game;
  scene.CreateObject("EventSystem")->AddComponent<host::ui::EventSystem>();
  game.audioManager =
      scene.CreateObject("AudioManager")->AddComponentWith<AudioManagerUI>([&](AudioManagerUI& a) {
        a.soundFont = content.soundFont;
      });
  // Also fills game.mainCamera through the last argument. BuildHud needs the returned position
  // object, so the rig precedes it.
  game.worldCameraPosition = BuildCameraRig(scene, content, game.mainCamera);
  game.randomPositionReturner = BuildAreas(scene, content);
  BuildPools(scene, content, game);

  Interface ui = BuildHud(scene, game.worldCameraPosition);
  game.gameInterface = ui.gameInterface;
  game.tutorialInterface = ui.tutorialInterface;
  game.gameplayCanvas = ui.gameplayCanvas;
  game.dataDisplayer = ui.dataDisplayer;
  game.areaButtons = ui.areaButtons;

  BuildLoadingScreen(scene);
  game.economyManager = scene.CreateObject("EconomyManager")->AddComponent<EconomyManager>();
  game.gameManager = scene.CreateObject("GameManager")->AddComponentWith<GameManager>([&](GameManager& g) {
    g.puxLimitPerArea = content.puxLimitPerArea;
    g.puxPerArea = content.puxPerArea;
    g.powerBoxMaxQuantity = content.powerBoxMaxQuantity;
    // Turns a layer index into a bit mask: layer 8 becomes 256.
    g.layerToBlock = 1 << content.interactablesLayer;
    g.numberOfAreas = content.numberOfAreas;
    g.mainCamera = game.mainCamera;
    g.worldCameraPosition = game.worldCameraPosition;
    g.randomPositionReturner = game.randomPositionReturner;
    g.gameInterfaces = {game.gameInterface, game.tutorialInterface};
    g.dataDisplayer = game.dataDisplayer;
  });
  // The two objects refer to each other. The displayer is made first, with the interface, so its
  // link back has to wait until here.
  game.dataDisplayer->gameManager = game.gameManager;
  BuildEconomy(scene, content, game);
  BuildAreaActivators(scene, content, game);
  BuildMerging(scene, content, game);
  BuildProgression(scene, content, game);
  // The pointers are dereferenced here, so the areas and the camera rig must have been built.
  WireOpenGround(scene, *game.randomPositionReturner, *game.worldCameraPosition, *game.mainCamera,
                 game.gameInterface, game.tutorialInterface, content.interactablesLayer);
  BuildAds(scene);
  return game;
}

}  // namespace scene
