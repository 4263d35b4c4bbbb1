// The economy as the game scene builds it from content: producing Puxes, the crate props, the windows'
// rows and the sounds of a refused purchase.
#include <gtest/gtest.h>

#include "../core/game_env.h"
#include "economy/box_sender.h"
#include "economy/coins_generator.h"
#include "economy/crate.h"
#include "economy/pux_buy_prices.h"
#include "host/audio.h"
#include "host/backends/null/null_audio.h"
#include "host/render.h"
#include "host/screen.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "progression/achievement_manager.h"
#include "progression/tutorial_manager.h"
#include "scene/build_economy.h"
#include "scene/content.h"
#include "scene/economy_content.h"
#include "scene/game_scene.h"

namespace {

// Builds the whole game scene from the content files. Build is a separate call and not part of
// SetUp, so that each test can first set the prefs, the save, the audio, the renderer or the
// screen size that the scene should start with.
class EconomySceneTest : public testing::Test {
 protected:
  // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
  void Build() {
    std::string error;
    ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
    game = scene::BuildGameScene(w.scene(), content);
  }
  // The named object must exist and carry a Text, since neither lookup is checked for null.
  std::string Text(const char* name) { return w.scene().Find(name)->GetComponent<host::ui::Text>()->text(); }
  host::ui::Button* ButtonOf(const char* name) {
    return w.scene().Find(name)->GetComponent<host::ui::Button>();
  }

