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
#include "host/screen.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "scene/build_merging.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "screen_shape.h"
#include "ui/pop_up_manager.h"

namespace {

// Shared by the merging tests: Start builds a game from a given save, DragTo plays a finger, and
// Stages and Find read the outcome. Stages looks at the stored board and Find at the live Puxes,
// so a test can check both sides of a merge.
class MergingScene : public testing::Test {
 protected:
  // The preference and the save are written before the build, which is followed by the steps that
  // load them. Input state is static, so it is reset to keep an earlier test's pointer out of this
  // one.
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
    // The press is aimed 0.6 above the Pux's position, which lies at its feet, so that it lands on
    // the body.
    host::Vector3 start = from->transform()->position() + host::Vector3(0, 0.6f, 0);
    host::Vector2 a = ScreenOf(start);
    host::Input::InjectPress(a.x, a.y);
    w.Step();
    host::Vector2 b = ScreenOf(to);
    // The finger moves in a straight line on the screen, a twentieth of the way each frame, and
    // the last step (20 / 20) lands exactly on the goal. Each move gets its own frame, so the game
    // sees a drag and not a jump.
    for (int i = 1; i <= 20; ++i) {
      host::Vector2 p = a + (b - a) * (static_cast<float>(i) / 20.0f);
      host::Input::InjectMove(p.x, p.y);
      w.Step();
    }
    // The finger rests on the goal for 20 frames before it lifts, so the drop is not judged in
    // mid-movement.
    w.Step(20);
    host::Input::InjectRelease();
    w.Step();
  }
  // Read from the data that gets saved, in stored order, not from the objects on the board.
  std::vector<int> Stages(int area) {
    std::vector<int> s;
    for (const PuxData& p :
         game.gameManager->gameData.worldData[0].AreaData[static_cast<size_t>(area)].StoredPux)
      s.push_back(p.evolutionIndex);
    return s;
  }
  // The skip count goes down only on a match, because && leaves it alone otherwise. Find(0, 1)
  // passes over the first stage 0 Pux, bringing skip to 0, and returns the second. With too few
  // matches the result is null, which DragTo does not accept.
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

// Two Puxes of stage 0 and one of stage 1, all in area 0. Merging the zeros gives a second stage
// 1, and merging those gives a stage 2, so one board serves for both a known and a new stage.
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
  // The test never asks for a save: the merge itself must have led to the file being written with
  // the new board.
  EXPECT_NE(env.SaveText()->find(R"({"StoredPux":[{"evolutionIndex":1},{"evolutionIndex":1}]})"),
            std::string::npos);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered"), 1);  // stage 1 was known: no splash
  EXPECT_FALSE(game.gameManager->evolutionSplashManager->evolutionInProgress);
}

TEST_F(MergingScene, ANewStageShowsTheSplashWithItsNameAndDescription) {
  Start(kTwoZeros);
  // The Puxes are looked up afresh for each drag, since the first merge changes which ones are on
  // the board. The second drag makes stage 2, the first stage this save did not already hold.
  DragTo(Find(0), Find(0, 1)->transform()->position());
  DragTo(Find(1), Find(1, 1)->transform()->position());
  EXPECT_EQ(Stages(0), std::vector<int>{2});
  EvolutionSplashManager* splash = game.gameManager->evolutionSplashManager;
  EXPECT_TRUE(splash->evolutionInProgress);
  auto text = [&](const char* n) { return w.scene().Find(n)->GetComponent<host::ui::Text>()->text(); };
  EXPECT_EQ(text("SplashName"), content.stages[2].name);
  EXPECT_EQ(text("SplashDescription"), content.stages[2].description);
  EXPECT_FALSE(w.scene().Find("CurrencyCanvas")->activeSelf());
  // The two waits are in seconds and the world runs 60 steps to the second; five extra frames
  // cover rounding and the closing itself.
  w.Step(static_cast<int>((splash->waitToNextAction[0] + splash->waitToNextAction[1]) * 60) + 5);
  EXPECT_FALSE(splash->evolutionInProgress);
  EXPECT_TRUE(w.scene().Find("CurrencyCanvas")->activeSelf());
}

using SplashShape = test::ScreenShape;

// The merging fixture takes no parameter of its own, so the shapes come in through
// WithParamInterface beside it.
class SplashOnScreen : public MergingScene, public testing::WithParamInterface<SplashShape> {
 protected:
  ~SplashOnScreen() override { host::Screen::SetSize(540, 960); }

