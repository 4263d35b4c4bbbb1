/*
 * Checks the script language that drives a headless run, first as text and then as behaviour. The
 * parse tests turn text into commands or into an error naming file and line. The run tests give
 * parsed commands to a runner, which is asked before every frame whether to go on, while a test
 * world steps the frame and the pointer is recorded. Clicks, screenshots and dumps go to a fake
 * that notes the frame they came in. Input and typed text are state shared by the whole process,
 * so the tests that use them reset them.
 */
#include "script.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/input.h"
#include "host/platform.h"
#include "host/ui/text_field.h"
#include "test_world.h"

namespace {

using Kind = app::ScriptCommand::Kind;

// A parse error is recorded as a failure without stopping the test. The empty script returned then
// keeps the caller from reading through an empty optional.
app::Script Parsed(std::string_view text) {
  app::ScriptParse p = app::ParseScript(text, "test.txt");
  EXPECT_TRUE(p.script) << p.error;
  return p.script ? *p.script : app::Script{};
}

TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  app::Script s = Parsed(
      "# a comment\n"
      "\n"
      "wait 1.5\n"
      "frames 3   # trailing comment\n"
      "press 10 20\r\n"
      "move 30.5 40\n"
      "move 50 60 8\n"
      "release\n"
      "tap 1 2\n"
      "click Button Shop\n"
      "screenshot out/shot#1.png\n"
      "  dump state.json\n");
  ASSERT_EQ(s.commands.size(), 10u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].kind, Kind::Frames);
  EXPECT_EQ(c[1].frames, 3);
  EXPECT_EQ(c[2].kind, Kind::Press);
  EXPECT_EQ(c[2].point, host::Vector2(10, 20));
  EXPECT_EQ(c[3].kind, Kind::Move);
  EXPECT_EQ(c[3].point, host::Vector2(30.5f, 40));
  EXPECT_EQ(c[3].frames, 1);
  EXPECT_EQ(c[4].frames, 8);
  EXPECT_EQ(c[5].kind, Kind::Release);
  EXPECT_EQ(c[6].kind, Kind::Tap);
  EXPECT_EQ(c[7].kind, Kind::Click);
  EXPECT_EQ(c[7].text, "Button Shop");
  EXPECT_EQ(c[8].kind, Kind::Screenshot);
  EXPECT_EQ(c[8].text, "out/shot#1.png");
  EXPECT_EQ(c[9].kind, Kind::Dump);
  EXPECT_EQ(c[9].text, "state.json");
  EXPECT_EQ(c[9].line, 12);
}

TEST(ScriptParse, TypeKeepsTheTextAsWrittenAndQuotesKeepItsBlanks) {
  app::Script s =
      Parsed("type gift 50\ntype \"  puxregalo \"\ntype \"a\ntype \"\"\"\nkey backspace\nkey return\n");
  ASSERT_EQ(s.commands.size(), 6u);
  // One pair of surrounding quotes is taken off and everything between is kept. A lone opening
  // quote is ordinary text, and three quotes lose the outer two and leave one.
  const std::pair<Kind, std::string> expected[] = {{Kind::Type, "gift 50"},  {Kind::Type, "  puxregalo "},
                                                   {Kind::Type, "\"a"},      {Kind::Type, "\""},
                                                   {Kind::Key, "backspace"}, {Kind::Key, "return"}};
  for (size_t i = 0; i < s.commands.size(); ++i) {
    EXPECT_EQ(s.commands[i].kind, expected[i].first) << i;
    EXPECT_EQ(s.commands[i].text, expected[i].second) << i;
  }
}

