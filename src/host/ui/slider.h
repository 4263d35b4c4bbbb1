#pragma once
#include "host/event.h"
#include "host/ui/selectable.h"

namespace host::ui {

// A horizontal value bar, left = minValue. Pressing or dragging sets the value under the pointer.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  RectTransform* fillRect = nullptr;    // stretched from the left to the value
  RectTransform* handleRect = nullptr;  // placed at the value
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 protected:
  void Awake() override;

 private:
  float Clamped(float v) const;
  void FollowPointer(const PointerEventData& e);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace host::ui
