#pragma once
// A vertical list: its own rectangle is the viewport (it clips), `content` holds the items. Dragging
// scrolls; the content never leaves the viewport's top or bottom. With autoLayout the active children
// of the content are stacked top-down and the content takes their height; with a settleRate the
// items glide to a new place (a row shown or hidden above them) instead of jumping there.
#include <vector>

#include "host/ui/event_system.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_tree.h"

namespace host::ui {

class ScrollList : public RectMask, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  RectTransform* content = nullptr;
  bool autoLayout = true;
  float spacing = 8.0f;
  float padding = 8.0f;
  float settleRate = 0.0f;  // per second; 0: items jump to their places

  // How far the content is scrolled down from its top, in canvas units.
  float scrollOffset() const;
  float maxScrollOffset() const;
  void SetScrollOffset(float offset);
  // 1 = top, 0 = bottom.
  float verticalNormalizedPosition() const;
  // Stacks the items now (also done every frame).
  void Layout();

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  bool dragging() const { return dragging_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Item {
    Transform* transform;
    float target;  // where the stack puts it (its top, down from the content's top)
    float shown;   // where it is drawn
    bool seen;     // laid out in the latest pass
  };
  float viewportHeight() const;
  void Settle();
  bool dragging_ = false;
  std::vector<Item> items_;
};

}  // namespace host::ui
