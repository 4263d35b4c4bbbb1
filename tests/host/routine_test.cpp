/*
 * Steps a small world frame by frame and checks when coroutines owned by a component resume and
 * when they are torn down. The coroutines write counters or log entries through pointers to a
 * test's locals, and the tests compare those after a known number of steps. A routine started
 * outside a frame runs at once up to its first wait, so some results are already there before the
 * first step.
 */
#include "host/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/expect_misuse.h"
#include "host/scene.h"
#include "host/time.h"
#include "test_world.h"

using namespace host;

namespace {

class Owner : public Component {};

Routine WaitGame(float s, int* done) {
  co_await Wait::Seconds(s);
  ++*done;
}

Routine WaitReal(float s, int* done) {
  co_await Wait::RealSeconds(s);
  ++*done;
}

Routine Frames(std::vector<int>* seen) {
  seen->push_back(Time::frameCount);
  co_await Wait::NextFrame();
  seen->push_back(Time::frameCount);
  co_await Wait::NextFrame();
  seen->push_back(Time::frameCount);
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child-start");
  co_await Wait::NextFrame();
  log->push_back("child-end");
}

Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent-start");
  // Awaiting a routine runs it at once up to its first wait. The parent goes on in the same frame
  // the child ends, so no frame passes between "child-end" and "parent-end".
  co_await Child(log);
  log->push_back("parent-end");
}

// Holds a resource whose release proves the frame was destroyed.
Routine Holder([[maybe_unused]] std::shared_ptr<int> resource) {
  while (true) co_await Wait::Seconds(1);
}

Routine UntilFlag(bool* flag, int* done) {
  // The lambda copies the pointer, not the bool, so a check sees the current value; the bool must
  // outlive the wait.
  co_await Wait::Until([flag] { return *flag; });
  ++*done;
}

Routine EndOfFrameMarker(std::vector<std::string>* log) {
  co_await Wait::EndOfFrame();
  log->push_back("end-of-frame");
}

}  // namespace

TEST(Routine, GameSecondsStandStillAtTimeScaleZeroButRealSecondsRun) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  int game = 0, real = 0;
  o->StartRoutine(WaitGame(1.0f, &game));
  o->StartRoutine(WaitReal(1.0f, &real));
  Time::timeScale = 0;
  w.Step(90);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::timeScale = 1;
  // The wait ends between 59 and 60 steps, which fits a step of 1/60 s. The 90 steps above were
  // then 1.5 s of real time and added nothing to the game wait.
  w.Step(59);
  EXPECT_EQ(game, 0);
  w.Step(1);
  EXPECT_EQ(game, 1);
}

TEST(Routine, NextFrameResumesOncePerFrame) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  std::vector<int> seen;
  w.Step();
  o->StartRoutine(Frames(&seen));  // outside a frame: first step runs now
  // The start records frame 1, the first two of these steps record 2 and 3, and the third finds
  // the routine ended and adds nothing.
  w.Step(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Routine, ChildRoutineRunsBeforeParentContinues) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  std::vector<std::string> log;
  RoutineHandle h = o->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  EXPECT_TRUE(o->IsRunning(h));
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
  EXPECT_FALSE(o->IsRunning(h));
}

TEST(Routine, UntilChecksEveryFrame) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  bool flag = false;
  int done = 0;
  o->StartRoutine(UntilFlag(&flag, &done));
  w.Step(5);
  EXPECT_EQ(done, 0);
  flag = true;
  w.Step();
  EXPECT_EQ(done, 1);
}

TEST(Routine, EndOfFrameRunsAfterUpdatesOfTheSameFrame) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  std::vector<std::string> log;
  o->StartRoutine(EndOfFrameMarker(&log));
  EXPECT_TRUE(log.empty());
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"end-of-frame"}));
}

TEST(Routine, DeactivationDestructionAndStopFreeTheFrames) {
  struct Case {
    const char* name;
    void (*stop)(TestWorld&, Owner*, RoutineHandle&);
  };
  const Case cases[] = {
      {"deactivate", [](TestWorld&, Owner* o, RoutineHandle&) { o->gameObject()->SetActive(false); }},
      {"destroy",
       [](TestWorld& w, Owner* o, RoutineHandle&) {
         w.scene().Destroy(o->gameObject());
         // Destruction waits for the end of a frame, so this case needs a step before the count
         // can drop; the other three must free the frame within the call itself.
         w.Step();
       }},
      {"stop", [](TestWorld&, Owner* o, RoutineHandle& h) { o->StopRoutine(h); }},
      {"stop all", [](TestWorld&, Owner* o, RoutineHandle&) { o->StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    auto* o = w.Create()->AddComponent<Owner>();
    auto resource = std::make_shared<int>(7);
    RoutineHandle h = o->StartRoutine(Holder(resource));
    w.Step();
    // One owner is the local, the other the parameter held in the coroutine's frame, so a count
    // back at 1 means that frame is gone.
    EXPECT_EQ(resource.use_count(), 2);
    c.stop(w, o, h);
    EXPECT_EQ(resource.use_count(), 1);
  }
}

TEST(Routine, StartOnInactiveObjectIsRefusedWithAnError) {
  LogCapture capture;
  TestWorld w;
  GameObject* go = w.Create("sleeper");
  auto* o = go->AddComponent<Owner>();
  go->SetActive(false);
  int done = 0;
  RoutineHandle h;
  EXPECT_MISUSE(h = o->StartRoutine(WaitGame(0, &done)), "StartRoutine on an inactive");
  EXPECT_MISUSE(o->Invoke("Later", 0.0f, [&done] { ++done; }), "Invoke on an inactive");
  EXPECT_FALSE(h);
  // Where asserts abort, the misuse runs in a death test's own process: its message does not reach
  // this capture, and h keeps its empty default.
  if (!PUX_ASSERT_ABORTS) {
    EXPECT_TRUE(capture.HasError("sleeper"));
  }
  go->SetActive(true);
  // A refused start is dropped, not put off: with the object active again, two steps would be
  // enough for either zero delay to run out.
  w.Step(2);
  EXPECT_EQ(done, 0);
}

namespace {
class SelfStopper : public Component {
 public:
  int after = 0;
  Routine Run() {
    co_await Wait::NextFrame();
    gameObject()->SetActive(false);  // stops this very routine while it runs
    // Still runs, because the coroutine's frame has to stay alive until the body suspends again.
    ++after;
    co_await Wait::NextFrame();
    ++after;
  }
};
}  // namespace

TEST(Routine, RoutineThatDeactivatesItsOwnerEndsAtItsNextWait) {
  TestWorld w;
  auto* s = w.Create()->AddComponent<SelfStopper>();
  s->StartRoutine(s->Run());
  // The first step resumes the routine and switches its owner off; the other three would bring the
  // count to 2 if the second wait were still served.
  w.Step(4);
  EXPECT_EQ(s->after, 1);
}

TEST(Routine, InvokeByNameAndCancel) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  int a = 0, b = 0;
  o->Invoke("WaitTimeReward", 0.1f, [&] { ++a; });
  o->Invoke("Other", 0.1f, [&] { ++b; });
  EXPECT_TRUE(o->IsInvoking("WaitTimeReward"));
  o->CancelInvoke("Other");
  // Ten steps are about 0.17 s, past the 0.1 s delay; a count of exactly 1 also shows that the
  // callback does not repeat.
  w.Step(10);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(o->IsInvoking("WaitTimeReward"));
}
