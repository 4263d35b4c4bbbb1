/*
 * Checks the order of phases within a frame, the clocks that the loop advances, and a hook that
 * follows whichever loop is current. The order test has a component and one hook per listed phase
 * append to the same list, so one comparison covers two whole frames.
 */
#include "host/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/frame_hook.h"
#include "host/scene.h"
#include "host/time.h"
#include "test_world.h"

using namespace host;

namespace {

// Marker reaches the test's list through this pointer, so it must be set before a Marker runs and
// stay set until the world is gone.
std::vector<std::string>* gOrder = nullptr;

class Marker : public Component {
 protected:
  void Start() override { gOrder->push_back("Start"); }
  void Update() override {
    gOrder->push_back("Update");
    // Each Update starts another Mark. The one begun in frame 2 is still in its zero wait when the
    // first destroys the object, so it adds nothing to the list.
    StartRoutine(Mark());
  }
  void OnDestroy() override { gOrder->push_back("Destroy"); }
  Routine Mark() {
    co_await Wait::Seconds(0);
    gOrder->push_back("Routine");
    co_await Wait::EndOfFrame();
    gOrder->push_back("EndOfFrame");
    Scene::Current()->Destroy(gameObject());
  }
};

}  // namespace

TEST(FrameLoop, PhasesRunInOrder) {
  std::vector<std::string> order;
  gOrder = &order;
  {
    TestWorld w;
    for (auto [phase, name] : {std::pair{FramePhase::Input, "Input"},
                               {FramePhase::Http, "Http"},
                               {FramePhase::Tweens, "Tweens"},
                               {FramePhase::RenderWorld, "RenderWorld"},
                               {FramePhase::RenderUi, "RenderUi"},
                               {FramePhase::Flush, "Flush"}}) {
      // The hook runs after this iteration has ended, so it keeps its own copy of the label.
      std::string label = name;
      w.loop().AddHook(phase, [&order, label] { order.push_back(label); });
    }
    w.Create()->AddComponent<Marker>();
    w.Step(1);
    w.Step(1);
  }
  gOrder = nullptr;
  // Frame 1 starts the routine from Update; its zero wait resumes in frame 2's routine phase.
  std::vector<std::string> expected = {
      "Input", "Http",   "Start",   "Update", "Tweens",      "RenderWorld", "RenderUi",   "Flush",   "Input",
      "Http",  "Update", "Routine", "Tweens", "RenderWorld", "RenderUi",    "EndOfFrame", "Destroy", "Flush"};
  EXPECT_EQ(order, expected);
}

TEST(Time, ScaleAffectsDeltaButNotUnscaledOrRealTime) {
  TestWorld w;
  w.Step(60);
  EXPECT_NEAR(Time::time, 1.0f, 1e-4);
  Time::timeScale = 0.5f;
  w.Step(60);
  EXPECT_NEAR(Time::deltaTime, 1.0f / 120.0f, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime, 1.0f / 60.0f, 1e-6);
  // 60 frames at full speed give 1.0 and 60 at half speed give 0.5, while real time counts 2.0.
  EXPECT_NEAR(Time::time, 1.5f, 1e-4);
  EXPECT_NEAR(Time::realtimeSinceStartup, 2.0, 1e-4);
  EXPECT_EQ(Time::frameCount, 120);
}

TEST(FrameHook, FollowsTheCurrentLoopAndHearsWhenItGoes) {
  host::Scene outerScene;
  host::FrameLoop outer(outerScene);
  int runs = 0, gone = 0;
  host::FrameHook hook(
      host::FramePhase::Tweens, [&] { ++runs; }, [&] { ++gone; });
  ASSERT_TRUE(hook.Attach());
  outer.RunFixed(1, 0.1f);
  EXPECT_EQ(runs, 1);
  {
    host::Scene innerScene;
    host::FrameLoop inner(innerScene);
    hook.Attach();  // moves to the newer loop
    inner.RunFixed(1, 0.1f);
    // The hook has left the outer loop, so only the inner frame counts: runs goes from 1 to 2.
    outer.RunFixed(1, 0.1f);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(gone, 0);
  }
  EXPECT_EQ(gone, 1);
  EXPECT_FALSE(hook.attached());
  EXPECT_EQ(host::FrameLoop::Current(), &outer) << "the older loop is current again";
  hook.Attach();
  outer.RunFixed(1, 0.1f);
  EXPECT_EQ(runs, 3);
  hook.Detach();  // an unhook is not a loop that went
  outer.RunFixed(1, 0.1f);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(gone, 1);
}
