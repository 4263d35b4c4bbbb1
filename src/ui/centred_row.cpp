/*
 * Update compares the number of children, their active flags and the parent's room with what the
 * last Layout recorded, and lays the row out again only on a difference. Layout records those
 * values first, even when no child is shown, so an empty row is not laid out every frame.
 */
#include "ui/centred_row.h"

#include <algorithm>

#include "host/ui/rect_transform.h"

namespace {

// Canvas units the row may use: its parent's width less the padding.
float Room(const host::Transform* row, float padding) {
  const host::Transform* parent = row->parent();
  const auto* rect = parent ? parent->gameObject()->GetComponent<host::ui::RectTransform>() : nullptr;
  // Without a parent rectangle the room is practically unlimited, so children get their full
  // childWidth.
  return rect ? rect->size().x - 2.0f * padding : 1e9f;
}

}  // namespace

void CentredRow::Update() {
  const auto& children = transform()->children();
  bool changed = children.size() != lastActive_.size() || Room(transform(), padding) != lastRoom_;
  // The count is compared first, so lastActive_ has an entry for every index read here.
  for (size_t i = 0; i < children.size() && !changed; ++i)
    changed = children[i]->gameObject()->activeSelf() != lastActive_[i];
  if (changed) Layout();
}

void CentredRow::Layout() {
  const auto& children = transform()->children();
  lastActive_.assign(children.size(), false);
  lastRoom_ = Room(transform(), padding);
  std::vector<host::ui::RectTransform*> shown;
  for (size_t i = 0; i < children.size(); ++i) {
    host::GameObject* child = children[i]->gameObject();
    auto* rect = child->GetComponent<host::ui::RectTransform>();
    lastActive_[i] = child->activeSelf();
    if (rect && lastActive_[i]) shown.push_back(rect);
  }
  if (shown.empty()) return;
  const float gaps = spacing * static_cast<float>(shown.size() - 1);
  // Three children of childWidth 200, spacing 20 and room 580: the gaps take 40, each child
  // narrows to 540 / 3 = 180, and the first starts at x = -290.
  const float width =
      std::max(0.0f, std::min(childWidth, (lastRoom_ - gaps) / static_cast<float>(shown.size())));
  // Children are anchored at the row's middle; the first starts half the row's width to the left.
  float x = -(width * static_cast<float>(shown.size()) + gaps) * 0.5f;
  for (host::ui::RectTransform* rect : shown) {
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta.x = width;
    rect->anchoredPosition.x = x + width * rect->pivot.x;
    x += width + spacing;
  }
}
