#pragma once
// Keeps an interface panel inside the screen's safe area (clear of notches and rounded corners) by
// anchoring it to the safe rectangle; re-anchors whenever the safe area, the screen size or the
// orientation changes.
#include "host/scene.h"
#include "host/screen.h"
#include "host/ui/rect_transform.h"

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The orientation the screen's shape shows (the platform reports no more than that).
ScreenOrientation CurrentScreenOrientation();

class CanvasHelper : public host::Component {
 public:
  host::ui::RectTransform* Panel = nullptr;
  // Pixels with the origin at the bottom-left of the screen.
  host::Rect LastSafeArea{0, 0, 0, 0};
  int LastScreenSize[2] = {0, 0};
  ScreenOrientation LastOrientation = ScreenOrientation::AutoRotation;
  bool ConformX = true;
  bool ConformY = true;
  bool Logging = false;

  void Refresh();
  bool NeedsToRefresh() const;
  // The platform's safe area, origin at the bottom-left.
  host::Rect GetSafeArea() const;
  void ApplySafeArea(host::Rect r);
  // The panel's size in its parent's units.
  float GetSafeAreaHeight() const;
  float GetSafeAreaWidth() const;

  // The frame of the last re-anchoring (the camera corrector re-centres in that frame).
  int lastAppliedFrame() const { return lastAppliedFrame_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  int lastAppliedFrame_ = -1;
};
