/*
 * Drives tweens through a TestWorld frame by frame and compares what they write with values worked
 * out by hand. The easing curves are tested first as plain functions; the fixture tests then cover
 * targets, delays, loops, cancelling, time scale and object lifetime. A tween created in a test
 * moves only when the world or a loop steps, so a check comes after the frames it depends on. The
 * count of running tweens is shared by the tests and must be back at zero when each fixture test
 * ends.
 */
#include "host/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/expect_misuse.h"
#include "host/expect_vector.h"
#include "host/log.h"
#include "host/time.h"
#include "test_world.h"

using host::Ease;
using host::GameObject;
using host::Tween;
using host::Vector3;

namespace {

// Steps are powers of two so that sums of them are exact.
constexpr float kDt = 0.125f;

// Gives Tween::Alpha something to find on an object, with a public field so a test can read the
// result directly.
class Fader : public host::Component, public host::IAlphaTarget {
 public:
  float alpha = 1.0f;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public ::testing::Test {
 protected:
  // Runs before the world member is destroyed, so it sees tweens that the end of the world would
  // otherwise hide. A test that starts an endless tween must cancel it.
  void TearDown() override { EXPECT_EQ(Tween::activeCount(), 0) << "a test left tweens running"; }
  // Frames of kDt until the given seconds have passed.
  void Run(float seconds) { world.Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

  // Must stay declared before go, whose initializer creates an object in it.
  TestWorld world;
  GameObject* go = world.Create("tweened");
};

TEST(Easing, EveryCurveMeetsItsEnds) {
  // Relies on InOutBounce being the last enumerator; a curve added after it would not be visited.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(host::EaseValue(e, 0.0f), 0.0f) << host::EaseName(e);
    EXPECT_FLOAT_EQ(host::EaseValue(e, 1.0f), 1.0f) << host::EaseName(e);
    EXPECT_FLOAT_EQ(host::EaseValue(e, -3.0f), 0.0f) << host::EaseName(e);  // clamped
    EXPECT_FLOAT_EQ(host::EaseValue(e, 7.0f), 1.0f) << host::EaseName(e);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(host::ParseEase(host::EaseName(e), parsed)) << i;
    EXPECT_EQ(parsed, e);
  }
  Ease unused;
  EXPECT_FALSE(host::ParseEase("easeSideways", unused));
}

TEST(Easing, KnownMidValues) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // The values follow from the usual formulas. OutQuad at 0.5 is 1 - 0.5² = 0.75, OutBounce at 0.2
  // is 7.5625 × 0.04 = 0.3025, and InBounce at 0.5 mirrors OutBounce: 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},   {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutExpo, 0.1f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(host::EaseValue(c.ease, c.t), c.value, 1e-5f) << host::EaseName(c.ease) << " at " << c.t;
  // Back overshoots past 1 before settling; bounce never leaves [0, 1].
  float peak = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
    peak = std::max(peak, host::EaseValue(Ease::OutBack, t));
    EXPECT_LE(host::EaseValue(Ease::OutBounce, t), 1.0f);
    EXPECT_GE(host::EaseValue(Ease::OutBounce, t), 0.0f);
  }
  // The true peak of OutBack is about 1.1 near t = 0.58; the lower bound leaves room for sampling
  // in steps of 0.01.
  EXPECT_GT(peak, 1.09f);
}

TEST_F(TweenTest, EachKindReachesItsEnd) {
  auto* fader = go->AddComponent<Fader>();
  GameObject* parent = world.Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* child = world.Create("child", parent->transform());
  float value = -1.0f;
  Vector3 value3{0.0f};
  Tween::Move(go, {1, 2, 3}, 0.5f);
  Tween::MoveLocal(child, {0, 5, 0}, 0.5f);
  Tween::Scale(go, {2, 2, 2}, 0.5f);
  Tween::Alpha(go, 0.25f, 0.5f);
  // A value tween needs no object, so null is a valid owner here, unlike for Move.
  Tween::Value(nullptr, 3.0f, 9.0f, 0.5f, [&](float v) { value = v; });
  Tween::Value(nullptr, Vector3(1), Vector3(4, 5, 6), 0.5f, [&](Vector3 v) { value3 = v; });
  Run(0.25f);
  // Two of four frames have run and the default easing is linear, so each value is half-way: 3 to
  // 9 gives 6.
  ExpectNear(go->transform()->position(), {0.5f, 1.0f, 1.5f});
  EXPECT_FLOAT_EQ(value, 6.0f);
  Run(0.25f);
  ExpectNear(go->transform()->position(), {1, 2, 3});
  // MoveLocal ends at local (0, 5, 0); the parent at x 10 makes that (10, 5, 0) in the world.
  ExpectNear(child->transform()->position(), {10, 5, 0});
  ExpectNear(go->transform()->localScale, {2, 2, 2});
  EXPECT_FLOAT_EQ(fader->alpha, 0.25f);
  EXPECT_FLOAT_EQ(value, 9.0f);
  ExpectNear(value3, {4, 5, 6});
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxes) {
  go->transform()->localPosition = {1, 2, 3};
  go->transform()->localScale = {4, 5, 6};
  // The Y and Z tweens run together on one position. Each may write only its own component:
  // writing back a whole vector taken at the start would undo the other's motion.
  Tween::MoveLocalY(go, 10.0f, 0.25f);
  Tween::ScaleX(go, 1.0f, 0.25f);
  Tween::MoveZ(go, -3.0f, 0.25f);
  Run(0.25f);
  ExpectNear(go->transform()->localPosition, {1, 10, -3});
  ExpectNear(go->transform()->localScale, {1, 5, 6});
}