  host::Rect ScreenRect(const char* name) {
    return w.scene().Find(name)->GetComponent<host::ui::RectTransform>()->ScreenRect();
  }
  // The bounds on screen (pixels from the top-left) of a world picture.
  static host::Rect Bounds(const host::SpriteRenderer& s, const host::Camera& camera) {
    // The four corners are projected one by one and the box is drawn round them, so it is right
    // even when the picture is turned or tilted and its corners change places.
    host::Vector2 c[4];
    EXPECT_TRUE(s.ScreenCorners(camera, camera.ViewProjection(), c));
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static bool Inside(const host::Rect& inner, const host::Rect& outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
  }

  std::unique_ptr<host::Renderer> renderer;
};

// The discovery card at every screen size, from the moment it has risen out of the board to the
// end: inside the safe area with room at its sides, its top below the currency counters, over a
// shade that covers the whole screen and over everything of the board; its name and description lie
// inside its face and show only with it.
TEST_P(SplashOnScreen, TheCardFitsBelowTheCountersThroughTheReveal) {
  const SplashShape& shape = GetParam();
  host::Screen::SetSize(shape.width, shape.height);
  host::Screen::safeArea = shape.safe;
  renderer = host::CreateNullRenderer(shape.width, shape.height);
  Start(kTwoZeros);
  // Measured before the merges, while the currency canvas is still showing; the splash switches
  // that canvas off.
  const host::Rect counters = ScreenRect("CurrencyBar");
  ASSERT_GT(counters.y, shape.safe.y);
  DragTo(Find(0), Find(0, 1)->transform()->position());
  DragTo(Find(1), Find(1, 1)->transform()->position());
  EvolutionSplashManager* splash = game.gameManager->evolutionSplashManager;
  ASSERT_TRUE(splash->evolutionInProgress);
  const host::Camera& camera = *game.mainCamera;
  const auto& card = *splash->cardObject->GetComponent<host::SpriteRenderer>();
  const float side = 0.03f * static_cast<float>(shape.width);
  // The space the card may use: 3 percent of the screen's width is kept free on each side of the
  // safe area. For the side notch that is 21.6 pixels, giving x 81.6 and a width of 556.8. The
  // height runs from the foot of the counters to the bottom of the screen, which is also where the
  // safe area ends in each shape listed below.
  const host::Rect room{shape.safe.x + side, counters.y + counters.height, shape.safe.width - 2.0f * side,
                        static_cast<float>(shape.height) - counters.y - counters.height};
  const host::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  // Whatever of the board is drawn, the splash's pictures come after it.
  int boardLayer = -1000, splashLayer = 1000;
  // A drawable belongs to the splash if any of its parents, at whatever depth, is the splash's
  // root. The lowest splash layer is then held against the highest board layer, so a single
  // picture on the wrong side is enough to fail.
  for (host::WorldDrawable* d : host::WorldDrawable::all()) {
    bool inSplash = false;
    for (host::Transform* t = d->transform(); t; t = t->parent())
      inSplash |= t == splash->parentSplash->transform();
    if (inSplash)
      splashLayer = std::min(splashLayer, d->sortingLayer);
    else
      boardLayer = std::max(boardLayer, d->sortingLayer);
  }
  EXPECT_GT(splashLayer, boardLayer);

  // Count the frames in which the card's back and its face were really checked.
  int backs = 0, faces = 0;
  const float risen = 0.5f;  // seconds: out of the board and nearly at its place
  // The splash ends the loop by closing; the limit of 600 frames, ten seconds, keeps one that
  // never closes from hanging the test.
  for (int frame = 1; splash->parentSplash->activeSelf() && frame < 600; ++frame) {
    w.Step();
    // The step may just have closed the splash, and then there is nothing left to measure.
    if (!splash->parentSplash->activeSelf()) break;
    // cardHide is the card's back: while it is active the face is covered and the texts must be
    // off.
    const bool face = !splash->cardHide->activeSelf();
    EXPECT_EQ(splash->cardTexts->activeInHierarchy(), face) << "frame " << frame;
    EXPECT_TRUE(Inside(screen, Bounds(*splash->fadeImg, camera))) << "frame " << frame;
    // Frames 1 to 29 are passed over, as 29 / 60 is still below 0.5, and frame 30 is the first
    // measured. The texts and the shade are checked above this line, so they are held to the rule
    // from the first frame.
    if (static_cast<float>(frame) / 60.0f < risen) continue;
    const host::Rect c = Bounds(card, camera);
    EXPECT_TRUE(Inside(c, room)) << "frame " << frame << ": card " << c.x << "," << c.y << " " << c.width
                                 << "x" << c.height;
    if (face) {
      ++faces;
      EXPECT_TRUE(Inside(ScreenRect("SplashName"), c)) << "frame " << frame;
      EXPECT_TRUE(Inside(ScreenRect("SplashDescription"), c)) << "frame " << frame;
    } else {
      ++backs;
    }
    // Stops at the first bad frame, as the same fault would otherwise be reported for each frame
    // that follows.
    if (HasFailure()) break;
  }
  // Without these counts a splash that closed early would pass with hardly a frame checked. They
  // ask for more than half a second of the back and more than two seconds of the face.
  EXPECT_GT(backs, 30);
  EXPECT_GT(faces, 120);
  EXPECT_FALSE(splash->evolutionInProgress);
}

// The notch takes 140 pixels from the top of the largest screen, and the side notch takes 60 from
// each side.
INSTANTIATE_TEST_SUITE_P(Shapes, SplashOnScreen,
                         testing::Values(SplashShape{"phone", 540, 960, {0, 0, 540, 960}},
                                         SplashShape{"tall", 720, 1600, {0, 0, 720, 1600}},
                                         SplashShape{"largest", 1080, 2400, {0, 0, 1080, 2400}},
                                         SplashShape{"notch", 1080, 2400, {0, 140, 1080, 2260}},
                                         SplashShape{"sideNotch", 720, 1600, {60, 0, 600, 1600}}),
                         test::ShapeName);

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
  // activeInHierarchy also turns false when only a parent is switched off, so it does not matter
  // which object does the hiding.
  for (const char* name : buttons) EXPECT_FALSE(w.scene().Find(name)->activeInHierarchy()) << name;
  w.Step(static_cast<int>((splash->waitToNextAction[0] + splash->waitToNextAction[1]) * 60) + 5);
  ASSERT_FALSE(splash->evolutionInProgress);
  for (const char* name : buttons) EXPECT_TRUE(w.scene().Find(name)->activeInHierarchy()) << name;
}

