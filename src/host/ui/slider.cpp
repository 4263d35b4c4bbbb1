/*
 * Keeps a value within its limits, shows it through the anchors of the fill and handle, and sets
 * it from the pointer. The setters all end in SetValueWithoutNotify, which clamps and redraws;
 * SetValue adds the event.
 */
#include "host/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace host::ui {

void Slider::Awake() {
  Selectable::Awake();
  value_ = Clamped(value_);
  UpdateVisuals();
}

float Slider::Clamped(float v) const {
  // std::clamp needs ordered bounds, and sorting them lets minValue be the larger one for a
  // reversed bar.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compares after clamping, so dragging on beyond an end raises no further events.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamped(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin = {0.0f, 0.0f};
    fillRect->anchorMax = {n, 1.0f};
  }
  if (handleRect) {
    handleRect->anchorMin = {n, handleRect->anchorMin.y};
    handleRect->anchorMax = {n, handleRect->anchorMax.y};
  }
}

void Slider::FollowPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  Vector2 local;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt || !rt->ScreenPointToLocal(e.position, local)) return;
  Rect r = rt->rect();
  if (r.width <= 0) return;
  // r.x is the left edge relative to the pivot: with r.x -100, width 200 and local x 50 the result
  // is 0.75.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  FollowPointer(e);
}

void Slider::OnBeginDrag(PointerEventData& e) {
  FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  FollowPointer(e);
}

}  // namespace host::ui
