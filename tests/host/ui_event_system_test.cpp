/*
 * Checks how the event system picks the object under the pointer and which handlers it then calls.
 * Each test builds a small canvas tree, feeds pointer frames through the fixture's helpers and
 * compares a shared log of "name:event" strings, so both the receivers and the order of the calls
 * are pinned. The log is wired into the handler components as they are added, before any input is
 * sent. The drag and hover tests use handlers for the whole event set, while most others need only
 * presses and clicks.
 */
#include <string>
#include <vector>

#include "host/ui/button.h"
#include "host/ui/scroll_list.h"
#include "ui_fixture.h"

using host::Vector2;
using namespace host::ui;

namespace {

// Writes every event it gets into a shared log, prefixed with its object's name.
class Recorder : public host::Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  // Note writes through this pointer unchecked, so it has to be set before the first pointer
  // event.
  std::vector<std::string>* log = nullptr;
  bool drags = true;
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  // The horizontal step is cut to a whole number and joined to the word, so a step of 20 px reads
  // "drag20".
  void OnDrag(PointerEventData& e) override { Note("drag" + std::to_string(static_cast<int>(e.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }

 private:
  void Note(const std::string& what) { log->push_back(name() + ":" + what); }
};

// Takes presses and clicks but no drags.
class ClickOnly : public host::Component, public IPointerDownHandler, public IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back(name() + ":down"); }
  void OnPointerClick(PointerEventData&) override { log->push_back(name() + ":click"); }
};

class EventRouting : public UiTest {
 protected:
  // With the default place and size the image covers x 170..370 and y 380..580, so a tap at the
  // centre hits it and corner points miss. The image is returned so that a test can change what
  // makes it a target.
  Image* Target(Canvas* canvas, const std::string& name, Vector2 pos = {0, 0}, Vector2 size = {200, 200}) {
    Image* img = MakeImage(canvas->transform(), pos, size, name);
    img->gameObject()->AddComponentWith<ClickOnly>([this](ClickOnly& c) { c.log = &log; });
    return img;
  }
  std::vector<std::string> log;
  // The middle of the fixture's 540×960 screen, where a rectangle made at {0, 0} has its own
  // middle.
  const Vector2 centre{270, 480};
};

}  // namespace

// The high canvas is created first and still wins, so sorting order decides before creation order
// does. Only within one canvas does the later sibling come out on top.
TEST_F(EventRouting, TopmostTargetWinsByCanvasOrderThenHierarchy) {
  Canvas* high = MakeCanvas("high", 5);
  Canvas* low = MakeCanvas("low", 0);
  Target(high, "onHigh");
  Target(low, "onLowFirst");
  Target(low, "onLowSecond");
  Tap(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"onHigh:down", "onHigh:click"}));
  log.clear();
  high->sortingOrder = -1;  // now below: the later sibling of the other canvas is on top
  Tap(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"onLowSecond:down", "onLowSecond:click"}));
  // The targets begin at x 170, so this corner point has nothing under it.
  EXPECT_EQ(Events()->RaycastTop({5, 5}), nullptr);
}

// Turns the cover off in three ways, one at a time. Each setting is put back before the next is
// tried, so a passing tap can be credited to that setting alone.
TEST_F(EventRouting, GroupsThatDoNotBlockAndNonTargetsLetThePointerThrough) {
  Canvas* c = MakeCanvas();
  Target(c, "below");
  Image* cover = Target(c, "cover");
  auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Tap(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"below:down", "below:click"}));
  log.clear();
  group->blocksRaycasts = true;
  cover->raycastTarget = false;
  Tap(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"below:down", "below:click"}));
  log.clear();
  cover->raycastTarget = true;
  cover->gameObject()->SetActive(false);
  Tap(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"below:down", "below:click"}));
}