  // Declared before the world, so it is set up first and destroyed after it.
  test::GameEnv env;
  test::GameWorld w;
  scene::Content content;
  scene::GameScene game;
};

TEST_F(EconomySceneTest, SavedPuxesProduceWithTheirStagesRewards) {
  host::Prefs::SetInt("Tutorial", 1);
  // Written before Build so that the scene loads it: two Puxes in the first area, of stages 0 and
  // 4, whose rewards can be told apart by stage.
  env.WriteSave(
      R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":4}]}]}]})");
  Build();
  w.Step();
  ASSERT_EQ(Pux::ActivePuxs.size(), 2u);
  for (Pux* p : Pux::ActivePuxs) {
    ASSERT_NE(p->coinsGenerator, nullptr);
    // Looks up the expected reward by the Pux's own stage, so the order of ActivePuxs does not
    // matter.
    EXPECT_EQ(p->coinsGenerator->rewardProbability.front().coinReward->coinValue,
              content.economy->stages[static_cast<size_t>(p->evolutionIndex)].rewards.front());
  }
  const uint64_t start = game.gameManager->Coins();
  w.Step(60 * 7);
  EXPECT_GT(game.gameManager->Coins(), start);
  EXPECT_NE(w.scene().Find("CoinIndicator"), nullptr) << "payouts on screen show their amount";
}

TEST_F(EconomySceneTest, TheCrateUpgradeFromThePanelStartsTheCrates) {
  // Created before the backend is fetched, as Current() is dereferenced at once, and before Build,
  // so that sounds played by the scene can be found in it.
  host::AudioSystem audio{host::CreateNullAudioBackend()};
  host::NullAudioBackend& null = *host::NullAudioBackend::Current();
  host::Prefs::SetInt("Tutorial", 1);
  Build();
  w.Step();
  ButtonOf(scene::kUpgradesButton)->Press();
  // Level 0 means that no crates are sent, which the panel shows as OFF. The purchase below takes
  // it to level 1 of 5.
  EXPECT_EQ(Text("UpgradeIndicatorboxWaitTime"), "OFF");
  ButtonOf("UpgradeBuyCoinboxWaitTime")->Press();
  EXPECT_EQ(Text("UpgradeLevelboxWaitTime"), "1/5");
  w.Step(60 * 9 + 3);  // the period read at start (level 0)
  ASSERT_FALSE(BoxSender::instance->crateList.empty());
  Crate* crate = BoxSender::instance->crateList.front();
  EXPECT_TRUE(game.randomPositionReturner->IsInside(crate->transform()->position(), 0, 0, false));
  EXPECT_NE(null.FindPlaying("fallwoodcrate"), nullptr) << "it lands in the area on screen";
  crate->Interact();
  // Checked before the next frame: the Pux appears within Interact itself, while the sound is
  // looked for after a step.
  EXPECT_EQ(Pux::ActivePuxs.size(), 1u);
  w.Step();
  EXPECT_NE(null.FindPlaying("breakwoodcrate"), nullptr);
}

TEST_F(EconomySceneTest, TheShopOffersPassedStagesAndRefusesAFullAreaWithAnError) {
  host::AudioSystem audio{host::CreateNullAudioBackend()};
  host::NullAudioBackend& null = *host::NullAudioBackend::Current();
  host::Prefs::SetInt("Tutorial", 1);
  // With 3 stages discovered the shop opens rows 0 to 2, so Row2 is the last one shown and Row3
  // stays hidden.
  host::Prefs::SetInt("lastEvolutionDiscovered", 3);
  Build();
  w.Step();
  ButtonOf(scene::kShopButton)->Press();
  w.Step();
  EXPECT_TRUE(w.scene().Find("Row2")->activeSelf());
  EXPECT_FALSE(w.scene().Find("Row3")->activeSelf());
  EXPECT_EQ(Text("ShopCoinPrice0"), "60");
  // Fills the first area up to 12 Puxes, so that the purchase below finds no room.
  while (game.gameManager->gameData.worldData[0].AreaData[0].StoredPux.size() < 12u)
    game.gameManager->SpawnNewPux(0, 0);
  // Taken after the spawning, so that an unchanged balance speaks for the purchase alone.
  const uint64_t coins = game.gameManager->Coins();
  ButtonOf("ShopBuyCoin0")->Press();
  w.Step();
  EXPECT_EQ(game.gameManager->Coins(), coins);
  EXPECT_NE(null.FindPlaying("error"), nullptr);
}

TEST_F(EconomySceneTest, AFirstRunStartsTheTutorialWithItsFirstCrate) {
  // Unlike the tests above, this one does not set the Tutorial key, and so the scene opens in the
  // tutorial.
  Build();
  w.Step();
  ASSERT_NE(TutorialManager::Instance, nullptr);
  EXPECT_EQ(TutorialManager::Instance->tutorialStepIndex, 0);
  EXPECT_EQ(Text("TutorialText"), content.economy->tutorialSteps[0].text);
  ASSERT_EQ(BoxSender::instance->crateList.size(), 1u);
  EXPECT_EQ(BoxSender::instance->crateList[0]->transform()->position(), content.economy->firstBoxPos);
  EXPECT_FALSE(BoxSender::instance->canSendBoxes);
  EXPECT_EQ(AchievementManager::instance->slots.size(), content.economy->achievements.size());
}

// Each row of the achievements window shows the cup of its tier: bronze, silver, gold. The rows of
// later tiers open only once the tier before is claimed, and take their cup when they do.
TEST_F(EconomySceneTest, EachAchievementRowShowsTheCupOfItsTier) {
  // Made before Build so that the cups have textures, whose names are compared below.
  auto renderer = host::CreateNullRenderer();
  host::Prefs::SetInt("Tutorial", 1);
  // Claiming tiers 0 and 1 of CombinePuxs opens its tier 2 row, and claiming tier 0 of OpenBoxes
  // opens its tier 1 row. Without these keys the later rows would stay closed and the check for an
  // active cup would fail.
  for (const char* claimed :
       {"CombinePuxsID0Completion", "CombinePuxsID1Completion", "OpenBoxesID0Completion"})
    host::Prefs::SetInt(claimed, 1);
  Build();
  w.Step();
  ButtonOf(scene::kAchievementsButton)->Press();
  w.Step();
  struct Row {
    const char* cup;
    const char* picture;
  };
  for (const Row& row :
       {Row{"CupCombinePuxs0", "sprites/cup_bronze.png"}, Row{"CupCombinePuxs1", "sprites/cup_silver.png"},
        Row{"CupCombinePuxs2", "sprites/icon_achievements.png"},
        Row{"CupOpenBoxes1", "sprites/cup_silver.png"}}) {
    host::GameObject* cup = w.scene().Find(row.cup);
    ASSERT_NE(cup, nullptr) << row.cup;
    EXPECT_TRUE(cup->activeInHierarchy()) << row.cup << " is in an open row";
    const host::Texture* shown = cup->GetComponent<host::ui::Image>()->sprite;
    ASSERT_NE(shown, nullptr) << row.cup;
    EXPECT_EQ(shown->name(), row.picture) << row.cup;
  }
}

// The crate-upgrade step of the tutorial waits for the level to be bought: a refused purchase (too
// few coins) leaves the step where it is, so the tutorial cannot end with crates switched off.
TEST_F(EconomySceneTest, TheTutorialsUpgradeStepAdvancesOnlyOnceTheLevelIsBought) {
  Build();
  w.Step();
  TutorialManager* tutorial = TutorialManager::Instance;
  ASSERT_NE(tutorial, nullptr);
  int upgradeStep = -1;
  // Finds the step by its instruction, so the content may move it to another place. The index
  // stays -1 if no step has it, and the assertion below then stops the test.
  for (size_t i = 0; i < content.economy->tutorialSteps.size(); ++i)
    if (content.economy->tutorialSteps[i].instructions == "buyUpgrade") upgradeStep = static_cast<int>(i);
  ASSERT_GE(upgradeStep, 0);
  while (tutorial->tutorialStepIndex < upgradeStep) tutorial->NextStep();
  w.Step();
  game.gameManager->SetGameCurrency(coinType::Coin, 0);
  ButtonOf("TutorialBuyUpgradeButton")->Press();
  w.Step();
  EXPECT_EQ(tutorial->tutorialStepIndex, upgradeStep);
  EXPECT_EQ(host::Prefs::GetInt("boxWaitTime", 0), 0);
  // The button must survive the refusal, because the same one is pressed again once there are
  // enough coins.
  EXPECT_TRUE(ButtonOf("TutorialBuyUpgradeButton")->interactable);

  game.gameManager->SetGameCurrency(coinType::Coin, 1000);
  ButtonOf("TutorialBuyUpgradeButton")->Press();
  w.Step();
  EXPECT_EQ(tutorial->tutorialStepIndex, upgradeStep + 1);
  EXPECT_EQ(host::Prefs::GetInt("boxWaitTime", 0), 1);
  // The charge is compared with the first coin price in the upgrade's own content, so the tutorial
  // must ask the same as the panel. If that price were 50, 950 coins would be left.
  EXPECT_EQ(
      game.gameManager->Coins(),
      1000u - std::stoull(
                  content.economy->upgrades[static_cast<size_t>(Upgrade::boxWaitTime)].costInCoins.front()));
}

}  // namespace

