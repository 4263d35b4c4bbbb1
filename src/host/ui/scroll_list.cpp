#include "host/ui/scroll_list.h"

#include <algorithm>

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
  return m <= 0.0f ? 1.0f : 1.0f - scrollOffset() / m;
}

void ScrollList::Layout() {
  if (!content) return;
  if (autoLayout) {
    float y = padding;
    bool any = false;
    for (Transform* child : content->transform()->children()) {
      GameObject* o = child->gameObject();
      auto* rt = o->GetComponent<RectTransform>();
      if (!o->activeSelf() || !rt) continue;
      float h = rt->size().y;
      rt->anchorMin = {0.0f, 1.0f};
      rt->anchorMax = {1.0f, 1.0f};
      rt->pivot = {0.5f, 1.0f};
      rt->anchoredPosition = {0.0f, -y};
      rt->sizeDelta = {-2.0f * padding, h};
      y += h + spacing;
      any = true;
    }
    float height = any ? y - spacing + padding : 0.0f;
    content->sizeDelta = {0.0f, height};
  }
  SetScrollOffset(scrollOffset());
}

void ScrollList::Update() {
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
