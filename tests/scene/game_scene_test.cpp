/*
 * Checks the shipped content files, the errors that spoiled copies of them give, and the game
 * scene built from the good ones. The content tests work on text and plain data alone, with no
 * scene. The scene tests share a fixture that loads the content first and leaves the build to each
 * test, so that preferences and a saved board can be put in place before it. Stepping the world
 * after the build runs the game, and the results are read from the handles the build returns, from
 * static instances or by object name.
 */
#include "scene/game_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include "../core/game_env.h"
#include "core/data_displayer.h"
#include "core/object_pool.h"
#include "core/pool_manager.h"
#include "host/audio.h"
#include "host/backends/null/null_audio.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "scene/content.h"
#include "ui/backdrop.h"

namespace {

// A file that cannot be opened gives an empty string here, not an error; a case that then looks
// for text to spoil fails in Replace.
std::string ReadContentFile(const std::string& name) {
  std::ifstream in(scene::ContentDir() + "/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A failed load is recorded with the loader's message, but the function still returns. ASSERT_TRUE
// cannot be used because it needs a function that returns void.
scene::Content LoadShippedContent() {
  scene::Content c;
  std::string error;
  EXPECT_TRUE(scene::LoadContent(scene::ContentDir(), c, error)) << error;
  return c;
}

TEST(Content, ShippedContentLoads) {
  scene::Content c = LoadShippedContent();
  // The sizes checked with ASSERT guard the indexing that follows; the others let the test go on
  // and report more.
  ASSERT_EQ(c.stages.size(), 18u);
  EXPECT_EQ(c.etherealStages.size(), 3u);
  EXPECT_EQ(c.puxPerArea, 6);
  for (size_t s = 0; s < c.stages.size(); ++s) {
    // Stages fill the areas six at a time, in order: stage 5 gives 5 / 6 = 0, stage 6 gives 1 and
    // stage 17 gives 2.
    EXPECT_EQ(c.stages[s].area, static_cast<int>(s) / 6);
    EXPECT_FALSE(c.stages[s].name.empty());
    EXPECT_FALSE(c.stages[s].description.empty());
  }
  ASSERT_EQ(c.worlds.size(), 1u);
  EXPECT_EQ(c.worlds[0].areas.size(), 3u);
  // One target for each of the three areas, and a last one for the ethereal view.
  EXPECT_EQ(c.worlds[0].cameraTargets.size(), 4u);
  EXPECT_EQ(c.props.size(), 8u);
  // Each area its own look; the rim and the land round it are the ground's when not given.
  std::set<std::string> grounds;
  // The set drops repeats, so its size equals the number of areas only when no two share a horizon
  // colour.
  std::set<std::tuple<float, float, float>> skies;
  for (const scene::AreaContent& a : c.worlds[0].areas) {
    grounds.insert(a.ground);
    skies.insert({a.skyHorizon.x, a.skyHorizon.y, a.skyHorizon.z});
    EXPECT_FALSE(a.edge.empty());
    EXPECT_FALSE(a.meadow.empty());
  }
  EXPECT_EQ(grounds.size(), c.worlds[0].areas.size());
  EXPECT_EQ(skies.size(), c.worlds[0].areas.size()) << "each area its own sky";
  // A full area always holds two Puxes of one stage, so a full area never leaves the player
  // without a merge.
  EXPECT_GT(c.puxLimitPerArea, c.puxPerArea);
}

// One way to break the content: a single edit to one file, with the other three left as shipped.
// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct BadContent {
  const char* name;
  const char* file;  // which file to spoil
  std::function<void(std::string&)> spoil;
  const char* error;  // expected start of the error
};

// Changes the first match only, so the text given must first occur at the field meant. Text that
// is not found fails the test, which keeps a case from running on an unspoiled file after the
// content is reworded.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

class ContentErrors : public testing::TestWithParam<BadContent> {};

// The files are spoiled in memory and handed to ParseContent as text, so nothing on disk changes.
TEST_P(ContentErrors, NameTheFileAndTheField) {
  // The two arrays run in step, and their order is also the order of ParseContent's arguments. A
  // new content file has to be added to both, to the loop and to the call.
  std::string files[4] = {ReadContentFile("stages.json"), ReadContentFile("world.json"),
                          ReadContentFile("limits.json"), ReadContentFile("pools.json")};
  const char* names[4] = {"stages.json", "world.json", "limits.json", "pools.json"};
  for (int i = 0; i < 4; ++i)
    if (std::string(names[i]) == GetParam().file) GetParam().spoil(files[i]);
  scene::Content c;
  std::string error;
  EXPECT_FALSE(scene::ParseContent(files[0], files[1], files[2], files[3], c, error));
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. A case may give just the file and field and leave the rest of the message open.
  EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    testing::Values(
        BadContent{"notJson", "stages.json", [](std::string& t) { t = "{\"stages\": ["; },
                   "content/stages.json: not valid JSON"},
        BadContent{"wrongArea", "stages.json",
                   [](std::string& t) {
                     // Area 2 exists, so the range check lets it through; what must catch it is
                     // the rule tying a stage to its area, 7 / 6 = 1.
                     Replace(t, "\"sprite\": \"sprites/pux_07.png\", \"world\": 0, \"area\": 1",
                             "\"sprite\": \"sprites/pux_07.png\", \"world\": 0, \"area\": 2");
                   },
                   "content/stages.json: stages[7].area: stage 7 lives in area 1"},
        BadContent{"emptyName", "stages.json", [](std::string& t) { Replace(t, "\"Brotín\"", "\"\""); },
                   "content/stages.json: stages[0].name"},
        BadContent{"spriteOutside", "stages.json",
                   [](std::string& t) { Replace(t, "sprites/ethereal_1.png", "../secret.png"); },
                   "content/stages.json: etherealStages[1].sprite"},
        BadContent{"missingFov", "world.json", [](std::string& t) { Replace(t, ", \"fov\": 48.0", ""); },
                   "content/world.json: worlds[0].cameraTargets[3].fov: missing"},
        BadContent{"shortVector", "world.json",
                   [](std::string& t) { Replace(t, "[30.0, 0.0, 0.0]", "[30.0, 0.0]"); },
                   "content/world.json: worlds[0].areas[1].center"},
        BadContent{"tintAboveOne", "world.json",
                   [](std::string& t) {
                     // The vector still has three numbers, so the range is what fails here, not
                     // the count as in shortVector.
                     Replace(t, "\"edgeTint\": [0.78, 0.66, 0.50]", "\"edgeTint\": [1.78, 0.66, 0.50]");
                   },
                   "content/world.json: worlds[0].areas[1].edgeTint: expected three numbers from 0 to 1"},
        BadContent{"skyBelowZero", "world.json",
                   [](std::string& t) { Replace(t, "\"skyTop\": [0.42", "\"skyTop\": [-0.42"); },
                   "content/world.json: worlds[0].areas[1].skyTop: expected three numbers from 0 to 1"},
        BadContent{"edgeOutside", "world.json",
                   [](std::string& t) {
                     // The tint's text only marks the place in area 1: the edge entry is put in
                     // front of it and the tint itself stays valid.
                     Replace(t, "\"edgeTint\": [0.78", "\"edge\": \"../x.png\", \"edgeTint\": [0.78");
                   },
                   "content/world.json: worlds[0].areas[1].edge"},
        BadContent{"etherealGroundOutside", "world.json",
                   [](std::string& t) { Replace(t, "sprites/ground_ethereal.png", "/etc/passwd"); },
                   "content/world.json: worlds[0].etherealGround"},
        BadContent{
            "etherealGroundFlat", "world.json",
            [](std::string& t) { Replace(t, "\"etherealGroundSize\": 2.7", "\"etherealGroundSize\": 0.0"); },
            "content/world.json: worlds[0].etherealGroundSize"},
        BadContent{"limitText", "limits.json", [](std::string& t) { Replace(t, "12", "\"12\""); },
                   "content/limits.json: puxLimitPerArea"},
        // A bound taken from limits.json names it, whichever file the check fails in.
        BadContent{"moreAreasThanTheWorldHas", "limits.json",
                   [](std::string& t) { Replace(t, "\"numberOfAreas\": 3", "\"numberOfAreas\": 4"); },
                   "content/world.json: worlds[0].areas: expected from 4 to 4 entries, found 3 "
                   "(numberOfAreas is 4 in "
                   "content/limits.json)"},
        BadContent{"fewerAreasThanTheStagesUse", "limits.json",
                   [](std::string& t) { Replace(t, "\"numberOfAreas\": 3", "\"numberOfAreas\": 2"); },
                   "content/stages.json: stages[12].area: expected a whole number from 0 to 1 (numberOfAreas "
                   "is 2 in "
                   "content/limits.json)"},
        BadContent{"poolNegative", "pools.json",
                   [](std::string& t) { Replace(t, "\"stagePoolSize\": 12", "\"stagePoolSize\": -1"); },
                   "content/pools.json: stagePoolSize"}),
    [](const testing::TestParamInfo<BadContent>& i) { return i.param.name; });

// The message names the file by its content/ path, not by the folder that was passed in, and
// stages.json is the one reported when the whole folder is absent.
TEST(Content, MissingFolderIsNamed) {
  scene::Content c;
  std::string error;
  EXPECT_FALSE(scene::LoadContent("/nonexistent-pux-content", c, error));
  EXPECT_EQ(error.rfind("content/stages.json: cannot be read", 0), 0u) << error;
}

// Building is a separate step because the prefs and the save must be written before it. Members
// are made in the order declared and destroyed in reverse, so the environment exists before the
// world and outlives it.
class GameSceneTest : public testing::Test {
 protected:
  void Build() { game = scene::BuildGameScene(w.scene(), content); }
  test::GameEnv env;
  test::GameWorld w;
  scene::Content content = LoadShippedContent();
  scene::GameScene game;
};

// No step is taken in this test, so each link checked here has to hold as soon as the scene is
// built.
TEST_F(GameSceneTest, WiresTheManagers) {
  Build();
  EXPECT_EQ(GameManager::Instance, game.gameManager);
  EXPECT_EQ(EconomyManager::Instance, game.economyManager);
  EXPECT_EQ(PoolManager::Instance, game.poolManager);
  EXPECT_EQ(PoolManagerProps::Instance, game.poolManagerProps);
  EXPECT_EQ(WorldCameraPosition::instance, game.worldCameraPosition);
  EXPECT_EQ(RandomPositionReturner::instance, game.randomPositionReturner);
  EXPECT_EQ(game.gameManager->worldCameraPosition, game.worldCameraPosition);
  EXPECT_EQ(game.gameManager->dataDisplayer, game.dataDisplayer);
  EXPECT_EQ(game.gameManager->puxLimitPerArea, 12);
  EXPECT_EQ(game.poolManager->objectsToPool.size(), 18u);
  EXPECT_EQ(game.poolManager->objectsToPoolEthereal.size(), 3u);
  EXPECT_EQ(game.worldCameraPosition->mainCamera, game.mainCamera);
  EXPECT_EQ(host::Camera::main, game.mainCamera);
  // The backdrop takes each area's look at the camera's place over it.
  const Backdrop* backdrop = w.scene().Find("Areas")->GetComponent<Backdrop>();
  ASSERT_NE(backdrop, nullptr);
  const scene::WorldContent& world = content.worlds[0];
  ASSERT_EQ(backdrop->looks.size(), world.areas.size() + 1) << "and the ethereal place's";
  for (size_t a = 0; a < world.areas.size(); ++a) {
    // At the x of an area's camera target the look must be exactly that area's. One channel from
    // each of three colours is compared, enough to catch a swapped area; the content's farLand
    // arrives as farGround.
    const BackdropLook look = backdrop->LookAt(world.cameraTargets[a].position.x);
    EXPECT_FLOAT_EQ(look.skyTop.r, world.areas[a].skyTop.x) << a;
    EXPECT_FLOAT_EQ(look.nearHills.g, world.areas[a].nearHills.y) << a;
    EXPECT_FLOAT_EQ(look.farGround.b, world.areas[a].farLand.z) << a;
  }
  // The last target belongs to the ethereal view, whose look is a default BackdropLook and not
  // something read from the content.
  EXPECT_FLOAT_EQ(backdrop->LookAt(world.cameraTargets.back().position.x).skyTop.r, BackdropLook{}.skyTop.r);
}

// A full board whose every Pux pays out at once, twice over: the second round takes only copies the
// pools kept from the first (no object made, none destroyed). A full area's copies, the payouts the
// area in view shows at once, are made at the start.
TEST_F(GameSceneTest, PayoutPoolsKeepACopyForEveryPuxOfAFullBoard) {
  Build();
  w.Step();
  // With the shipped limits this is 12 * 3 = 36 copies of each prop.
  const int fullBoard = content.puxLimitPerArea * content.numberOfAreas;
  for (int prop : {PROP_COIN_INDICATOR, PROP_DROPPING}) {
    SCOPED_TRACE(prop);
    ObjectPool& pool = *game.poolManagerProps->propsToPool[static_cast<size_t>(prop)].objPool;
    EXPECT_EQ(pool.CountAll(), content.puxLimitPerArea);
    // The first round takes the 12 copies made at the start and 24 new ones, and the total must
    // stay at 36 once they are all back. If release destroyed the surplus, or the second round
    // made more, one of the counts would differ.
    for (int round = 0; round < 2; ++round) {
      // All copies are held until the last is taken. Released one by one, the same copy could be
      // handed out again and the pool would not have to grow.
      std::vector<host::GameObject*> out;
      for (int i = 0; i < fullBoard; ++i) out.push_back(game.poolManagerProps->GetPooledObject(prop));
      for (host::GameObject* o : out) pool.Release(o);
      EXPECT_EQ(pool.CountAll(), fullBoard);
      EXPECT_EQ(pool.CountInactive(), fullBoard);
    }
  }
}

// The test writes neither the Tutorial preference nor a save before building, which is what makes
// it a first run.
TEST_F(GameSceneTest, FirstRunShowsTheTutorialInterfaceAndAnEmptyBoard) {
  Build();
  w.Step();
  EXPECT_TRUE(game.gameManager->hasFinishedLoading);
  EXPECT_TRUE(game.tutorialInterface->activeSelf());
  EXPECT_FALSE(game.gameInterface->activeSelf());
  // With no save to read, the board data still has an entry for each area.
  EXPECT_EQ(game.gameManager->gameData.worldData[0].AreaData.size(), 3u);
  EXPECT_TRUE(Pux::ActivePuxs.empty());
}

TEST_F(GameSceneTest, SavedBoardComesBackWithTheCurrencyBar) {
  host::Prefs::SetInt("Tutorial", 1);
  // Coins are stored as text, unlike the integer preferences.
  host::Prefs::SetString("coins", "1234567");
  // Stage 5 is the last of area 0 and stage 6 the first of area 1, so the three Puxes sit on both
  // sides of an area border and the third area stays empty.
  env.WriteSave(R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":5}]},)"
                R"({"StoredPux":[{"evolutionIndex":6}]},{"StoredPux":[]}]}]})");
  Build();
  w.Step();
  EXPECT_TRUE(game.gameInterface->activeSelf());
  ASSERT_EQ(Pux::ActivePuxs.size(), 3u);
  for (Pux* p : Pux::ActivePuxs) {
    // This save holds stages and no positions, so the place is chosen on loading; it only has to
    // lie inside the Pux's own area.
    EXPECT_TRUE(game.randomPositionReturner->IsInside(p->transform()->position(), 0, p->areaIndex, true));
    EXPECT_EQ(p->puxName, content.stages[static_cast<size_t>(p->evolutionIndex)].name);
    EXPECT_TRUE(p->gameObject()->CompareTag("Pux"));
  }
  auto text = [&](const char* name) { return w.scene().Find(name)->GetComponent<host::ui::Text>()->text(); };
  EXPECT_EQ(text("CoinsText"), "1.23M");
  EXPECT_EQ(text("DiamondsText"), "5");
  // Area buttons follow the discovered stage (1 here): only area 0's is shown.
  EXPECT_TRUE(w.scene().Find("Area0Button")->activeSelf());
  EXPECT_FALSE(w.scene().Find("Area1Button")->activeSelf());
  EXPECT_FALSE(w.scene().Find("EtherealButton")->activeSelf());
  // Stage 6 is the first of area 1, since 6 / 6 = 1. The button must appear within the call, as no
  // step follows.
  game.gameManager->SetEvolutionDiscovered(6);
  EXPECT_TRUE(w.scene().Find("Area1Button")->activeSelf());
}

TEST_F(GameSceneTest, AreaButtonsMoveTheCameraSmoothly) {
  host::Prefs::SetInt("Tutorial", 1);
  host::Prefs::SetInt("lastEvolutionDiscovered", 12);  // every area open
  Build();
  // Long enough for loading to finish and the camera to come to rest before the first press.
  w.Step(300);
  ASSERT_TRUE(w.scene().Find("Area2Button")->activeInHierarchy());
  game.areaButtons[0]->Press();
  w.Step(300);
  // Compared exactly: the camera has to land on its target, not merely come close to it.
  EXPECT_EQ(game.worldCameraPosition->transform()->position(), content.worlds[0].cameraTargets[0].position);
  game.areaButtons[2]->Press();
  // The watched area changes with the press itself, while the camera still has its way to go.
  EXPECT_EQ(game.worldCameraPosition->GetAreaBeingWatched(), 2);
  // Two frames into the move the camera must be strictly between area 0 and area 2. A jump would
  // put it at 60 already, and a camera that had not started would still be at 0.
  w.Step(2);
  const float x = game.worldCameraPosition->transform()->position().x;
  EXPECT_GT(x, 0.0f);
  EXPECT_LT(x, 60.0f);
  w.Step(300);
  EXPECT_EQ(game.worldCameraPosition->transform()->position(), content.worlds[0].cameraTargets[2].position);
  EXPECT_FLOAT_EQ(game.mainCamera->fieldOfView, content.worlds[0].cameraTargets[2].fov);
}

TEST_F(GameSceneTest, MusicStartsAndBuyingPlaysItsSound) {
  // The audio system is created before the scene is built, and only then is the current null
  // backend asked for, so that the sounds it is playing can be looked up by name.
  host::AudioSystem audio{host::CreateNullAudioBackend()};
  host::NullAudioBackend& null = *host::NullAudioBackend::Current();
  host::Prefs::SetInt("Tutorial", 1);
  Build();
  w.Step(2);
  EXPECT_NE(null.FindPlaying("Overworld1"), nullptr);
  EXPECT_TRUE(game.economyManager->BuyItem(coinType::Coin, "40"));
  w.Step();
  EXPECT_NE(null.FindPlaying("buy"), nullptr);
  // The first purchase leaves 60 coins, so 61 is the smallest price that must be refused, and the
  // refusal must take nothing.
  EXPECT_FALSE(game.economyManager->BuyItem(coinType::Coin, "61"));
  EXPECT_EQ(game.gameManager->Coins(), 60u);
}

}  // namespace
