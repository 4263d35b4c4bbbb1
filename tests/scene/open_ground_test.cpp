/*
 * Checks where new Puxes land on three phone sizes: clear of the interface, unaffected by an open
 * window, and apart from each other. Every test calls Build first, since the scene must be laid
 * out and the camera at rest before a ground point can be matched with what covers it on the
 * screen. The tests then draw random points or spawn Puxes in area 0, and UnderInterface judges
 * the points.
 */
#include "scene/open_ground.h"

#include <gtest/gtest.h>

#include <vector>

#include "../core/game_env.h"
#include "core/game_manager.h"
#include "core/random_position_returner.h"
#include "host/camera.h"
#include "host/log.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "scene/content.h"
#include "scene/game_scene.h"

namespace {

struct Size {
  int width, height;
};

class OpenGround : public testing::TestWithParam<Size> {
 protected:
  // The screen size is static, so it is put back here, which also happens when an assertion has
  // ended the test early.
  ~OpenGround() override { host::Screen::SetSize(540, 960); }

  void Build() {
    host::Screen::SetSize(GetParam().width, GetParam().height);
    host::Prefs::SetInt("Tutorial", 1);
    std::string error;
    ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
    game = scene::BuildGameScene(w.scene(), content);
    host::Log::SetEcho(false);
    w.Step(120);  // loaded, laid out, the camera at rest over area 0
  }

  test::GameEnv env;
  test::GameWorld w;
  scene::Content content;
  scene::GameScene game;
};

TEST_P(OpenGround, NewPuxesNeverLandUnderTheInterface) {
  Build();
  RandomPositionReturner* spots = game.randomPositionReturner;
  int hiddenBefore = 0;
  for (int i = 0; i < 200; ++i) {
    const host::Vector3 p = spots->GetRandomPosition(0, 0);
    EXPECT_FALSE(
        scene::UnderInterface(w.scene(), *game.mainCamera, p, game.gameInterface, game.tutorialInterface))
        << p.x << ", " << p.z;
    // The same ground drawn as the area's box alone: the interface does cover part of it.
    if (scene::UnderInterface(
            w.scene(), *game.mainCamera,
            RandomPositionReturner::RandomPointInBounds(*spots->worldAreasPositions[0].areaColliders[0]),
            game.gameInterface, game.tutorialInterface))
      ++hiddenBefore;
  }
  // Guards the loop above against passing for nothing: if UnderInterface answered false for any
  // point, its 200 checks would hold, but this count would stay at 0.
  EXPECT_GT(hiddenBefore, 0) << "the footprint test sees none of the interface";
}

TEST_P(OpenGround, AnOpenWindowDoesNotMoveWhereAPuxMayLand) {
  Build();
  RandomPositionReturner* spots = game.randomPositionReturner;
  std::vector<host::Vector3> points;
  // closed[i] is the answer for points[i] before the window opens. The same points are asked again
  // later, so the random draw cannot cause a difference.
  std::vector<bool> closed;
  for (int i = 0; i < 200; ++i) {
    points.push_back(
        RandomPositionReturner::RandomPointInBounds(*spots->worldAreasPositions[0].areaColliders[0]));
    closed.push_back(scene::UnderInterface(w.scene(), *game.mainCamera, points.back(), game.gameInterface,
                                           game.tutorialInterface));
  }
  // The shop's rows lie over much of the board while a Pux bought there lands.
  w.scene().Find("ShopWindow")->SetActive(true);
  // Gives the window time to open and lay itself out, so that its rows really are in the way when
  // the points are asked again.
  w.Step(60);
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(scene::UnderInterface(w.scene(), *game.mainCamera, points[i], game.gameInterface,
                                    game.tutorialInterface),
              closed[i])
        << points[i].x << ", " << points[i].z;
}

TEST_P(OpenGround, PuxesKeepTheirDistanceWhileThereIsRoom) {
  Build();
  std::vector<host::Vector3> placed;
  // Eight Puxes make 28 pairs, compared below. Distance is taken on the ground, from x and z, so
  // height plays no part, and one percent is allowed for rounding.
  for (int i = 0; i < 8; ++i) {
    host::GameObject* pux = game.gameManager->SpawnBoughtPux(0, 0);
    ASSERT_NE(pux, nullptr);
    placed.push_back(pux->transform()->position());
  }
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_GE(glm::length(host::Vector2(placed[i].x - placed[j].x, placed[i].z - placed[j].z)),
                scene::kSpawnClearance * 0.99f)
          << i << " and " << j;
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, OpenGround,
                         testing::Values(Size{540, 960}, Size{720, 1600}, Size{1080, 2400}),
                         [](const testing::TestParamInfo<Size>& i) {
                           // gtest takes letters, digits and underscores in a test name, hence the
                           // "x" between the numbers, as in 540x960.
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
