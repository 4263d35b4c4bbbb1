// The discovery splash: its steps in game time, the card's glide, and one splash at a time.
#include <gtest/gtest.h>

#include "creatures/evolution_splash_manager.h"
#include "host/log.h"
#include "host/time.h"
#include "merge_env.h"

namespace {

using test::MergeGame;
using test::Plays;

class Splash : public MergeGame {
 protected:
  // The callback counts its runs through the pointer, so the caller's counter must live as long as
  // the splash can still step.
  void Discover(host::Vector3 at, int* revealed) {
    m.splash->NewEvolutionDiscovered([revealed] { ++*revealed; }, at, {}, host::Color::White(), "Nombre",
                                     "Descripcion");
  }
  // Steps whole frames until `seconds` of game time have passed since `from`.
  void StepUntil(double from, float seconds) {
    while (host::Time::timeAsDouble - from < seconds - 1e-6) w.Step();
  }
};

TEST_F(Splash, RunsItsStepsInGameTime) {
  host::GameObject* interface = w.Create("Interface");
  // The displayer is given one canvas to manage, which lets the test see the interface vanish
  // during the splash and return after it.
  m.gm->dataDisplayer = w.Create("Displayer")->AddComponentWith<DataDisplayer>([&](DataDisplayer& d) {
    d.allCanvas = {interface};
  });
  host::LogCapture log;
  int revealed = 0;
  // Taken before the discovery, so the waits below are measured from the start of the splash.
  const double t0 = host::Time::timeAsDouble;
  Discover({1, 0.5f, 2}, &revealed);
  EXPECT_TRUE(m.splash->evolutionInProgress);
  EXPECT_TRUE(m.splash->parentSplash->activeSelf());
  EXPECT_TRUE(m.splash->cardHide->activeSelf());
  EXPECT_FALSE(m.splash->godRays->activeSelf());
  EXPECT_FALSE(interface->activeSelf());
  EXPECT_EQ(Plays("newevolution"), 1);
  EXPECT_TRUE(log.Has("empezando animacion"));
  EXPECT_TRUE(log.Has("Done New Evolution"));

  // The pause stops the splash.
  host::Time::timeScale = 0.0f;
  // With a time scale of 0 these 300 frames add nothing to game time. A splash counting frames or
  // real time would move on here, and the checks measured from t0 would fail.
  w.Step(300);
  host::Time::timeScale = 1.0f;
  EXPECT_EQ(Plays("newevolutionshow"), 0);

  // At 60 steps a second, 0.05 s is three frames before the reveal and 0.02 s just over one frame
  // after it, so the pair pins the moment closely.
  StepUntil(t0, m.splash->waitToNextAction[0] - 0.05f);
  EXPECT_EQ(revealed, 0);
  StepUntil(t0, m.splash->waitToNextAction[0] + 0.02f);
  EXPECT_EQ(revealed, 1);
  EXPECT_EQ(Plays("newevolutionshow"), 1);
  EXPECT_TRUE(m.splash->godRays->activeSelf());
  EXPECT_FALSE(m.splash->cardHide->activeSelf());
  EXPECT_TRUE(log.Has("Logrado, mostrando carta"));
  EXPECT_TRUE(m.splash->evolutionInProgress);
  EXPECT_FALSE(interface->activeSelf());

  // The second wait begins when the first ends, so the splash lasts for their sum.
  const float total = m.splash->waitToNextAction[0] + m.splash->waitToNextAction[1];
  StepUntil(t0, total - 0.05f);
  EXPECT_TRUE(m.splash->evolutionInProgress);
  StepUntil(t0, total + 0.05f);
  EXPECT_FALSE(m.splash->evolutionInProgress);
  EXPECT_FALSE(m.splash->parentSplash->activeSelf());
  EXPECT_TRUE(interface->activeSelf());
  // The music of the watched area is back.
  EXPECT_NE(host::NullAudioBackend::Current()->FindPlaying("Overworld0"), nullptr);
}

TEST_F(Splash, ASecondDiscoveryDuringASplashStartsNothing) {
  int first = 0, second = 0;
  Discover({1, 0.5f, 2}, &first);
  Discover({3, 0.5f, 2}, &second);
  // Long enough for the whole first splash. A second one that had been queued instead of dropped
  // would have played its opening sound by now, and the count of 1 below would fail.
  w.Step(static_cast<int>((m.splash->waitToNextAction[0] + m.splash->waitToNextAction[1]) * 60) + 5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Plays("newevolution"), 1);
  EXPECT_EQ(Plays("newevolutionshow"), 1);
  // After it, a new discovery shows again.
  Discover({3, 0.5f, 2}, &second);
  EXPECT_TRUE(m.splash->evolutionInProgress);
}

TEST_F(Splash, TheCardRisesFromTheMergeOrStaysWhereItIs) {
  int revealed = 0;
  host::Transform* card = m.splash->cardObject->transform();
  Discover({4, 0.5f, 2}, &revealed);
  EXPECT_EQ(m.splash->initialCardPosition, host::Vector3(4, 0.5f, 2));
  EXPECT_TRUE(m.splash->isMoving);
  // Five frames in, the card must still be on its way, which rules out a jump straight to the end.
  w.Step(5);
  const float early = glm::distance(card->position(), m.splash->finalCardPosition->position());
  EXPECT_GT(early, 0.01f);
  w.Step(240);
  EXPECT_FALSE(m.splash->isMoving);
  EXPECT_LT(glm::distance(card->position(), m.splash->finalCardPosition->position()), 0.01f);

  w.Step(400);  // the splash is over
  card->SetPosition({9, 9, 9});
  // A zero position stands for no merge place. The start is then recorded as the provisional
  // position, but the card itself is not moved there, which the far-off (9, 9, 9) makes visible.
  Discover(host::Vector3(0.0f), &revealed);
  EXPECT_EQ(m.splash->initialCardPosition, m.splash->provisionalPosition->position());
  // Not placed anywhere: it glides on from where it is.
  EXPECT_LT(glm::distance(card->position(), host::Vector3(9, 9, 9)), 2.0f);
  EXPECT_TRUE(m.splash->isMoving);
}

}  // namespace

namespace {

// The name and description would spoil the reveal: they show with the card's face, not its back.
TEST_F(Splash, TheTextsShowOnlyWithTheFace) {
  host::GameObject* texts = w.Create("CardTexts", m.splash->parentSplash->transform());
  // Assigned before the discovery, so the splash already has the texts to hide when it starts.
  m.splash->cardTexts = texts;
  host::LogCapture quiet;
  int revealed = 0;
  const double t0 = host::Time::timeAsDouble;
  Discover({0, 0, 0}, &revealed);
  w.Step();
  EXPECT_FALSE(texts->activeSelf());
  // Checked again just before the reveal, since a check after the first frame alone would miss
  // texts that appear too early.
  StepUntil(t0, m.splash->waitToNextAction[0] - 0.05f);
  EXPECT_FALSE(texts->activeSelf());
  StepUntil(t0, m.splash->waitToNextAction[0] + 0.02f);
  EXPECT_TRUE(texts->activeSelf());
}

}  // namespace