TEST(ScriptParse, ABadLineNamesTheFileTheLineAndTheProblem) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  const Case cases[] = {
      {"frames 1\njump 3\n", "test.txt:2: unknown command 'jump'"},
      {"wait\n", "test.txt:1: wait takes one number of seconds"},
      {"wait -1\n", "test.txt:1: wait takes"},
      {"wait 1e300\n", "test.txt:1: wait takes one number of seconds, from 0 to 1000000"},
      {"frames 1.5\n", "test.txt:1: frames takes one whole number"},
      {"\n\npress 10\n", "test.txt:3: press takes a screen point"},
      {"tap a b\n", "test.txt:1: tap takes a screen point"},
      {"move 1 2 0\n", "test.txt:1: move takes a screen point and a number of frames"},
      {"move 1 2 3 4\n", "test.txt:1: move takes"},
      {"release now\n", "test.txt:1: release takes nothing"},
      {"click\n", "test.txt:1: click takes an object name"},
      {"dump   # nothing\n", "test.txt:1: dump takes a file name"},
      {"type\n", "test.txt:1: type takes the text to type"},
      {"type \"\"\n", "test.txt:1: type takes the text to type"},
      {"key tab\n", "test.txt:1: key takes backspace or return"},
      {"key\n", "test.txt:1: key takes backspace or return"},
  };
  for (const Case& c : cases) {
    app::ScriptParse p = app::ParseScript(c.text, "test.txt");
    EXPECT_FALSE(p.script) << c.text;
    // Finding the text at position 0 means the message starts with it, so a case may give only the
    // beginning of a long message.
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << "got: " << p.error;
  }
}

TEST(ScriptParse, AMissingFileIsAnError) {
  app::ScriptParse p = app::LoadScript("/nonexistent/script.txt");
  EXPECT_FALSE(p.script);
  EXPECT_NE(p.error.find("/nonexistent/script.txt"), std::string::npos);
}

// /dev/zero never reports an end, so the loader has to stop by size. The bound is 2^20 bytes.
TEST(ScriptParse, AFileThatNeverEndsIsRefusedAtTheBound) {
  app::ScriptParse p = app::LoadScript("/dev/zero");
  EXPECT_FALSE(p.script);
  EXPECT_EQ(p.error, "/dev/zero: a script is at most 1048576 bytes");
}

// Records what the runner asked for, at which frame; fails on request.
struct FakeActions : app::ScriptActions {
  std::vector<std::string> calls;
  std::string failOn;
  // An empty string means success, and any other text is the error the runner reports. The call is
  // recorded even when it fails.
  std::string Do(const std::string& what) {
    calls.push_back(what + "@" + std::to_string(host::Time::frameCount));
    return what == failOn ? "it broke" : "";
  }
  std::string Click(const std::string& name) override { return Do("click " + name); }
  std::string Screenshot(const std::string& path) override { return Do("screenshot " + path); }
  std::string Dump(const std::string& path) override { return Do("dump " + path); }
};

// The pointer as one frame sees it: down and up are true only in the frame of the change, while
// held lasts from the press until the release.
struct PointerFrame {
  bool down, held, up;
  host::Vector2 at;
  bool operator==(const PointerFrame&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
  return os << "{down " << f.down << " held " << f.held << " up " << f.up << " at " << f.at.x << "," << f.at.y
            << "}";
}

class ScriptRun : public ::testing::Test {
 protected:
  // The pointer state is static, so a button left held by one test would otherwise reach the next.
  ScriptRun() { host::Input::Reset(); }
  ~ScriptRun() override { host::Input::Reset(); }

  // Runs the script to its end, one frame per request; the pointer as each frame saw it.
  std::vector<PointerFrame> Run(std::string_view text, std::optional<float> fixedDt = 1.0f / 60.0f,
                                float frameDt = 1.0f / 60.0f) {
    runner = std::make_unique<app::ScriptRunner>(Parsed(text), actions, fixedDt);
    std::vector<PointerFrame> frames;
    // BeforeFrame must come before the step, since it sets the input that frame sees. It returns
    // false once the script has finished or failed, and the cap of 10000 frames ends a script that
    // never does.
    while (runner->BeforeFrame() && frames.size() < 10000) {
      world.Step(1, frameDt);
      frames.push_back({host::Input::GetMouseButtonDown(0), host::Input::GetMouseButton(0),
                        host::Input::GetMouseButtonUp(0), host::Input::mousePosition()});
    }
    return frames;
  }

  TestWorld world;
  FakeActions actions;
  // Kept after Run so that tests can ask how the script ended. Being declared after actions, it is
  // destroyed before them.
  std::unique_ptr<app::ScriptRunner> runner;
};

TEST_F(ScriptRun, TapPressesInOneFrameAndReleasesInTheNext) {
  std::vector<PointerFrame> f = Run("tap 100 200\n");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], (PointerFrame{true, true, false, {100, 200}}));
  EXPECT_EQ(f[1], (PointerFrame{false, false, true, {100, 200}}));
  EXPECT_TRUE(runner->finished());
}

