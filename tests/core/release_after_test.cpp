/*
 * Steps a world past a half-second delay twice: the object must be active at 0.4 s and inactive at
 * 0.6 s in both rounds.
 */
#include "core/release_after.h"

#include <gtest/gtest.h>

#include "core/generic_object.h"
#include "test_world.h"

namespace {

TEST(ReleaseAfter, GoesBackAfterItsSecondsAtEveryActivation) {
  TestWorld w;
  host::GameObject* effect = w.Create("Puff");
  effect->AddComponent<GenericObject>();
  effect->AddComponentWith<ReleaseAfter>([](ReleaseAfter& r) { r.seconds = 0.5f; });
  for (int round = 0; round < 2; ++round) {
    w.Step(24);  // 0.4 s
    EXPECT_TRUE(effect->activeSelf()) << round;
    w.Step(12);  // 0.6 s
    EXPECT_FALSE(effect->activeSelf()) << round;
    // A count carried over from the first round would fail the next 0.4 s check.
    effect->SetActive(true);
  }
}

}  // namespace
