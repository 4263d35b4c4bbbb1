#pragma once
// A headless game for core tests: a temporary data folder, a memory settings store, and a small board
// (creature pools, three area volumes, the camera rig and the game manager) built in code.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../host/temp_folder.h"
#include "core/data_displayer.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "core/random_position_returner.h"
#include "core/save_system.h"
#include "core/world_camera_position.h"
#include "creatures/pux.h"
#include "host/camera.h"
#include "host/data_folder.h"
#include "host/physics.h"
#include "host/settings_store.h"
#include "test_world.h"

namespace test {

// One data folder and one settings store that outlive the scenes of a test, so a test can restart.
class GameEnv {
 public:
  // The store opens in the data folder, so settings written before the first world are kept.
  GameEnv() {
    host::DataFolder::Init(folder.path());
    host::Prefs::OpenInDataFolder();
  }
  // What the last frame left to commit is written now, into the folder, before it is removed.
  ~GameEnv() {
    host::DataFolder::Init(folder.path());
    host::Prefs::Close();
  }

  // The file once the frame's commit is done (board changes are committed at the end of the frame).
  std::optional<std::string> SaveText() const {
    host::Prefs::Save();
    return host::DataFolder::Read("savedata.pux");
  }
  void WriteSave(const std::string& text) const { host::DataFolder::Write("savedata.pux", text); }

  TempFolder folder;
};

// A test world whose settings store is the SQLite file of the data folder, so what one world stored
// is there for the next (a restart), as it is for the game.
class GameWorld : public TestWorld {
 public:
  GameWorld() { host::Prefs::OpenInDataFolder(); }
  ~GameWorld() { host::Prefs::Close(); }
};

struct Board {
  GameManager* gm = nullptr;
  PoolManager* pools = nullptr;
  RandomPositionReturner* areas = nullptr;
  WorldCameraPosition* rig = nullptr;
  host::Camera* camera = nullptr;
  EconomyManager* economy = nullptr;
};

// Stages 0..stages-1, puxPerArea stages per area; area a spans x in [a*20-5, a*20+5], z in [-5, 5].
inline Board BuildBoard(TestWorld& w, int stages = 18, int puxPerArea = 6) {
  Board b;
  host::GameObject* rigObject = w.Create("CameraRig");
  host::GameObject* camObject = w.Create("Main Camera", rigObject->transform());
  camObject->tag = "MainCamera";
  b.camera = camObject->AddComponent<host::Camera>();
  b.rig = rigObject->AddComponentWith<WorldCameraPosition>([&](WorldCameraPosition& c) {
    WorldPosition world;
    for (int a = 0; a < 4; ++a) {
      world.cameraAreaPositions.push_back({a * 20.0f, 8.0f, -12.0f});
      world.cameraAreaRotations.push_back(host::Euler({30.0f, 0.0f, 0.0f}));
      world.fovValues.push_back(60.0f);
    }
    c.worldPositions.push_back(world);
  });

  host::GameObject* areaRoot = w.Create("Areas");
  std::vector<host::BoxCollider*> boxes;
  for (int a = 0; a < 3; ++a) {
    host::GameObject* area = w.Create("Area" + std::to_string(a), areaRoot->transform());
    area->transform()->localPosition = {a * 20.0f, 0.0f, 0.0f};
    auto* box = area->AddComponent<host::BoxCollider>();
    box->size = {10.0f, 1.0f, 10.0f};
    boxes.push_back(box);
  }
  b.areas = areaRoot->AddComponentWith<RandomPositionReturner>(
      [&](RandomPositionReturner& r) { r.worldAreasPositions.push_back({boxes}); });

  host::GameObject* startY = w.Create("StartY");
  startY->transform()->localPosition = {0.0f, 0.5f, 0.0f};
  b.pools = w.Create("PoolManager")->AddComponentWith<PoolManager>([&](PoolManager& p) {
    p.startYPoint = startY->transform();
    p.objectsToPool.resize(static_cast<size_t>(stages));
    for (int s = 0; s < stages; ++s) {
      PoolBox& box = p.objectsToPool[static_cast<size_t>(s)];
      box.maxPooledObjects = 10;
      box.objectToPool.name = "Pux" + std::to_string(s);
      box.objectToPool.position = {(s / puxPerArea) * 20.0f, 0.0f, 0.0f};
      box.objectToPool.build = [s, puxPerArea](host::GameObject& go) {
        go.tag = "Pux";
        go.AddComponentWith<Pux>([&](Pux& pux) {
          pux.evolutionIndex = s;
          pux.worldIndex = 0;
          pux.areaIndex = s / puxPerArea;
        });
      };
    }
  });
  b.economy = w.Create("EconomyManager")->AddComponent<EconomyManager>();
  b.gm = w.Create("GameManager")->AddComponentWith<GameManager>([&](GameManager& g) {
    g.puxPerArea = puxPerArea;
    g.puxLimitPerArea = 12;
    g.worldCameraPosition = b.rig;
    g.randomPositionReturner = b.areas;
  });
  return b;
}

}  // namespace test

namespace test {

// A started game on an empty data folder (no tutorial finished unless the test says so first).
class StartedGame : public testing::Test {
 protected:
  void SetUp() override {
    b = BuildBoard(w);
    w.Step();
  }
  GameEnv env;
  GameWorld w;
  Board b;
};

}  // namespace test
