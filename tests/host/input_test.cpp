/*
 * Checks how injected presses, moves and releases turn into the per-frame button, touch and
 * position state that game code reads. Injected events wait until a frame's input phase, so tests
 * inject first and then run the loop for a fixed number of frames. A component in the scene
 * snapshots the state in its Update, and tests compare the whole sequence or query the state left
 * after the last frame. That state is static, so it outlives any one scene or loop.
 */
#include "host/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/frame_loop.h"
#include "host/scene.h"
#include "host/time.h"

using host::FrameLoop;
using host::Input;
using host::Scene;

namespace {

struct Seen {
  bool down, held, up;
  int touches;
  bool operator==(const Seen&) const = default;
};

// Records what game code sees in its Update, once per frame.
class Recorder : public host::Component {
 public:
  std::vector<Seen> frames;

 protected:
  void Update() override {
    frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      Input::touchCount()});
  }
};

// Clears the static time and input state before each test, so a button left held by one test
// cannot leak into the next.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Time::Reset();
    Input::Reset();
    recorder = scene.CreateObject("recorder")->AddComponent<Recorder>();
  }
  Scene scene;
  // Keeps a reference to the scene, so it is declared after it and destroyed before it.
  FrameLoop loop{scene};
  Recorder* recorder = nullptr;
};

TEST_F(InputTest, PressHoldRelease) {
  Input::InjectPress(10, 20);
  loop.RunFixed(3, 0.1f);
  Input::InjectRelease();
  loop.RunFixed(2, 0.1f);
  // The release frame still counts one touch; the count drops to 0 a frame later.
  std::vector<Seen> expected{{true, true, false, 1},
                             {false, true, false, 1},
                             {false, true, false, 1},
                             {false, false, true, 1},
                             {false, false, false, 0}};
  EXPECT_EQ(recorder->frames, expected);
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
  Input::InjectPress(5, 5);
  Input::InjectRelease();
  loop.RunFixed(2, 0.1f);
  // Held is already false in this frame, yet down and up are both true, so a quick tap is not
  // lost.
  std::vector<Seen> expected{{true, false, true, 1}, {false, false, false, 0}};
  EXPECT_EQ(recorder->frames, expected);
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
  loop.RunFixed(1, 0.1f);
  Input::InjectPress(100, 200);
  // Not applied until the frame's input phase.
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), host::Vector2(0, 0));
  loop.RunFixed(1, 0.1f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), host::Vector2(100, 200));
}

TEST_F(InputTest, MovesUpdateThePositionAndReleaseKeepsIt) {
  Input::InjectPress(1, 2);
  Input::InjectMove(30, 40);
  loop.RunFixed(1, 0.1f);
  EXPECT_EQ(Input::mousePosition(), host::Vector2(30, 40));
  Input::InjectMove(50, 60);
  Input::InjectRelease();
  loop.RunFixed(1, 0.1f);
  EXPECT_EQ(Input::mousePosition(), host::Vector2(50, 60));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, OnlyThePrimaryButtonExists) {
  Input::InjectPress(1, 1);
  loop.RunFixed(1, 0.1f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputTest, AReleaseWithoutAPressIsNoRelease) {
  Input::InjectRelease();
  loop.RunFixed(1, 0.1f);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ABackendPumpingInTheInputPhaseIsSeenThatFrame) {
  loop.RunFixed(1, 0.1f);  // input is hooked into the loop by now
  // Limits the hook to one press: frame two reports down, frame three only held.
  bool pump = true;
  loop.AddHook(host::FramePhase::Input, [&] {
    if (!pump) return;
    pump = false;
    Input::InjectPress(7, 8);
    // Without this call the press would stay pending past this hook.
    Input::ApplyPending();
  });
  loop.RunFixed(2, 0.1f);
  std::vector<Seen> expected{{false, false, false, 0}, {true, true, false, 1}, {false, true, false, 1}};
  EXPECT_EQ(recorder->frames, expected);
}

// Works without the fixture, so no Input::Reset runs: the first loop dies with the button held,
// and the second must still start released.
TEST(InputLoop, ANewLoopStartsReleased) {
  host::Time::Reset();
  {
    Scene scene;
    FrameLoop loop(scene);
    Input::InjectPress(3, 3);
    loop.RunFixed(1, 0.1f);
    EXPECT_TRUE(Input::GetMouseButton(0));
  }
  Scene scene;
  FrameLoop loop(scene);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::InjectPress(4, 4);
  loop.RunFixed(1, 0.1f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the new loop applies events too
}

}  // namespace
