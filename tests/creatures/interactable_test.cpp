// Interface elements that are dragged like Puxes: the event system's drag becomes their drag.
#include "creatures/interactable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../host/ui_fixture.h"

namespace {

// Records the order of the drag calls and offers its own transform as the one being held.
class DraggedElement : public host::Component, public IDraggable_UI {
 public:
  std::vector<std::string> calls;
  host::Transform* holdingTransform() override { return transform(); }
  void OnBeginDrag() override { calls.push_back("begin"); }
  void OnDrag() override { calls.push_back("drag"); }
  void OnEndDrag() override { calls.push_back("end"); }
};

class DraggableUi : public UiTest {};

TEST_F(DraggableUi, PointerDragEventsBecomeTheDrag) {
  host::ui::Canvas* canvas = MakeCanvas();
  host::ui::Image* image = MakeImage(canvas->transform(), {0, 0}, {200, 200});
  auto* element = image->gameObject()->AddComponent<DraggedElement>();
  Press({270, 480});
  Move({300, 480});
  Move({330, 480});
  Release({330, 480});
  // A begin, at least one drag and an end are required. The exact number of drags is left open, as
  // it depends on how the pointer moves are turned into events.
  ASSERT_GE(element->calls.size(), 3u);
  EXPECT_EQ(element->calls.front(), "begin");
  EXPECT_EQ(element->calls.back(), "end");
  EXPECT_EQ(element->calls[1], "drag");
  EXPECT_TRUE(element->MasterHandDrag());
  // Cleared so that the single begin checked below can come only from the direct call, which
  // involves no pointer.
  element->calls.clear();
  element->Interact();  // the hand's pick begins the drag too
  EXPECT_EQ(element->calls, std::vector<std::string>{"begin"});
}

}  // namespace