namespace {

// The tutorial's shop and upgrades buttons stand exactly where the real ones will (on a tall screen,
// where the canvas is scaled from the reference one).
TEST_F(EconomySceneTest, TheTutorialsSideButtonsStandWhereTheRealOnesDo) {
  // Set before Build so that the canvas is laid out for this size. 1080 by 2400 is 20:9, taller
  // than the 16:9 of the 540 by 960 put back at the end.
  host::Screen::SetSize(1080, 2400);
  Build();
  w.Step();
  // A missing object is recorded as a failure and gives a default Rect, so the comparison goes on
  // without following a null pointer.
  auto rect = [&](const char* name) {
    host::GameObject* go = w.scene().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<host::ui::RectTransform>()->ScreenRect() : host::Rect{};
  };
  for (auto [standIn, real] :
       {std::pair{"TutorialShopButton", "ShopButton"}, {"TutorialOpenUpgradesButton", "UpgradesButton"}}) {
    const host::Rect a = rect(standIn), b = rect(real);
    EXPECT_GT(a.width, 0.0f) << standIn;
    EXPECT_FLOAT_EQ(a.x, b.x) << standIn;
    EXPECT_FLOAT_EQ(a.y, b.y) << standIn;
    EXPECT_FLOAT_EQ(a.width, b.width) << standIn;
    EXPECT_FLOAT_EQ(a.height, b.height) << standIn;
  }
  // The screen size is global and outlives this test, so it is put back for the tests that run
  // after it.
  host::Screen::SetSize(540, 960);
}

}  // namespace
