/*
 * Scrolls by moving the content's anchoredPosition, which is the only record of the scroll offset.
 * Every frame one layout pass finds where the active children belong, a settling step moves their
 * drawn positions towards that, and a second pass writes the result. The item records are matched
 * to children by Transform and carry the drawn positions from frame to frame.
 */
#include "host/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "host/time.h"

namespace host::ui {

float ScrollList::viewportHeight() const {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  return rt ? rt->size().y : 0.0f;
}

float ScrollList::maxScrollOffset() const {
  if (!content) return 0.0f;
  return std::max(0.0f, content->size().y - viewportHeight());
}

float ScrollList::scrollOffset() const {
  return content ? content->anchoredPosition.y : 0.0f;
}

void ScrollList::SetScrollOffset(float offset) {
  if (!content) return;
  // The content hangs from the viewport's top edge.
  content->anchorMin = {0.0f, 1.0f};
  content->anchorMax = {1.0f, 1.0f};
  content->pivot = {0.5f, 1.0f};
  content->anchoredPosition = {0.0f, std::clamp(offset, 0.0f, maxScrollOffset())};
}

float ScrollList::verticalNormalizedPosition() const {
  float m = maxScrollOffset();
  // Content that fits the viewport reports the top, which also avoids dividing by zero.
  return m <= 0.0f ? 1.0f : 1.0f - scrollOffset() / m;
}

void ScrollList::Layout() {
  if (!content) return;
  if (autoLayout) {
    for (Item& item : items_) item.seen = false;
    float y = padding;
    bool any = false;
    for (Transform* child : content->transform()->children()) {
      GameObject* o = child->gameObject();
      auto* rt = o->GetComponent<RectTransform>();
      // A skipped child stays unseen and loses its record below, so when shown again it appears in
      // place instead of gliding.
      if (!o->activeSelf() || !rt) continue;
      auto known =
          std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.transform == child; });
      // A newly shown item takes its place at once; the others keep where they are drawn.
      if (known == items_.end()) known = items_.insert(items_.end(), Item{child, y, y, true});
      known->target = y;
      known->seen = true;
      if (settleRate <= 0.0f) known->shown = y;
      float h = rt->size().y;
      rt->anchorMin = {0.0f, 1.0f};
      rt->anchorMax = {1.0f, 1.0f};
      rt->pivot = {0.5f, 1.0f};
      rt->anchoredPosition = {0.0f, -known->shown};
      // The negative width delta leaves the padding free on both sides.
      rt->sizeDelta = {-2.0f * padding, h};
      y += h + spacing;
      any = true;
    }
    std::erase_if(items_, [](const Item& i) { return !i.seen; });
    // The loop added a spacing after the last item, which is swapped for padding. Two items of 40
    // with spacing and padding 8 end at y = 104, giving 104 - 8 + 8 = 104.
    float height = any ? y - spacing + padding : 0.0f;
    content->sizeDelta = {0.0f, height};
  }
  // Clamps the offset again, as the content may have become shorter.
  SetScrollOffset(scrollOffset());
}

void ScrollList::Settle() {
  if (settleRate <= 0.0f) return;
  // The share of the remaining way covered in this frame, independent of frame rate: rate 10 over
  // 0.1 s gives about 63 %.
  const float step = 1.0f - std::exp(-settleRate * Time::unscaledDeltaTime);
  for (Item& item : items_) {
    item.shown += (item.target - item.shown) * step;
    // The approach is exponential and would otherwise never quite arrive.
    if (std::abs(item.target - item.shown) < 0.5f) item.shown = item.target;
  }
}

void ScrollList::OnEnable() {
  items_.clear();  // a list that opens shows its items in place
}

void ScrollList::Update() {
  Layout();
  Settle();
  Layout();
}

void ScrollList::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
}

void ScrollList::OnDrag(PointerEventData& e) {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  float sf = rt ? rt->scaleFactor() : 1.0f;
  Layout();
  // Screen y grows downwards; pulling the finger up scrolls the content up (towards its end).
  SetScrollOffset(scrollOffset() - e.delta.y / sf);
}

void ScrollList::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

}  // namespace host::ui
