/*
 * Plays two clips on a SpriteAnimator and checks what they do to the object's transform and its
 * SpriteRenderer. One clip is driven by keys and ends, the other steps through sprites and loops.
 * Time moves either through the world's steps or by calling Advance directly, and clips are looked
 * up by name.
 */
#include <gtest/gtest.h>

#include "host/animator.h"
#include "host/log.h"
#include "host/sprite_renderer.h"
#include "render_test_util.h"
#include "test_world.h"

using host::AnimationClip;
using host::SpriteAnimator;
using host::Vector3;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = host::CreateNullRenderer(8, 8);
    a.texture = renderer->CreateTexture("a", 1, 1, render_test::Solid(1, 1, 1, 1, 1));
    b.texture = renderer->CreateTexture("b", 1, 1, render_test::Solid(1, 1, 2, 2, 2));
    auto* go = world.Create("drop");
    // A rest scale other than 1 shows that key scales multiply the rest pose instead of replacing
    // it.
    go->transform()->localScale = {2, 2, 2};
    sprite = go->AddComponent<host::SpriteRenderer>();
    sprite->sprite = a;
    animator = go->AddComponentWith<SpriteAnimator>([this](SpriteAnimator& an) {
      an.AddClip({"fall", 0.5f, false, {}, {{0.0f, {1, 1, 1}, 0, 1}, {0.5f, {1, 0.5f, 1}, 90, 0}}});
      an.AddClip({"wobble", 1.25f, true, {a, b}, {}});
    });
  }

  // Members are destroyed in reverse order, so the world goes before the renderer that made its
  // sprites' textures.
  std::unique_ptr<host::Renderer> renderer;
  TestWorld world;
  host::Sprite a, b;
  host::SpriteRenderer* sprite = nullptr;
  SpriteAnimator* animator = nullptr;
};

TEST_F(AnimatorTest, ClipLengthsByNameAndCurrent) {
  EXPECT_FLOAT_EQ(animator->GetClipLength("fall"), 0.5f);
  EXPECT_FLOAT_EQ(animator->GetClipLength("wobble"), 1.25f);
  EXPECT_FLOAT_EQ(animator->GetClipLength("missing"), 0.0f);
  EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.0f);
  ASSERT_TRUE(animator->Play("wobble"));
  EXPECT_EQ(animator->currentClip(), "wobble");
  EXPECT_FLOAT_EQ(animator->currentClipLength(), 1.25f);
  host::LogCapture log;
  // A failed Play logs an error and leaves the current clip as it was.
  EXPECT_FALSE(animator->Play("nope"));
  EXPECT_TRUE(log.HasError("no clip named \"nope\""));
  EXPECT_EQ(animator->currentClip(), "wobble");
}

TEST_F(AnimatorTest, KeysDriveTheTransformUntilTheClipEnds) {
  ASSERT_TRUE(animator->Play("fall"));
  world.Step(15, 1.0f / 60);  // 0.25 s: half way
  EXPECT_TRUE(animator->isPlaying());
  // Half way between key scales 1 and 0.5 is 0.75, applied to the rest scale of 2.
  EXPECT_NEAR(animator->transform()->localScale.y, 2 * 0.75f, 1e-3f);
  EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(animator->transform()->localEulerAngles().z, 45.0f, 0.05f);
  // Thirty steps make 0.5 s; the 31st takes the clip past its end whatever the rounding.
  world.Step(16, 1.0f / 60);
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_NEAR(animator->transform()->localScale.y, 1.0f, 1e-3f);  // last pose stays
  // Deactivating returns the rest pose.
  animator->gameObject()->SetActive(false);
  EXPECT_NEAR(animator->transform()->localScale.y, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
}

TEST_F(AnimatorTest, FramesStepThroughTheSpritesAndLoop) {
  ASSERT_TRUE(animator->Play("wobble"));
  EXPECT_EQ(sprite->sprite, a);
  // Two sprites share 1.25 s, 0.625 s each, so 0.7 s falls in the second; 1.3 s wraps to 0.05 s,
  // in the first.
  animator->Advance(0.7f);
  EXPECT_EQ(sprite->sprite, b);
  animator->Advance(0.6f);  // 1.3 s: looped into the first frame
  EXPECT_TRUE(animator->IsPlaying("wobble"));
  EXPECT_EQ(sprite->sprite, a);
  animator->Stop();
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(sprite->sprite, a);
}

}  // namespace