TEST_F(TweenTest, RotatesAroundALocalAxis) {
  go->transform()->SetLocalEulerAngles({0, 90, 0});  // local z now points along world +x
  // The earlier turn sets local z apart from world z. Ninety degrees about world z would swing
  // forward away from +x, so the forward check tells the two axes apart.
  Tween::RotateAroundLocal(go, {0, 0, 1}, 90.0f, 0.5f);
  Run(0.5f);
  // Turning about its own forward axis keeps it pointing the same way and turns its up to world -z.
  ExpectNear(go->transform()->forward(), {1, 0, 0});
  ExpectNear(go->transform()->up(), {0, 0, 1}, 1e-4f);
}

TEST_F(TweenTest, EasingShapesTheMotion) {
  Tween::MoveLocalX(go, 1.0f, 1.0f).SetEase(Ease::OutQuad);
  Run(0.5f);
  // OutQuad half-way through gives 1 - 0.5² = 0.75 of the distance.
  EXPECT_FLOAT_EQ(go->transform()->localPosition.x, 0.75f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition.x, 1.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTakesTheValueAtStart) {
  int done = 0;
  Tween::MoveLocalX(go, 2.0f, 0.5f).SetDelay(0.25f).SetOnComplete([&] { ++done; });
  go->transform()->localPosition.x = 1.0f;  // moved before the tween starts: it starts from here
  Run(0.25f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition.x, 1.0f);
  // A tween still waiting out its delay, or just past it, counts as running.
  EXPECT_TRUE(Tween::IsTweening(go));
  Run(0.25f);
  // Half-way from 1 to 2. Had the start been taken when the tween was made, at 0, this would read
  // 1.
  EXPECT_FLOAT_EQ(go->transform()->localPosition.x, 1.5f);
  EXPECT_EQ(done, 0);
  Run(0.25f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition.x, 2.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Tween::IsTweening(go));
  Run(1.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PingPongGoesBackAndForth) {
  std::vector<float> seen;
  // Without a count the loop is endless, hence the cancel at the end. The handle converts to an id
  // that outlives the expression.
  int id = Tween::Value(nullptr, 0.0f, 1.0f, 0.25f, [&](float v) { seen.push_back(v); }).SetLoopPingPong();
  world.Step(6, kDt);
  // A leg of 0.25 s takes two frames, so six frames show forward, backward and forward again.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}));
  EXPECT_TRUE(Tween::IsTweening(id));
  Tween::Cancel(id);
}

TEST_F(TweenTest, CountedPingPongEndsWhereItStarted) {
  int done = 0;
  go->transform()->localScale = Vector3(1);
  // The count is in round trips: 2 means four legs of 0.25 s, one second in all, ending at the
  // starting scale.
  Tween::Scale(go, Vector3(2), 0.25f).SetLoopPingPong(2).SetOnComplete([&] { ++done; });
  Run(0.75f);  // three legs of four
  ExpectNear(go->transform()->localScale, Vector3(2));
  EXPECT_EQ(done, 0);
  Run(0.25f);
  ExpectNear(go->transform()->localScale, Vector3(1));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RepeatPlaysFromTheStartEachTime) {
  std::vector<float> seen;
  int done = 0;
  Tween::Value(nullptr, 0.0f, 1.0f, 0.25f, [&](float v) { seen.push_back(v); })
      .SetRepeat(3)
      .SetOnComplete([&] { ++done; });
  // Three plays need six frames; the two extra ones show that neither the setter nor the
  // completion runs again.
  world.Step(8, kDt);
  // The end of each play is shown, then the next play starts over.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f}));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EndlessSpinKeepsTurning) {
  int id = Tween::RotateAroundLocal(go, {0, 1, 0}, 360.0f, 1.0f).SetRepeat();
  // 82 frames of 45 degrees each, enough for small rotation errors to add up, hence the looser
  // tolerance below.
  Run(10.25f);
  ExpectNear(go->transform()->forward(), {1, 0, 0}, 1e-3f);  // a quarter turn past ten whole ones
  EXPECT_TRUE(Tween::Cancel(go, id));
}

TEST_F(TweenTest, ALongFrameSkipsWholeLegs) {
  float last = -1.0f;
  int id = Tween::Value(nullptr, 0.0f, 1.0f, 0.25f, [&](float v) { last = v; }).SetLoopPingPong();
  // 1.875 / 0.25 = 7.5 legs. Odd legs go forward, so the eighth goes back.
  world.Step(1, 1.875f);  // seven and a half legs: half-way through a backward leg
  EXPECT_FLOAT_EQ(last, 0.5f);
  world.Step(1, 0.125f);
  // Half-way reads 0.5 in either direction; only this step, reaching 0 and not 1, proves that the
  // leg was a backward one.
  EXPECT_FLOAT_EQ(last, 0.0f);
  Tween::Cancel(id);
}

TEST_F(TweenTest, CancelByIdLeavesTheValueAndSkipsCompletion) {
  int done = 0;
  int id = Tween::MoveLocalX(go, 1.0f, 1.0f).SetOnComplete([&] { ++done; });
  Run(0.5f);
  EXPECT_TRUE(Tween::Cancel(id));
  // The id is spent after the first cancel, so a second one reports that nothing was found.
  EXPECT_FALSE(Tween::Cancel(id));
  Run(1.0f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition.x, 0.5f);
  EXPECT_EQ(done, 0);
  // Cancelling with completion runs the action once.
  id = Tween::DelayedCall(5.0f, [&] { ++done; });
  // Passing true runs the action within the call, though the five seconds have not passed.
  EXPECT_TRUE(Tween::Cancel(id, true));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Tween::Cancel(-1));
}

TEST_F(TweenTest, CancelByObjectTakesOnlyThatObjectsTweens) {
  GameObject* other = world.Create("other");
  Tween::Scale(go, Vector3(3), 1.0f);
  Tween::MoveLocalX(go, 3.0f, 1.0f);
  // The object given to a value tween is only its owner, which is enough for cancelling by object
  // to find it.
  Tween::Value(go, 0.0f, 1.0f, 1.0f, [](float) {});
  int theirs = Tween::MoveLocalX(other, 3.0f, 1.0f);
  // A mismatched owner must leave the tween running; the check at the end sees it arrive at 3.
  EXPECT_FALSE(Tween::Cancel(go, theirs));  // not go's
  EXPECT_EQ(Tween::Cancel(go), 3);
  EXPECT_FALSE(Tween::IsTweening(go));
  EXPECT_TRUE(Tween::IsTweening(other));
  Run(1.0f);
  EXPECT_FLOAT_EQ(other->transform()->localPosition.x, 3.0f);
  // Still the initial scale, because no frame ran between creating the tween and cancelling it.
  ExpectNear(go->transform()->localScale, Vector3(1));
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
  std::vector<std::string> calls;
  // Requested before the shorter one, so the order of the calls must come from the delays and not
  // from the order of the requests.
  Tween::DelayedCall(0.375f, [&] { calls.push_back("late"); });
  Tween::DelayedCall(0.125f, [&] { calls.push_back("early"); });
  Run(0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
  Run(1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
  float game = 0.0f, real = 0.0f;
  Tween::Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) { game = v; });
  Tween::Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) { real = v; }).SetIgnoreTimeScale();
  host::Time::timeScale = 0.0f;
  Run(0.25f);
  EXPECT_FLOAT_EQ(game, 0.0f);
  EXPECT_FLOAT_EQ(real, 0.5f);
  // The time scale is global, so it has to be restored for this test's second half and for later
  // tests.
  host::Time::timeScale = 1.0f;
  Run(0.25f);
  EXPECT_FLOAT_EQ(game, 0.5f);
  EXPECT_FLOAT_EQ(real, 1.0f);
  // Lets the game-time tween play its second half, since TearDown accepts none left running.
  Run(0.25f);
}

