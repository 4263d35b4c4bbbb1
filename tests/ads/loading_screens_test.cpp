/*
 * Checks the two waiting screens: the bar shown once per run before the board loads, and the
 * overlay shown while an ad is awaited. Whether the bar has been passed is static state that
 * outlives a world, which is how a later scene knows to skip it. The overlay counts real seconds,
 * so its tests step 60 frames for each one.
 */
#include "ads/loading_screens.h"

#include <gtest/gtest.h>

#include "ads_env.h"

namespace {

// Turns the start-up bar on for these tests and off again afterwards. Both settings are static, so
// without the reset in the destructor a later test would inherit them.
class StartupScreen : public testing::Test {
 protected:
  StartupScreen() {
    FakeLoadingScreen::skipAtStart = false;
    FakeLoadingScreen::ResetRun();
  }
  ~StartupScreen() override {
    FakeLoadingScreen::skipAtStart = true;
    FakeLoadingScreen::ResetRun();
  }
  test::GameEnv env;
  test::GameWorld w;
};

TEST_F(StartupScreen, TheBoardLoadsOnlyAfterTheThreeSecondBar) {
  host::GameObject* screen = w.Create("LoadingScreen");
  FakeLoadingScreen* loading =
      w.Create("FakeLoadingScreen")->AddComponentWith<FakeLoadingScreen>([&](FakeLoadingScreen& f) {
        f.loadingScreen = screen;
      });
  test::Board b = test::BuildBoard(w);
  w.Step();
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(loading->GetOpenCount(), 1);
  // The first 181 frames end with the bar still up; two more complete it, and only then does the
  // board finish loading.
  w.Step(3 * 60);  // one frame of waiting, then 3 s of bar
  EXPECT_FALSE(FakeLoadingScreen::hasPassedLoadingScreen);
  EXPECT_FALSE(b.gm->hasFinishedLoading);
  w.Step(2);
  EXPECT_TRUE(FakeLoadingScreen::hasPassedLoadingScreen);
  EXPECT_FALSE(screen->activeSelf());
  w.Step(2);
  EXPECT_TRUE(b.gm->hasFinishedLoading);
}

// The inner world runs past the three-second bar and is destroyed, but the static flag stays, so
// the second world counts as a later scene of the same run. OpenCount therefore remains 1 until
// ResetRun begins a new run.
TEST_F(StartupScreen, ALaterSceneClosesItAtOnceAndTheCountIsPerRun) {
  {
    TestWorld first;
    first.Create("FakeLoadingScreen")->AddComponent<FakeLoadingScreen>();
    first.Step(4 * 60);
  }
  host::GameObject* screen = w.Create("LoadingScreen");
  w.Create("FakeLoadingScreen")->AddComponentWith<FakeLoadingScreen>([&](FakeLoadingScreen& f) {
    f.loadingScreen = screen;
  });
  w.Step();
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(host::Prefs::GetInt("OpenCount"), 1);
  FakeLoadingScreen::ResetRun();  // the next start of the program
  w.Create("FakeLoadingScreen2")->AddComponent<FakeLoadingScreen>();
  w.Step();
  EXPECT_EQ(host::Prefs::GetInt("OpenCount"), 2);
}

using test::AdsGame;

TEST_F(AdsGame, TheOverlayCountsRealSecondsAndOffersCancelFromTheTenth) {
  host::Time::timeScale = 0.0f;
  overlay->SetActive(true);
  w.Step();
  EXPECT_EQ(overlayText->text(), "LOADING AD...\n0");
  EXPECT_FALSE(cancel->activeSelf());
  w.Step(60);
  EXPECT_EQ(overlayText->text(), "LOADING AD...\n1");
  // In total 541 frames, so the text reads 9 and cancel is still hidden; 60 more reach the tenth
  // second.
  w.Step(8 * 60);
  EXPECT_EQ(overlayText->text(), "LOADING AD...\n9");
  EXPECT_FALSE(cancel->activeSelf());
  w.Step(60);
  EXPECT_EQ(overlayText->text(), "LOADING AD...\n10");
  EXPECT_TRUE(cancel->activeSelf());

  banner->CancelAd();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(host::Time::timeScale, 1.0f);
  // Showing the overlay again restarts the count from 0 and hides cancel.
  overlay->SetActive(true);
  w.Step();
  EXPECT_EQ(overlayText->text(), "LOADING AD...\n0");
  EXPECT_FALSE(cancel->activeSelf());
}

TEST_F(AdsGame, CancellingAWaitForANetworkAdGrantsNothingEvenWhenItLoadsLater) {
  network().settings.loadSeconds = 20.0f;
  Values({});
  w.Step(2);
  Request();  // the first load is still on its way
  w.Step(10 * 60 + 5);
  ASSERT_TRUE(cancel->activeSelf());
  banner->CancelAd();
  // Brings the total to about 25 seconds, past the 20 the load takes, so an ad arriving late would
  // have been shown by now.
  w.Step(15 * 60);
  EXPECT_FALSE(network().shown());
  EXPECT_EQ(calls, "");
  EXPECT_EQ(host::Time::timeScale, 1.0f);
}

}  // namespace
