// The hand: picking under the pointer, carrying over the ground at a fixed height, dropping.
#include "economy/master_hand.h"

#include <gtest/gtest.h>

#include "../creatures/merge_env.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/ui_touch_element.h"

namespace {

using test::MergeGame;

// The tests drive the hand through injected pointer input and world positions, so the camera must
// stand still before a position is projected to the screen.
class Hand : public MergeGame {
 protected:
  void SetUp() override {
    MergeGame::SetUp();
    host::Input::Reset();
    hand = w.Create("MasterHand")->AddComponentWith<MasterHand>([](MasterHand& h) {
      // The masks are bit sets: a layer number has to be shifted into its bit before a query can
      // match it.
      h.interactableMask = 1 << test::kPuxLayer;
      h.groundMask = 1 << test::kGroundLayer;
    });
    w.Step(60);  // the camera has arrived at area 0
  }
  host::Vector2 ScreenOf(host::Vector3 world) {
    host::Vector3 s = m.camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The press is seen by the hand in the step that follows it, so one frame is run here.
  void Press(host::Vector3 at) {
    host::Vector2 p = ScreenOf(at);
    host::Input::InjectPress(p.x, p.y);
    w.Step();
  }
  // The pointer jumps to the target in one go; the frames after it give the hand time to carry
  // what it holds there.
  void MoveTo(host::Vector3 at, int frames) {
    host::Vector2 p = ScreenOf(at);
    host::Input::InjectMove(p.x, p.y);
    w.Step(frames);
  }
  void Release() {
    host::Input::InjectRelease();
    w.Step();
  }
  MasterHand* hand = nullptr;
};

// Two stage-2 Puxes become one of stage 3. The merge comes from the release near the partner, and
// one drag raises one start and one end event.
TEST_F(Hand, CarriesAPuxOverTheGroundAndMergesItOnRelease) {
  Pux* a = Spawn(2, {-3, 0.5f, 0});
  Pux* b = Spawn(2, {2, 0.5f, 0});
  w.Step(20);  // scale-in done
  int starts = 0, ends = 0;
  hand->OnStartInteract.Add([&] { ++starts; });
  hand->OnEndInteract.Add([&] { ++ends; });
  Press({-3, 0.5f, 0});
  EXPECT_TRUE(hand->isHolding());
  EXPECT_NE(hand->CurrentInteractable(), nullptr);
  MoveTo({2, 0.5f, 0}, 30);
  EXPECT_NEAR(a->transform()->position().y, 0.5f, 1e-5f);  // the height never changes
  Release();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(hand->isHolding());
  EXPECT_EQ(StagesIn(0), std::vector<int>{3});
  EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(Hand, APressOnEmptyGroundPicksNothing) {
  int ends = 0;
  hand->OnEndInteract.Add([&] { ++ends; });
  Press({0, 0.0f, 3});
  EXPECT_FALSE(hand->isHolding());
  EXPECT_EQ(hand->CurrentInteractable(), nullptr);
  Release();
  // The end event follows the release even when nothing was picked, so a listener can't assume
  // that a start came before it.
  EXPECT_EQ(ends, 1);
}

TEST_F(Hand, ATapWithinOneFrameIsAPressAndARelease) {
  Pux* a = Spawn(2, {0, 0.5f, 0});
  w.Step(20);
  host::Vector2 p = ScreenOf({0, 0.5f, 0});
  // Press and release are both injected before the single step, so the hand meets them in the same
  // frame.
  host::Input::InjectPress(p.x, p.y);
  host::Input::InjectRelease();
  w.Step();
  EXPECT_FALSE(hand->isHolding());
  EXPECT_FALSE(a->gameObject()->GetComponent<DragPux>()->_canReward);  // the tap was rewarded
  w.Step(10);
  Press({0, 0.5f, 0});  // the hand takes the next press
  EXPECT_TRUE(hand->isHolding());
}

}  // namespace

namespace {

// A thing that can only be tapped, like a crate.
class Tappable : public host::Component, public IInteractable {
 public:
  // Counts calls, so a press that interacted twice would show.
  int taps = 0;
  void Interact() override { ++taps; }
};

TEST_F(Hand, APressOnATappableThingInteractsAndStartsNoDrag) {
  host::GameObject* thing = w.Create("Thing");
  // The layer must be in interactableMask and the object needs a collider, or the press would pass
  // through it.
  thing->layer = test::kPuxLayer;
  thing->transform()->SetPosition({1, 0.5f, 1});
  thing->AddComponent<host::SphereCollider>()->radius = 0.5f;
  auto* tap = thing->AddComponent<Tappable>();
  Press({1, 0.5f, 1});
  EXPECT_EQ(tap->taps, 1);
  // A tapped thing stays current until the release although isHolding is false: the two answers
  // are separate, and having an interactable doesn't mean a drag is running.
  EXPECT_EQ(hand->CurrentInteractable(), tap);
  EXPECT_FALSE(hand->isHolding());
  Release();
  EXPECT_EQ(hand->CurrentInteractable(), nullptr);
}

TEST_F(Hand, NothingMovesWhileThePointerIsOnTheInterface) {
  Pux* a = Spawn(2, {-3, 0.5f, 0});
  w.Step(20);
  Press({-3, 0.5f, 0});
  ASSERT_TRUE(hand->isHolding());
  auto* element = w.Create("Button")->AddComponent<UITouchElement>();
  // Set directly to stand for a finger on the element. The pointer is static, so it is cleared
  // again below before the test ends.
  UITouchElement::_touching = element;
  const host::Vector3 before = a->transform()->position();
  MoveTo({2, 0.5f, 0}, 20);
  // Exact equality: the Pux may not drift at all while the interface has the pointer.
  EXPECT_EQ(a->transform()->position(), before);
  UITouchElement::_touching = nullptr;
  // The same move as before, so the cleared element is the one thing that lets the Pux follow now.
  MoveTo({2, 0.5f, 0}, 20);
  EXPECT_NE(a->transform()->position(), before);
  Release();
}

}  // namespace

namespace {

// Here the shield is the event system's raycast on an image, not the _touching pointer of the test
// above.
TEST_F(Hand, AnInterfaceElementUnderThePointerShieldsTheWorld) {
  Pux* a = Spawn(2, {0, 0.5f, 0});
  w.Step(20);
  w.Create("EventSystem")->AddComponent<host::ui::EventSystem>();
  host::GameObject* canvas = w.Create("Canvas");
  canvas->AddComponent<host::ui::Canvas>();
  host::GameObject* panel = w.Create("Panel", canvas->transform());
  panel->AddComponent<host::ui::RectTransform>()->SetStretch();
  panel->AddComponent<host::ui::Image>();  // a raycast target over the whole screen
  Press({0, 0.5f, 0});
  EXPECT_FALSE(hand->isHolding());
  Release();
  panel->SetActive(false);
  w.Step();
  // The same press now picks the Pux, which shows that the panel, and not the position, stopped
  // the first one.
  Press({0, 0.5f, 0});
  EXPECT_TRUE(hand->isHolding());
  EXPECT_EQ(hand->CurrentInteractable(), a->gameObject()->GetComponent<DragPux>());
  Release();
}

}  // namespace

namespace {

// Letting go over a button still lets go: the Pux must not stay on the pointer afterwards.
TEST_F(Hand, AReleaseOverTheInterfaceStillEndsTheDrag) {
  Pux* a = Spawn(2, {-3, 0.5f, 0});
  w.Step(20);
  int ends = 0;
  hand->OnEndInteract.Add([&] { ++ends; });
  Press({-3, 0.5f, 0});
  MoveTo({-1, 0.5f, 0}, 30);
  ASSERT_TRUE(hand->isHolding());
  auto* element = w.Create("Button")->AddComponent<UITouchElement>();
  // The element takes the pointer after the drag has begun, so the release is the first input that
  // happens over it.
  UITouchElement::_touching = element;
  Release();
  EXPECT_FALSE(hand->isHolding());
  EXPECT_EQ(ends, 1);
  // Cleared before the pointer moves: with it still set the Pux would stand still anyway, and the
  // last check would prove nothing.
  UITouchElement::_touching = nullptr;
  // Read after the release, so a shift made by the drop itself doesn't count as following the
  // pointer.
  const host::Vector3 dropped = a->transform()->position();
  MoveTo({3, 0.5f, 0}, 20);  // the pointer moves on without being pressed
  EXPECT_EQ(a->transform()->position(), dropped);
}

}  // namespace
