// Drops of a carried Pux: merge search inside its area, the glide back from outside, taps.
#include "creatures/drag_pux.h"

#include <gtest/gtest.h>

#include "host/time.h"
#include "merge_env.h"

namespace {

using test::MergeGame;

class Dropping : public MergeGame {
 protected:
  DragPux* Drag(Pux* p) { return p->gameObject()->GetComponent<DragPux>(); }
  // Picks the Pux up, moves it to `to` and lets it go.
  void DragAndDrop(Pux* p, host::Vector3 to) {
    DragPux* d = Drag(p);
    d->Interact();
    p->transform()->SetPosition(to);
    d->OnEndDrag();
  }
};

TEST_F(Dropping, ADropNextToAnEqualPuxMergesThem) {
  Pux* a = Spawn(2, {-3, 0.5f, 0});
  Pux* b = Spawn(2, {1, 0.5f, 0});
  DragAndDrop(a, {0.5f, 0.5f, 0});
  EXPECT_EQ(StagesIn(0), std::vector<int>{3});
  EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(Dropping, ACarriedPuxLightsUpOnlyTheTwinADropWouldMerge) {
  Pux* a = Spawn(2, {-3, 0.5f, 0});
  Pux* twin = Spawn(2, {1, 0.5f, 0});
  Pux* other = Spawn(3, {3, 0.5f, 0});
  for (Pux* p : {a, twin, other}) {
    host::GameObject* glow = w.Create("TwinGlow", p->transform());
    glow->SetActive(false);
    Drag(p)->twinHighlight = glow;
  }
  DragPux* carried = Drag(a);
  carried->Interact();
  struct Step {
    host::Vector3 at;
    bool twinLit, otherLit;
  };
  // Far from both, over the unequal one, next to the twin, away again, back to the twin.
  for (Step s : {Step{{-3, 0.5f, 0}, false, false}, Step{{3, 0.5f, 0}, false, false},
                 Step{{0.5f, 0.5f, 0}, true, false}, Step{{-2, 0.5f, 0}, false, false},
                 Step{{0.6f, 0.5f, 0}, true, false}}) {
    a->transform()->SetPosition(s.at);
    carried->OnDrag();
    EXPECT_EQ(Drag(twin)->highlighted(), s.twinLit) << s.at.x;
    EXPECT_EQ(Drag(other)->highlighted(), s.otherLit) << s.at.x;
    EXPECT_FALSE(carried->highlighted());
  }
  // The drop merges them; nothing stays lit.
  carried->OnEndDrag();
  EXPECT_EQ(StagesIn(0), (std::vector<int>{3, 3}));
  EXPECT_FALSE(Drag(twin)->highlighted());
}

TEST_F(Dropping, ADropNextToAnUnequalPuxLeavesItWhereItWasDropped) {
  Pux* a = Spawn(2, {-3, 0.5f, 0});
  Spawn(3, {1, 0.5f, 0});
  DragAndDrop(a, {0.5f, 0.5f, 0});
  EXPECT_EQ(StagesIn(0).size(), 2u);
  EXPECT_EQ(a->transform()->position(), host::Vector3(0.5f, 0.5f, 0));
  EXPECT_FALSE(Drag(a)->isReturning());
}

TEST_F(Dropping, ADropInAnotherAreaGlidesBackIntoItsOwn) {
  Pux* a = Spawn(2, {0, 0.5f, 0});
  Spawn(2, {20.5f, 0.5f, 0});  // an equal Pux in the foreign area is not a partner
  DragAndDrop(a, {20, 0.5f, 0});
  EXPECT_TRUE(Drag(a)->isReturning());
  EXPECT_EQ(StagesIn(0).size(), 2u);
  w.Step(120);
  EXPECT_FALSE(Drag(a)->isReturning());
  EXPECT_TRUE(m.areas->IsInside(a->transform()->position(), 0, 0, false));
}

TEST_F(Dropping, ASecondDropDuringTheGlideReplacesIt) {
  Pux* a = Spawn(2, {0, 0.5f, 0});
  DragAndDrop(a, {20, 0.5f, 0});
  w.Step(3);
  DragAndDrop(a, {40, 0.5f, 0});
  EXPECT_TRUE(Drag(a)->isReturning());
  w.Step(120);
  EXPECT_FALSE(Drag(a)->isReturning());
  EXPECT_TRUE(m.areas->IsInside(a->transform()->position(), 0, 0, false));
}

TEST_F(Dropping, TapsRewardAtMostOncePerCoolDown) {
  Pux* a = Spawn(2, {0, 0.5f, 0});
  DragPux* d = Drag(a);
  const uint64_t before = m.gm->Coins();
  auto tap = [&] {
    d->Interact();
    d->OnEndDrag();
  };
  tap();
  EXPECT_EQ(m.gm->Coins(), before + 3);
  w.Step(3);  // 0.05 s of game time
  tap();
  EXPECT_EQ(m.gm->Coins(), before + 3);
  host::Time::timeScale = 0.0f;  // the cool-down is game time: a pause holds it
  w.Step(30);
  host::Time::timeScale = 1.0f;
  tap();
  EXPECT_EQ(m.gm->Coins(), before + 3);
  w.Step(4);  // past 0.1 s
  tap();
  EXPECT_EQ(m.gm->Coins(), before + 6);
  EXPECT_EQ(a->transform()->position(), host::Vector3(0, 0.5f, 0));
  EXPECT_EQ(StagesIn(0).size(), 1u);
}

TEST_F(Dropping, AMergingPuxCannotBePickedUntilTakenAgain) {
  Pux* a = Spawn(2, {0, 0.5f, 0});
  DragPux* d = Drag(a);
  EXPECT_TRUE(d->CanInteract());
  a->StartMerging();
  EXPECT_FALSE(d->CanInteract());
  a->Release();
  Pux* again = Spawn(2, {0, 0.5f, 0});
  ASSERT_EQ(again, a);  // the pool hands the same copy back
  EXPECT_TRUE(d->CanInteract());
}

TEST_F(Dropping, OnlyTheFirstSixteenOverlapsAreExamined) {
  // Sixteen unequal Puxes found first, then an equal one: the equal one is never seen.
  for (int i = 0; i < DragPux::kOverlapSlots; ++i)
    Spawn(1, {0.1f * static_cast<float>(i % 4), 0.5f, 0.1f * static_cast<float>(i / 4)});
  Pux* equal = Spawn(3, {0.2f, 0.5f, 0.2f});
  Pux* a = Spawn(3, {-3, 0.5f, 0});
  DragAndDrop(a, {0.15f, 0.5f, 0.15f});
  EXPECT_TRUE(equal->gameObject()->activeSelf());
  EXPECT_TRUE(a->gameObject()->activeSelf());
  // With one slot freed the equal Pux is the sixteenth found, and they merge.
  m.gm->RemovePux(0, 0, w.scene().Find("Pux1"));
  w.scene().Find("Pux1")->GetComponent<Pux>()->Release();
  DragAndDrop(a, {0.15f, 0.5f, 0.1f});
  EXPECT_FALSE(equal->gameObject()->activeSelf());
}

}  // namespace
