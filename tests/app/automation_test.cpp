/*
 * Checks the actions a script can take on a running scene, and the JSON dump it reads back. Most
 * tests place a few objects by hand on a 540 by 960 canvas, step the world so that layout and
 * active states settle, then click by object name or parse the dump. The last one builds the real
 * game scene from its content and follows its windows as they open and close.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "../core/game_env.h"
#include "economy/crate.h"
#include "game_actions.h"
#include "host/camera.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/render.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "host/ui_fixture.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "ui/window_ui_pop_up.h"

using host::Vector2;
using namespace host::ui;

namespace {

// The renderer and the context are declared before actions because actions is built from both, and
// members are built in order of declaration. The seed 7 given to the context is the one the dump
// must show.
class Automation : public UiTest {
 protected:
  Automation() : canvas_(MakeCanvas()) {}

  Button* MakeButton(const std::string& name, Vector2 at = {0, 0}) {
    return MakeImage(canvas_->transform(), at, {100, 40}, name)->gameObject()->AddComponent<Button>();
  }
  Text* MakeText(const std::string& name, std::string_view shown) {
    auto* t = MakeRect(canvas_->transform(), {0, 0}, {100, 40}, name)->gameObject()->AddComponent<Text>();
    t->SetText(shown);
    return t;
  }

  std::unique_ptr<host::Renderer> renderer = host::CreateNullRenderer(540, 960);
  app::DumpContext context{7};
  app::GameActions actions{world.scene(), *renderer, context};

 private:
  Canvas* canvas_;
};

TEST_F(Automation, ClickPressesTheActiveButtonOfThatName) {
  // The inactive button is made first, so a search that stopped at the first object with the name
  // would miss the one on screen.
  Button* hidden = MakeButton("Play");
  Button* shown = MakeButton("Play");
  hidden->gameObject()->SetActive(false);
  int hiddenClicks = 0, shownClicks = 0;
  hidden->onClick.Add([&] { ++hiddenClicks; });
  shown->onClick.Add([&] { ++shownClicks; });
  world.Step();

  EXPECT_EQ(actions.Click("Play"), "");
  EXPECT_EQ(shownClicks, 1);
  EXPECT_EQ(hiddenClicks, 0);
}

TEST_F(Automation, ClickSaysWhyItCannot) {
  MakeButton("Hidden")->gameObject()->SetActive(false);
  MakeButton("Locked")->interactable = false;
  MakeText("Label", "hola");
  world.Step();
  struct Case {
    std::string name, error;
  };
  // Click returns an empty string on success and otherwise the reason, a different one for each
  // way a name can fail.
  const Case cases[] = {
      {"Nowhere", "click Nowhere: no object has that name"},
      {"Hidden", "click Hidden: the button is not active"},
      {"Locked", "click Locked: the button is not interactable"},
      {"Label", "click Label: the object has no button"},
  };
  for (const Case& c : cases) EXPECT_EQ(actions.Click(c.name), c.error);
}

TEST_F(Automation, AScreenshotNeedsARendererThatDrawsPixels) {
  // The fixture's renderer is the null one, so the action must report an error instead of claiming
  // a picture.
  EXPECT_EQ(actions.Screenshot("/tmp/never.png"), "screenshot /tmp/never.png: this run draws no pixels");
}

TEST_F(Automation, TheDumpShowsTheShownTextsAndButtonsByObjectName) {
  // The dump gives the text as the player reads it, without colour tags. A second shown object of
  // the same name gets the suffix #2, and inactive ones are left out.
  MakeText("Coins", "<color=yellow>100</color>");
  MakeText("Title", "PUX");
  MakeText("Title", "second");
  MakeText("Gone", "not shown")->gameObject()->SetActive(false);
  MakeButton("Shop", {50, 100});
  // Thirty steps of a sixtieth of a second give the 0.5 seconds expected below.
  world.Step(30);

  auto d = nlohmann::json::parse(app::DumpState(world.scene(), context));
  EXPECT_EQ(d["frame"], 30);
  EXPECT_NEAR(d["time"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(d["seed"], 7);
  EXPECT_EQ(d["texts"], (nlohmann::json{{"Coins", "100"}, {"Title", "PUX"}, {"Title#2", "second"}}));
  // Canvas y grows upwards and screen y downwards: x is 270 + 50 = 320 and y is 480 - 100 = 380.
  ASSERT_TRUE(d["buttons"].contains("Shop"));
  // A 100×40 rectangle centred on the canvas centre, moved 50 right and 100 up.
  EXPECT_EQ(d["buttons"]["Shop"]["screen"], (nlohmann::json{320.0, 380.0}));
  EXPECT_EQ(d["buttons"]["Shop"]["interactable"], true);
}

TEST_F(Automation, TheDumpListsTheCratesWhereTheyShowAndTheOpenWindows) {
  // Crate positions are projected through the camera tagged MainCamera, here ten units in front of
  // the crates' plane.
  host::GameObject* cam = world.Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->localPosition = {0, 0, -10};
  cam->AddComponent<host::Camera>();
  host::GameObject* wood = world.Create("BoxWood");
  wood->AddComponent<Crate>();
  // The screen point is the middle of the collider, where a press picks the crate.
  wood->AddComponent<host::SphereCollider>()->center = {0, 1, 0};
  host::GameObject* metal = world.Create("BoxMetal");
  metal->transform()->localPosition = {1, 2, 0};
  metal->AddComponent<PowerCrate>();
  // Pooled crates wait inactive and must not be listed, which leaves two of the three.
  world.Create("PooledBox")->AddComponent<Crate>()->gameObject()->SetActive(false);
  MakeRect(nullptr, {0, 0}, {100, 100}, "ShopWindow")->gameObject()->AddComponent<WindowUIPopUp>();
  MakeRect(nullptr, {0, 0}, {100, 100}, "ClosedWindow")
      ->gameObject()
      ->AddComponent<WindowUIPopUp>()
      ->gameObject()
      ->SetActive(false);
  world.Step();

  auto d = nlohmann::json::parse(app::DumpState(world.scene(), context));
  EXPECT_FALSE(d.contains("currencies")) << "no game is running";
  ASSERT_EQ(d["crates"].size(), 2u);
  EXPECT_EQ(d["crates"][0]["kind"], "wood");
  // x is half of 540. For y, tan 30° is about 0.577, so one unit up is 480 / 5.77 = 83.1 pixels
  // and the point lies near 396.9. The object's own position would give 480, so this also proves
  // that the collider's centre is used.
  EXPECT_NEAR(d["crates"][0]["screen"][0].get<double>(), 270.0, 1e-3);
  // One unit up at ten units away, under a 60° field of view on 960 pixels.
  EXPECT_NEAR(d["crates"][0]["screen"][1].get<double>(), 480.0 - 480.0 / (10.0 * std::tan(M_PI / 6)), 1e-2);
  EXPECT_EQ(d["crates"][0]["onScreen"], true);
  EXPECT_EQ(d["crates"][1]["kind"], "metal");
  // Unlike screen, position is the object's place in the world.
  EXPECT_EQ(d["crates"][1]["position"], (nlohmann::json{1.0, 2.0, 0.0}));
  EXPECT_EQ(d["windows"], (nlohmann::json{"ShopWindow"}));
}

}  // namespace

namespace {

// The game's own windows, opened as their buttons open them, each listed while it is open.
TEST(AutomationGame, TheDumpListsEveryOpenWindowOfTheGame) {
  test::GameEnv env;
  test::GameWorld w;
  // Set before the scene is built, so that the game starts as for a player who has finished the
  // tutorial.
  host::Prefs::SetInt("Tutorial", 1);
  scene::Content content;
  std::string error;
  ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
  scene::BuildGameScene(w.scene(), content);
  host::Log::SetEcho(false);
  w.Step(5);
  app::DumpContext context{1};
  // Takes a new dump on each call, so every check sees the scene as it is then.
  const auto windows = [&] { return nlohmann::json::parse(app::DumpState(w.scene(), context))["windows"]; };
  EXPECT_EQ(windows(), nlohmann::json::array());
  for (const char* name : {"ShopWindow", "UpgradesWindow", "AchievementsWindow", "LootboxWindow"}) {
    // The windows exist from the start but are inactive, as the empty list above shows, and Find
    // has to reach them all the same.
    host::GameObject* window = w.scene().Find(name);
    ASSERT_NE(window, nullptr) << name;
    window->SetActive(true);
    w.Step();
    // The list must hold this window alone, so each one is closed and a frame stepped before the
    // next opens.
    EXPECT_EQ(windows(), nlohmann::json::array({name}));
    window->SetActive(false);
    w.Step();
  }
  EXPECT_EQ(windows(), nlohmann::json::array());
}

}  // namespace
