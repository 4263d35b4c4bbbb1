/*
 * Checks a prize wheel in two parts: the weighted choice of a piece from a number between 0 and 1,
 * tried with exact values and with many seeded draws, and the spin that turns to the chosen piece.
 * The spin tests build a wheel on a canvas, step the world so that its components start, ask for a
 * spin and step on past its duration.
 */
#include <array>
#include <vector>

#include "host/random.h"
#include "host/ui/wheel_picker.h"
#include "ui_fixture.h"

using namespace host::ui;

struct PickCase {
  std::vector<float> weights;
  float u;
  int expected;
};

class PickCases : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickCases, TheDrawFallsInThePiecesShare) {
  EXPECT_EQ(WheelPicker::PickWeighted(GetParam().weights, GetParam().u), GetParam().expected);
}

// Weights 1, 1, 2 split the range at 0.25 and 0.5; a share includes its lower end, so 0.5 already
// falls to piece 2. A draw of 1 goes to the last piece with a positive weight, and without one the
// answer is -1.
INSTANTIATE_TEST_SUITE_P(Weights, PickCases,
                         ::testing::Values(PickCase{{1, 1, 2}, 0.0f, 0}, PickCase{{1, 1, 2}, 0.24f, 0},
                                           PickCase{{1, 1, 2}, 0.26f, 1}, PickCase{{1, 1, 2}, 0.5f, 2},
                                           PickCase{{1, 1, 2}, 1.0f, 2},
                                           PickCase{{0, 3, 0, 1}, 0.0f, 1},  // zero weights never win
                                           PickCase{{2, 0, -1}, 1.0f, 0},    // nor do negative ones
                                           PickCase{{0, 0}, 0.5f, -1}, PickCase{{}, 0.5f, -1}));

class Wheel : public UiTest {
 protected:
  WheelPicker* MakeWheel(std::vector<float> weights) {
    Canvas* c = MakeCanvas();
    auto* rt = MakeRect(c->transform(), {0, 0}, {300, 300}, "wheel");
    auto* w = rt->gameObject()->AddComponent<WheelPicker>();
    for (size_t i = 0; i < weights.size(); ++i)
      w->pieces.push_back({"p" + std::to_string(i), nullptr, "", weights[i]});
    return w;
  }
};

TEST_F(Wheel, DrawsPiecesInProportionToTheirWeights) {
  WheelPicker* w = MakeWheel({10, 30, 60, 0});
  host::Random::Seed(42);
  std::array<int, 4> counts{};
  const int n = 20000;
  for (int i = 0; i < n; ++i) ++counts[w->DrawPiece()];
  // With 20000 draws the standard deviation of a share is below 0.0035, so 0.015 leaves ample
  // room.
  EXPECT_NEAR(counts[0] / double(n), 0.10, 0.015);
  EXPECT_NEAR(counts[1] / double(n), 0.30, 0.015);
  EXPECT_NEAR(counts[2] / double(n), 0.60, 0.015);
  EXPECT_EQ(counts[3], 0);
}

TEST_F(Wheel, SpinStopsOnTheTargetTickingEveryPiecePassed) {
  WheelPicker* w = MakeWheel({1, 1, 1, 1, 1, 1, 1, 1});
  w->spinDuration = 2.0f;
  w->fullTurns = 2;
  std::vector<int> ticks, ends;
  std::string callbackLabel;
  w->onPieceTick.Add([&](int p) { ticks.push_back(p); });
  w->onSpinEnd.Add([&](int p) { ends.push_back(p); });
  w->spinEndCallback = [&](const WheelPiece& p) { callbackLabel = p.label; };
  world.Step();  // starts the components
  ASSERT_TRUE(w->SpinTo(5));
  EXPECT_FALSE(w->Spin());  // already spinning
  world.Step(60);
  EXPECT_TRUE(w->isSpinning());
  EXPECT_TRUE(ends.empty());
  world.Step(70);
  EXPECT_FALSE(w->isSpinning());
  EXPECT_EQ(ends, (std::vector<int>{5}));
  EXPECT_EQ(callbackLabel, "p5");
  EXPECT_EQ(w->currentPiece(), 5);
  // Clockwise from piece 0: 7, 6, 5, ... two whole turns (16 pieces), then 7, 6, 5.
  ASSERT_EQ(ticks.size(), 16u + 3u);
  EXPECT_EQ(ticks.front(), 7);
  EXPECT_EQ(ticks.back(), 5);
  // Adding 7 modulo 8 is one piece back: after 0 comes 7.
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], (ticks[i - 1] + 7) % 8);
}

TEST_F(Wheel, SpinLandsOnTheWeightedDraw) {
  WheelPicker* w = MakeWheel({0, 0, 1, 0});
  w->spinDuration = 0.5f;
  world.Step();
  w->SetAngle(33.0f);  // wherever it was left
  ASSERT_TRUE(w->Spin());
  EXPECT_EQ(w->targetPiece(), 2);
  world.Step(40);
  EXPECT_EQ(w->currentPiece(), 2);
  // Each of the four pieces spans 90 degrees, so piece 2 is at 180. fmod keeps the sign, so 720 is
  // added first to lift a negative angle.
  EXPECT_NEAR(std::fmod(w->angle() + 720.0f, 360.0f), 180.0f, 1e-2f);
}

TEST_F(Wheel, NothingToWinNoSpin) {
  WheelPicker* w = MakeWheel({0, 0});
  EXPECT_FALSE(w->Spin());
  // Only pieces 0 and 1 exist, so 7 is refused.
  EXPECT_FALSE(w->SpinTo(7));
  EXPECT_FALSE(w->isSpinning());
}