// The child is what the pointer hits, but it has no handlers, so both the press and the click
// climb to its parent.
TEST_F(EventRouting, EventsGoToTheNearestAncestorThatHandlesThem) {
  Canvas* c = MakeCanvas();
  Image* parent = Target(c, "parent");
  MakeImage(parent->transform(), {0, 0}, {50, 50}, "child");  // a plain picture on top
  Tap(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:down", "parent:click"}));
}

// Entering comes before the press, and the end of the drag comes after the click. The click
// survives because the object that was pressed is also the one that takes the drag.
TEST_F(EventRouting, DragSequenceStartsPastTheThreshold) {
  Canvas* c = MakeCanvas();
  Image* img = MakeImage(c->transform(), {0, 0}, {300, 300}, "pad");
  img->gameObject()->AddComponentWith<Recorder>([this](Recorder& r) { r.log = &log; });
  Press(centre);
  Move(centre + Vector2(5, 0));   // under the threshold
  // The 5 px move produced no event, so this step reports 20 from the press point and not 15 from
  // the last frame.
  Move(centre + Vector2(20, 0));  // begins; the first step carries the whole way
  Move(centre + Vector2(30, 0));
  Move(centre + Vector2(30, 0));  // no movement, no drag event
  Release(centre + Vector2(30, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"pad:enter", "pad:down", "pad:begin", "pad:drag20", "pad:drag10",
                                           "pad:up", "pad:click", "pad:end"}));
}

TEST_F(EventRouting, ADragTakenByTheListCancelsTheButtonsClick) {
  Canvas* c = MakeCanvas();
  RectTransform* viewport = MakeRect(c->transform(), {0, 0}, {300, 300}, "list");
  viewport->gameObject()->AddComponent<Image>();
  auto* list = viewport->gameObject()->AddComponent<ScrollList>();
  RectTransform* content = MakeRect(viewport->transform(), {0, 0}, {0, 0}, "content");
  list->content = content;
  // The item is made without width and can be hit only once the layout has given it some. Its 600
  // units in a view of 300 leave enough to scroll that an offset of 50 is not cut short.
  Image* item = MakeImage(content->transform(), {0, 0}, {0, 600}, "item");
  auto* button = item->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // No world step runs in this test, so the layout is asked for directly.
  list->Layout();
  Press(centre);
  // Screen y grows downwards, so this moves the finger up by 50 px, and the offset grows by the
  // same 50.
  Move(centre + Vector2(0, -50));
  Release(centre + Vector2(0, -50));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());
  EXPECT_NEAR(list->scrollOffset(), 50.0f, 1e-3f);
  // A fresh tap clicks again: the drag cancelled one press and did not disable the button.
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, ReleasingElsewhereIsNoClick) {
  Canvas* c = MakeCanvas();
  Target(c, "a", {0, 0}, {100, 100});
  Press(centre);
  // The target spans x 220..320 and y 430..530, so the release lands outside it.
  Release({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"a:down"}));
}

TEST_F(EventRouting, PointerOverUiFollowsTheTopTarget) {
  Canvas* c = MakeCanvas();
  Target(c, "a", {0, 0}, {100, 100});
  Hover(centre);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  Hover({10, 10});
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  // A finger that is not touching is nowhere.
  Events()->Process({centre, false, false, false, true});
  // The point is the same one that counted as over the interface above; only the last flag
  // differs.
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(EventRouting, EnterAndExitFollowTheHoveredChain) {
  Canvas* c = MakeCanvas();
  Image* outer = MakeImage(c->transform(), {0, 0}, {300, 300}, "outer");
  outer->gameObject()->AddComponentWith<Recorder>([this](Recorder& r) { r.log = &log; });
  Image* inner = MakeImage(outer->transform(), {0, 0}, {50, 50}, "inner");
  inner->gameObject()->AddComponentWith<Recorder>([this](Recorder& r) { r.log = &log; });
  // This is x 370: inside the outer square, which ends at 420, but outside the inner one, which
  // ends at 295.
  Hover(centre + Vector2(100, 0));
  // Going onto the child does not leave the parent, so no "outer:exit" is logged here.
  Hover(centre);
  Hover(centre + Vector2(100, 0));
  Hover({5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"outer:enter", "inner:enter", "inner:exit", "outer:exit"}));
}

TEST_F(EventRouting, AnObjectDestroyedDuringAPressGetsNothingMore) {
  Canvas* c = MakeCanvas();
  Image* img = MakeImage(c->transform(), {0, 0}, {300, 300}, "pad");
  img->gameObject()->AddComponentWith<Recorder>([this](Recorder& r) { r.log = &log; });
  Press(centre);
  host::Destroy(img->gameObject());
  // Destroy only asks for the removal; the step carries it out while the pointer is still held
  // down.
  world.Step();
  // Far enough to begin a drag, had the pressed object still been there.
  Move(centre + Vector2(40, 0));
  Release(centre + Vector2(40, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"pad:enter", "pad:down"}));
}