TEST_F(TweenTest, ADestroyedObjectIsNeverTouchedAgain) {
  GameObject* doomed = world.Create("doomed");
  int calls = 0;
  Tween::Value(doomed, 0.0f, 1.0f, 1.0f, [&](float) { ++calls; });
  Tween::Scale(doomed, Vector3(2), 1.0f);
  Run(0.25f);
  // The callback has already run by now, so an unchanged count afterwards means it stopped with
  // the object.
  int before = calls;
  host::Destroy(doomed);
  Run(0.25f);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(Tween::activeCount(), 0);
  // Destroyed after the tween phase of a frame, so gone before the next one ticks.
  GameObject* late = world.Create("late");
  Tween::MoveLocalX(late, 1.0f, 1.0f);
  // Runs each frame until removed and captures late by reference; clearing the pointer keeps the
  // second frame from destroying the object again.
  int hook = world.loop().AddHook(host::FramePhase::RenderUi, [&] {
    if (late) host::Destroy(late);
    late = nullptr;
  });
  Run(0.5f);
  world.loop().RemoveHook(hook);
  EXPECT_EQ(Tween::activeCount(), 0);
  // And when the scene is cleared at once.
  Tween::MoveLocalX(world.Create("again"), 1.0f, 1.0f);
  world.scene().Clear();
  // Clearing takes effect without a frame in between; the run after it checks that ticking copes
  // with the emptied scene.
  EXPECT_EQ(Tween::activeCount(), 0);
  Run(0.25f);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  std::vector<float> seen;
  // Starts a tween from inside another's completion, that is, while tweens are being ticked.
  Tween::MoveLocalX(go, 1.0f, 0.25f).SetOnComplete([&] {
    Tween::Value(go, 10.0f, 20.0f, 0.25f, [&](float v) { seen.push_back(v); });
  });
  Run(0.25f);
  EXPECT_TRUE(seen.empty());  // the new tween starts with the next frame
  Run(0.25f);
  // Two frames of a 0.25 s tween from 10 to 20 give 15 and then 20.
  EXPECT_EQ(seen, (std::vector<float>{15.0f, 20.0f}));
}

