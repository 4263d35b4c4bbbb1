/*
 * Checks the delayed actions tied to a component and the small text, vector, date, colour and list
 * helpers. The delayed ones are driven by stepping a test world, since a queued action runs while
 * a frame is processed and depends on its owner staying active.
 */
#include "core/extensions.h"

#include <gtest/gtest.h>

#include "host/scene.h"
#include "test_world.h"

using namespace host;

namespace {
class Owner : public Component {};
}  // namespace

TEST(Extensions, NextFrameAndEndOfFrameRunOnce) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  int next = 0, end = 0;
  int frameSeen = -1;
  Extensions::ExecuteInNextFrame(o, [&] {
    ++next;
    frameSeen = Time::frameCount;
  });
  // The action was queued before any frame, so it must run in frame 1; the later steps show that
  // it does not repeat.
  w.Step();  // frame 1
  EXPECT_EQ(next, 1);
  EXPECT_EQ(frameSeen, 1);
  Extensions::ExecuteInEndOfFrame(o, [&] { ++end; });
  EXPECT_EQ(end, 0);
  w.Step(3);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(end, 1);
}

TEST(Extensions, DeactivatedOwnerDropsTheAction) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  int ran = 0;
  Extensions::ExecuteInNextFrame(o, [&] { ++ran; });
  Extensions::ExecuteInEndOfFrame(o, [&] { ++ran; });
  // Switching the owner off discards what is queued, and switching it on again does not bring it
  // back.
  o->gameObject()->SetActive(false);
  o->gameObject()->SetActive(true);
  w.Step(3);
  EXPECT_EQ(ran, 0);
}

TEST(Extensions, EmptyActionIsSkipped) {
  TestWorld w;
  auto* o = w.Create()->AddComponent<Owner>();
  Extensions::ExecuteInNextFrame(o, nullptr);
  Extensions::ExecuteInEndOfFrame(o, {});
  w.Step(2);
  SUCCEED();  // reaching here without a call through an empty function is the point
}

// The limit counts characters, not bytes: "niñ" is three characters but four bytes in UTF-8, and a
// cut by bytes would split the ñ. A limit beyond the length returns the text whole.
TEST(Extensions, Truncate) {
  struct Case {
    std::string in;
    int max;
    std::string out;
  } cases[] = {
      {"ABCDEFGHIJ", 4, "ABCD"},
      {"ABCDEFGHIJ", 20, "ABCDEFGHIJ"},
      {"", 3, ""},
      {"ABC", 0, ""},
      {"niño", 3, "niñ"},
      {"¡Año!", 2, "¡A"},
  };
  for (auto& c : cases) EXPECT_EQ(Extensions::Truncate(c.in, c.max), c.out) << c.in << " " << c.max;
}

TEST(Extensions, ValueHelpers) {
  Vector3 m = Extensions::PuntoMedio({0, 2, -4}, {2, 4, 4});
  EXPECT_EQ(m, Vector3(1, 3, 0));
  DateTime t = DateTime::FromCivil(2026, 3, 1, 10, 30, 5);
  // Steps back over a month end: 2026 is not a leap year, so 1 March gives 28 February, with the
  // time of day kept.
  DateTime y = Extensions::Yesterday(t);
  EXPECT_EQ(y.ToString(), "2026-02-28 10:30:05");
  Color c = Utils::ChangeAlpha({0.2f, 0.4f, 0.6f, 1.0f}, 0.25f);
  EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
  std::vector<int> empty, one{1};
  EXPECT_TRUE(Utils::IsNullOrEmpty<int>(nullptr));
  EXPECT_TRUE(Utils::IsNullOrEmpty(&empty));
  EXPECT_FALSE(Utils::IsNullOrEmpty(&one));
}
