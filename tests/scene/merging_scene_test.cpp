// Merging in the built game scene, driven by the pointer: a drag onto an equal Pux merges, a drag into
// another area glides back, and the windows around merging (pop-up, settings, ethereal bar) are wired.
#include <gtest/gtest.h>

#include "../core/game_env.h"
#include "core/game_manager.h"
#include "creatures/ethereal_pux.h"
#include "creatures/evolution_splash_manager.h"
#include "economy/master_hand.h"
#include "host/backends/null/null_audio.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "scene/build_merging.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "ui/pop_up_manager.h"

namespace {

class MergingScene : public testing::Test {
 protected:
  void Start(const std::string& save) {
    host::Prefs::SetInt("Tutorial", 1);
    env.WriteSave(save);
    std::string error;
    ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
    game = scene::BuildGameScene(w.scene(), content);
    host::Input::Reset();
    w.Step(120);  // loaded, scaled in, the camera has arrived
  }
  host::Vector2 ScreenOf(host::Vector3 p) {
    host::Vector3 s = game.mainCamera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  // A finger drag from one Pux to a world point, in small steps.
  void DragTo(Pux* from, host::Vector3 to) {
    host::Vector3 start = from->transform()->position() + host::Vector3(0, 0.6f, 0);
    host::Vector2 a = ScreenOf(start);
    host::Input::InjectPress(a.x, a.y);
    w.Step();
    host::Vector2 b = ScreenOf(to);
    for (int i = 1; i <= 20; ++i) {
      host::Vector2 p = a + (b - a) * (static_cast<float>(i) / 20.0f);
      host::Input::InjectMove(p.x, p.y);
      w.Step();
    }
    w.Step(20);
    host::Input::InjectRelease();
    w.Step();
  }
  std::vector<int> Stages(int area) {
    std::vector<int> s;
    for (const PuxData& p :
         game.gameManager->gameData.worldData[0].AreaData[static_cast<size_t>(area)].StoredPux)
      s.push_back(p.evolutionIndex);
    return s;
  }
  Pux* Find(int stage, int skip = 0) {
    for (Pux* p : Pux::ActivePuxs)
      if (p->evolutionIndex == stage && skip-- == 0) return p;
    return nullptr;
  }

  test::GameEnv env;
  test::GameWorld w;
  host::AudioSystem audio{host::CreateNullAudioBackend()};
  scene::Content content;
  scene::GameScene game;
};

constexpr const char* kTwoZeros =
    R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":0},{"evolutionIndex":1}]},)"
    R"({"StoredPux":[]},{"StoredPux":[]}]}]})";

TEST_F(MergingScene, DraggingAPuxOntoAnEqualOneMergesThem) {
  Start(kTwoZeros);
  Pux* a = Find(0);
  Pux* b = Find(0, 1);
  ASSERT_TRUE(a && b);
  DragTo(a, b->transform()->position());
  EXPECT_EQ(Stages(0), (std::vector<int>{1, 1}));
  EXPECT_NE(env.SaveText()->find(R"({"StoredPux":[{"evolutionIndex":1},{"evolutionIndex":1}]})"),
            std::string::npos);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered"), 1);  // stage 1 was known: no splash
  EXPECT_FALSE(game.gameManager->evolutionSplashManager->evolutionInProgress);
}

TEST_F(MergingScene, ANewStageShowsTheSplashWithItsNameAndDescription) {
  Start(kTwoZeros);
  DragTo(Find(0), Find(0, 1)->transform()->position());
  DragTo(Find(1), Find(1, 1)->transform()->position());
  EXPECT_EQ(Stages(0), std::vector<int>{2});
  EvolutionSplashManager* splash = game.gameManager->evolutionSplashManager;
  EXPECT_TRUE(splash->evolutionInProgress);
  auto text = [&](const char* n) { return w.scene().Find(n)->GetComponent<host::ui::Text>()->text(); };
  EXPECT_EQ(text("SplashName"), content.stages[2].name);
  EXPECT_EQ(text("SplashDescription"), content.stages[2].description);
  EXPECT_FALSE(w.scene().Find("CurrencyCanvas")->activeSelf());
  w.Step(static_cast<int>((splash->waitToNextAction[0] + splash->waitToNextAction[1]) * 60) + 5);
  EXPECT_FALSE(splash->evolutionInProgress);
  EXPECT_TRUE(w.scene().Find("CurrencyCanvas")->activeSelf());
}

// The side buttons hide with the rest of the gameplay interface while the splash shows, so no
// window can open under the splash's texts, and come back with it.
TEST_F(MergingScene, TheSideButtonsHideWhileTheSplashShows) {
  Start(kTwoZeros);
  const char* buttons[] = {scene::kShopButton, scene::kUpgradesButton, scene::kAchievementsButton};
  for (const char* name : buttons) EXPECT_TRUE(w.scene().Find(name)->activeInHierarchy()) << name;
  DragTo(Find(0), Find(0, 1)->transform()->position());
  DragTo(Find(1), Find(1, 1)->transform()->position());
  EvolutionSplashManager* splash = game.gameManager->evolutionSplashManager;
  ASSERT_TRUE(splash->evolutionInProgress);
  for (const char* name : buttons) EXPECT_FALSE(w.scene().Find(name)->activeInHierarchy()) << name;
  w.Step(static_cast<int>((splash->waitToNextAction[0] + splash->waitToNextAction[1]) * 60) + 5);
  ASSERT_FALSE(splash->evolutionInProgress);
  for (const char* name : buttons) EXPECT_TRUE(w.scene().Find(name)->activeInHierarchy()) << name;
}

TEST_F(MergingScene, DraggingIntoAnotherAreaSendsThePuxBack) {
  Start(kTwoZeros);
  Pux* a = Find(1);
  DragTo(a, content.worlds[0].areas[1].center);
  w.Step(120);
  EXPECT_TRUE(game.randomPositionReturner->IsInside(a->transform()->position(), 0, 0, false));
  EXPECT_EQ(Stages(0).size(), 3u);
}

TEST_F(MergingScene, ARefusedPurchaseOpensTheNotEnoughBox) {
  Start(kTwoZeros);
  EXPECT_FALSE(game.economyManager->BuyItem(coinType::Coin, "1000000"));
  host::GameObject* box = w.scene().Find(scene::kPopUpName);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(w.scene().Find("PopUpTitle")->GetComponent<host::ui::Text>()->text(), "MONEDAS INSUFICIENTES!");
  EXPECT_FALSE(w.scene().Find("PopUpCloseButton")->activeSelf());
  w.scene().Find("PopUpButton")->GetComponent<host::ui::Button>()->Press();
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(MergingScene, TheSettingsWindowKeepsTheMutes) {
  Start(kTwoZeros);
  w.scene().Find("SettingsButton")->GetComponent<host::ui::Button>()->Press();
  host::GameObject* window = w.scene().Find(scene::kSettingsWindowName);
  ASSERT_TRUE(window->activeSelf());
  auto* sfx = w.scene().Find("SfxMuteToggle")->GetComponent<host::ui::Toggle>();
  EXPECT_FALSE(sfx->isOn());
  sfx->SetIsOn(true);
  EXPECT_EQ(host::Prefs::GetInt("SFXMute"), 1);
  w.scene().Find("SettingsCloseButton")->GetComponent<host::ui::Button>()->Press();
  EXPECT_FALSE(window->activeSelf());
  w.scene().Find("SettingsButton")->GetComponent<host::ui::Button>()->Press();
  EXPECT_TRUE(sfx->isOn());
}

TEST_F(MergingScene, TheEtherealBarShowsInTheEtherealViewOnly) {
  Start(R"({"worldData":[{"AreaData":[{"StoredPux":[]},{"StoredPux":[]},{"StoredPux":[]}],)"
        R"("StoredEtherealPux":{"etherealEvolutionIndex":1,"etherealEvolutionProgress":1}}]})");
  host::GameObject* bar = w.scene().Find("EtherealBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->activeInHierarchy());
  game.worldCameraPosition->ChangeWorldView(0, 3);
  w.Step();
  EXPECT_TRUE(bar->activeInHierarchy());
  EXPECT_EQ(w.scene().Find("EtherealProgressText")->GetComponent<host::ui::Text>()->text(), "1 / 2");
}

// The ethereal Pux floats over a clearing of its own, centred under it and as wide as the content
// says, one round picture rather than the meadow's repeated tile.
TEST_F(MergingScene, TheEtherealPuxFloatsOverItsOwnClearing) {
  auto renderer = host::CreateNullRenderer();
  Start(R"({"worldData":[{"AreaData":[{"StoredPux":[]},{"StoredPux":[]},{"StoredPux":[]}],)"
        R"("StoredEtherealPux":{"etherealEvolutionIndex":0,"etherealEvolutionProgress":0}}]})");
  const scene::WorldContent& world = content.worlds[0];
  ASSERT_FALSE(world.etherealGround.empty());
  host::GameObject* pux = game.gameManager->gameData.worldData[0].StoredEtherealPux->puxEtherealObject;
  ASSERT_NE(pux, nullptr);
  host::GameObject* clearing = w.scene().Find("Clearing");
  ASSERT_NE(clearing, nullptr);
  EXPECT_EQ(clearing->transform()->parent()->gameObject()->name, "World0EtherealPlace");
  const host::Vector3 under = clearing->transform()->position(), feet = pux->transform()->position();
  EXPECT_FLOAT_EQ(under.x, feet.x);
  EXPECT_FLOAT_EQ(under.z, feet.z);
  EXPECT_NEAR(under.y, feet.y, 0.01f) << "on the ground the Pux floats over";
  const auto* ground = clearing->GetComponent<host::SpriteRenderer>();
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(ground->sprite.texture, nullptr);
  EXPECT_EQ(ground->sprite.texture->name(), world.etherealGround);
  EXPECT_FLOAT_EQ(ground->size.x, world.etherealGroundSize);
  EXPECT_FLOAT_EQ(ground->size.y, world.etherealGroundSize);
  EXPECT_FLOAT_EQ(ground->tiling.x, 1.0f);
  EXPECT_FLOAT_EQ(ground->tiling.y, 1.0f);
}

}  // namespace