TEST_F(TweenTest, IdsAreDistinctAndBadRequestsAreRefused) {
  int a = Tween::DelayedCall(1.0f, [] {});
  int b = Tween::DelayedCall(1.0f, [] {});
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  // Asking for a tween of no object, of nothing that fades or about no axis is a mistake in the caller.
  int refused = 0;
  EXPECT_MISUSE(refused = Tween::Move(nullptr, Vector3(1), 1.0f).id(), "none");
  EXPECT_MISUSE(refused = Tween::Alpha(go, 0.0f, 1.0f).id(), "nothing that fades");
  EXPECT_MISUSE(refused = Tween::RotateAroundLocal(go, Vector3(0), 90.0f, 1.0f).id(), "non-zero axis");
  // Where a failed assertion aborts, the call never returns an id to compare, so -1 is expected
  // only in the other builds.
  if (!PUX_ASSERT_ABORTS) {
    EXPECT_EQ(refused, -1);
  }
  // An object on its way out gets no tween, and setters on the refused one are harmless.
  host::GameObject* leaving = world.Create("leaving");
  host::Destroy(leaving);
  // Not reported as misuse: an object already being destroyed just yields a handle with id -1.
  host::TweenHandle h = Tween::Move(leaving, Vector3(1), 1.0f);
  EXPECT_EQ(h.id(), -1);
  h.SetEase(Ease::OutBack).SetDelay(1.0f).SetRepeat();
  // Ends the two delayed calls made at the top, which would otherwise fail TearDown.
  Tween::CancelAll();
}

TEST_F(TweenTest, TweensEndWithTheirLoop) {
  {
    TestWorld other;
    // Its second never passes; the call is dropped when the inner world goes out of scope.
    Tween::DelayedCall(1.0f, [] {});
    EXPECT_EQ(Tween::activeCount(), 1);
  }
  EXPECT_EQ(Tween::activeCount(), 0);
  // The world's own loop still ticks new tweens.
  int done = 0;
  host::FrameLoop loop(world.scene());
  Tween::DelayedCall(0.125f, [&] { ++done; });
  // One frame of 0.125 s is exactly the delay, so a single step must fire the call.
  loop.RunFixed(1, kDt);
  EXPECT_EQ(done, 1);
}

}  // namespace
