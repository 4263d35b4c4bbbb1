// The dropping and the off-area notice: each plays its clip and goes back to its pool when the clip is
// over, never earlier.
#include "creatures/poop_script.h"

#include <gtest/gtest.h>

#include "merge_env.h"
#include "ui/animation_pux_off_area.h"

namespace {

using test::MergeGame;

// Gives the dropping prop real clips of 0.5 s and 1 s. The build function is swapped before a test
// takes its first dropping; one built earlier would have only a GenericObject.
class Props : public MergeGame {
 protected:
  void SetUp() override {
    MergeGame::SetUp();
    auto& dropping = m.props->propsToPool[PROP_DROPPING];
    dropping.objectToPool.build = [](host::GameObject& go) {
      auto* pooled = go.AddComponent<GenericObject>();
      auto* image = go.AddComponent<host::SpriteRenderer>();
      auto* anim = go.AddComponent<host::SpriteAnimator>();
      for (auto [name, length] : {std::pair{"Short", 0.5f}, std::pair{"Long", 1.0f}}) {
        host::AnimationClip clip;
        clip.name = name;
        clip.length = length;
        anim->AddClip(clip);
      }
      go.AddComponentWith<PoopScript>([&](PoopScript& p) {
        p.genericObject = pooled;
        p.animationComponent = anim;
        // These names must match the clips added to the animator above.
        p.animationClips = {"Short", "Long"};
        p.poopImage = image;
      });
    };
  }
  PoopScript* TakeDropping() { return m.props->GetPooledObject(PROP_DROPPING)->GetComponent<PoopScript>(); }
  int InPool(int prop) const {
    return m.props->propsToPool[static_cast<size_t>(prop)].objPool->CountInactive();
  }
};

TEST_F(Props, EachDroppingGoesBackWhenItsOwnClipEnds) {
  host::Texture texture("poop", 1, 1, {255, 255, 255, 255});
  host::Sprite sprite;
  sprite.texture = &texture;
  std::vector<PoopScript*> drops;
  // All eight are held at once, so each is a separate object with its own draw. With an even draw,
  // eight equal clips would have a chance of 2 in 256.
  for (int i = 0; i < 8; ++i) {
    drops.push_back(TakeDropping());
    drops.back()->PlayPoopAnimation(sprite);
  }
  bool sawShort = false, sawLong = false;
  for (PoopScript* d : drops) {
    EXPECT_EQ(d->poopImage->sprite, sprite);
    const std::string clip = d->animationComponent->currentClip();
    sawShort |= clip == "Short";
    sawLong |= clip == "Long";
  }
  EXPECT_TRUE(sawShort && sawLong);  // both clips are drawn
  w.Step(27);                        // 0.45 s: every clip still plays
  for (PoopScript* d : drops) EXPECT_TRUE(d->gameObject()->activeSelf());
  // 27 + 9 = 36 frames at 60 per second, past the short clip's end at frame 30 and well before the
  // long one's at frame 60.
  w.Step(9);  // 0.6 s: the short ones are back
  for (PoopScript* d : drops)
    EXPECT_EQ(d->gameObject()->activeSelf(), d->animationComponent->currentClip() == "Long");
  // 66 frames in all, 1.1 s, so the long clips are over too.
  w.Step(30);
  for (PoopScript* d : drops) EXPECT_FALSE(d->gameObject()->activeSelf());
  EXPECT_EQ(InPool(PROP_DROPPING), 8);
}

TEST_F(Props, ADroppingSwitchedOffEarlyIsNotReturnedByItsClip) {
  PoopScript* d = TakeDropping();
  d->PlayPoopAnimation({});
  // Switched off directly and not through the pool, so it still counts as taken. The 120 frames
  // below are 2 s, longer than either clip, and a late return would raise the pool's count to 1.
  d->gameObject()->SetActive(false);
  w.Step(120);
  EXPECT_EQ(InPool(PROP_DROPPING), 0);
}

TEST_F(Props, TheOffAreaNoticeShowsThePictureAndGoesBackAfterItsAnimation) {
  host::Texture texture("pux", 1, 1, {255, 255, 255, 255});
  host::Sprite sprite;
  sprite.texture = &texture;
  m.anims->OffAreaAnimationTrigger(sprite);
  host::GameObject* notice = w.scene().Find("Prop6");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(notice->GetComponent<Animation_PuxOffArea>()->puxImage->sprite, &texture);
  // 55 frames are about 0.92 s; the 10 more below make 65, about 1.08 s, just past the end.
  w.Step(55);  // the clip lasts 1 s
  EXPECT_TRUE(notice->activeSelf());
  w.Step(10);
  EXPECT_FALSE(notice->activeSelf());
  // The next notice reuses it.
  m.anims->OffAreaAnimationTrigger({});
  EXPECT_TRUE(notice->activeSelf());
  // A total of 1 proves that no second notice was built.
  EXPECT_EQ(m.props->propsToPool[PROP_OFF_AREA_NOTICE].objPool->CountAll(), 1);
}

}  // namespace