TEST_F(MergingScene, DraggingIntoAnotherAreaSendsThePuxBack) {
  Start(kTwoZeros);
  Pux* a = Find(1);
  // The drop point is the middle of area 1, well away from the border of the Pux's own area.
  DragTo(a, content.worlds[0].areas[1].center);
  w.Step(120);
  EXPECT_TRUE(game.randomPositionReturner->IsInside(a->transform()->position(), 0, 0, false));
  // All three Puxes are still stored in area 0: the refused drop neither merged, moved nor lost
  // one.
  EXPECT_EQ(Stages(0).size(), 3u);
}

TEST_F(MergingScene, ARefusedPurchaseOpensTheNotEnoughBox) {
  Start(kTwoZeros);
  // The test stores no coins, so the price only has to be far above what a new game starts with.
  EXPECT_FALSE(game.economyManager->BuyItem(coinType::Coin, "1000000"));
  host::GameObject* box = w.scene().Find(scene::kPopUpName);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(w.scene().Find("PopUpTitle")->GetComponent<host::ui::Text>()->text(), "MONEDAS INSUFICIENTES!");
  // This box has no separate close button; the one below is the way out and closes it without a
  // step.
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
  // The preference is written by the change itself, before the window is closed.
  EXPECT_EQ(host::Prefs::GetInt("SFXMute"), 1);
  w.scene().Find("SettingsCloseButton")->GetComponent<host::ui::Button>()->Press();
  EXPECT_FALSE(window->activeSelf());
  w.scene().Find("SettingsButton")->GetComponent<host::ui::Button>()->Press();
  // The toggle must still be on after the window has been closed and opened again.
  EXPECT_TRUE(sfx->isOn());
}

TEST_F(MergingScene, TheEtherealBarShowsInTheEtherealViewOnly) {
  // The areas are empty, but an ethereal Pux is stored, at index 1 with a progress of 1; the text
  // checked at the end shows that progress out of 2.
  Start(R"({"worldData":[{"AreaData":[{"StoredPux":[]},{"StoredPux":[]},{"StoredPux":[]}],)"
        R"("StoredEtherealPux":{"etherealEvolutionIndex":1,"etherealEvolutionProgress":1}}]})");
  host::GameObject* bar = w.scene().Find("EtherealBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->activeInHierarchy());
  // View 3 of world 0 is the ethereal one, after the areas 0 to 2. The bar is read after a step
  // has let the change take effect.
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
  // The clearing must lie straight under the Pux in x and z, while its height may differ by up to
  // 0.01.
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
  // A tiling of 1 both ways draws the picture once over the whole size, where a larger value would
  // repeat it.
  EXPECT_FLOAT_EQ(ground->tiling.x, 1.0f);
  EXPECT_FLOAT_EQ(ground->tiling.y, 1.0f);
}

}  // namespace
