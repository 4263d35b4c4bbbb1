#pragma once
// Builds the game's scene from its content: the managers, the pools and their templates, the camera
// rig, the areas, and the interface roots, with every reference between them wired.
//
//   scene::Content content;
//   std::string error;
//   if (!scene::LoadContent(scene::ContentDir(), content, error)) { /* show error */ }
//   scene::GameScene game = scene::BuildGameScene(hostScene, content);
//
// The start routine of the game manager runs at the first frame.
#include <array>
#include <vector>

#include "host/scene.h"
#include "scene/content.h"

namespace host {
class Camera;
class ParticleSystem;
}  // namespace host
namespace host::ui {
class Button;
}
class GameManager;
class EconomyManager;
class PoolManager;
class PoolManagerProps;
class RandomPositionReturner;
class WorldCameraPosition;
class DataDisplayer;
class AudioManagerUI;
class PuxMagnet;
class PuxCodeAsk;

namespace scene {

// What the builder made, for the program and the tests (every manager is also its own Instance).
struct GameScene {
  GameManager* gameManager = nullptr;
  EconomyManager* economyManager = nullptr;
  PoolManager* poolManager = nullptr;
  PoolManagerProps* poolManagerProps = nullptr;
  RandomPositionReturner* randomPositionReturner = nullptr;
  WorldCameraPosition* worldCameraPosition = nullptr;
  DataDisplayer* dataDisplayer = nullptr;
  AudioManagerUI* audioManager = nullptr;
  host::Camera* mainCamera = nullptr;
  host::GameObject* gameInterface = nullptr;      // the normal interface
  host::GameObject* tutorialInterface = nullptr;  // the tutorial's interface
  host::GameObject* gameplayCanvas = nullptr;     // the currency canvas, hidden with the rest by the splash
  std::vector<host::ui::Button*> areaButtons;     // areas 0..2, then the ethereal view
  PuxMagnet* puxMagnet = nullptr;                 // the powers (BuildPowers)
  host::ParticleSystem* magnetParticle = nullptr;
  host::GameObject* cookieStore = nullptr;
  PuxCodeAsk* codeAsk = nullptr;  // runs the codes window
};

GameScene BuildGameScene(host::Scene& scene, const Content& content);

// Names of the interface objects (automation clicks buttons and reads texts by object name).
inline constexpr std::array<const char*, 4> kCurrencyTextNames = {"CoinsText", "DiamondsText", "TicketsText",
                                                                  "SkippersText"};
inline constexpr std::array<const char*, 4> kAreaButtonNames = {"Area0Button", "Area1Button", "Area2Button",
                                                                "EtherealButton"};

}  // namespace scene