TEST_F(ScriptRun, MoveGoesInAStraightLineOverItsFrames) {
  // Release takes no frame of its own, so the last command supplies one in which it is seen. That
  // makes one frame for the press, four for the move in steps of (25, 12.5), and one for the
  // release.
  std::vector<PointerFrame> f = Run("press 0 0\nmove 100 50 4\nrelease\nframes 1\n");
  std::vector<PointerFrame> expected = {
      // The press has a frame of its own where it landed, so whatever is there is picked up; then the
      // move slides it.
      {true, true, false, {0, 0}},       {false, true, false, {25, 12.5f}}, {false, true, false, {50, 25}},
      {false, true, false, {75, 37.5f}}, {false, true, false, {100, 50}},   {false, false, true, {100, 50}},
  };
  EXPECT_EQ(f, expected);
}

TEST_F(ScriptRun, AOneFrameMoveRightAfterAPressStillPicksUpWhereThePressLanded) {
  std::vector<PointerFrame> f = Run("press 10 10\nmove 300 400\nrelease\nframes 1\n");
  std::vector<PointerFrame> expected = {
      {true, true, false, {10, 10}},
      {false, true, false, {300, 400}},
      {false, false, true, {300, 400}},
  };
  EXPECT_EQ(f, expected);
}

TEST_F(ScriptRun, WaitsRunWholeFramesAtTheFixedStep) {
  struct Case {
    std::string_view script;
    size_t frames;
  };
  // A wait is rounded up to whole frames of 1/60 s: 0.01 s is 0.6 of a frame and takes 1. The last
  // case is 30 + 2 + 15 = 47.
  const Case cases[] = {
      {"wait 1\n", 60},  {"wait 0\n", 0},   {"wait 0.01\n", 1},
      {"frames 7\n", 7}, {"frames 0\n", 0}, {"wait 0.5\nframes 2\nwait 0.25\n", 47},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script).size(), c.frames) << c.script;
}

TEST_F(ScriptRun, WithoutAFixedStepWaitsFollowTheClock) {
  // 0.35 s at 0.1 s frames: after three frames 0.3 s have passed, after four 0.4 s.
  EXPECT_EQ(Run("wait 0.35\n", std::nullopt, 0.1f).size(), 4u);
}

TEST_F(ScriptRun, ActionsRunBetweenFramesInScriptOrder) {
  Run("dump a.json\nframes 2\nclick Play\nscreenshot b.png\nframes 1\ndump c.json\n");
  // The number after @ is the count of frames already stepped. Actions use up no frame, so click
  // and screenshot both come at 2, and the last dump still runs after the final frame.
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"dump a.json@0", "click Play@2", "screenshot b.png@2",
                                                     "dump c.json@3"}));
  EXPECT_TRUE(runner->finished());
  EXPECT_FALSE(runner->failed());
}

TEST_F(ScriptRun, AFailedActionStopsTheScriptWithItsLine) {
  actions.failOn = "click Shop";
  std::vector<PointerFrame> f = Run("frames 1\n# open the shop\nclick Shop\nframes 5\ndump d.json\n");
  EXPECT_EQ(f.size(), 1u);
  EXPECT_TRUE(runner->failed());
  EXPECT_FALSE(runner->finished());
  EXPECT_EQ(runner->error(), "test.txt:3: it broke");
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"click Shop@1"}));
}

TEST_F(ScriptRun, TypingGoesToTheFocusedFieldInTheNextFrame) {
  host::TextInput::Reset();
  auto* field = world.Create("Field")->AddComponent<host::ui::TextField>();
  field->ActivateInputField();
  // The first frame puts " ab" in the field. In the second, c makes it " abc" and the two
  // backspaces leave " a", so text and keys are applied in script order.
  Run("type \" ab\"\nframes 1\ntype c\nkey backspace\nkey backspace\nframes 1\n");
  EXPECT_EQ(field->text(), " a");
  field->DeactivateInputField();
  host::TextInput::Reset();
}

TEST_F(ScriptRun, TypingWithNoFocusedFieldStopsTheScript) {
  host::TextInput::Reset();
  Run("frames 1\ntype abc\n");
  EXPECT_TRUE(runner->failed());
  // Text with nowhere to go is an error, not silently dropped, so a script can't carry on as if it
  // had typed.
  EXPECT_EQ(runner->error(), "test.txt:2: type: no text field is focused");
}

}  // namespace
