#pragma once
// Sizes a window's panel to its rows: a window of three rows is a small panel in the middle, one of
// twenty fills at most `maxShare` of the screen and its list scrolls. It grows in with the pop-ups'
// motion as it opens. While it is open its top edge stays where it opened, so a row that appears
// (the next tier after a claim) lengthens the panel downwards instead of moving the rows under the
// finger.
//
//   panel->AddComponentWith<FitPanelToList>([&](FitPanelToList& f) { f.list = scrollList; });
#include "host/scene.h"
#include "host/tween.h"

namespace host::ui {
class ScrollList;
}

class FitPanelToList : public host::Component {
 public:
  host::ui::ScrollList* list = nullptr;  // a list inside the panel
  float maxShare = 0.8f;                 // of the parent's height
  float minHeight = 300.0f;              // canvas units
  bool growsIn = true;
  float growSeconds = 0.5f;
  host::Ease growEase = host::Ease::OutBack;
  float settleRate = 18.0f;  // per second: how fast a new height is reached while open

  // The panel's height the rows ask for, within the bounds (canvas units).
  float WantedHeight() const;
  // Sizes the panel now, as when it opens (no easing).
  void Fit();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float parentHeight() const;
  void Apply(float height);
  float top_ = 0.0f;  // the panel's top edge while open, from the parent's middle
  int tween_ = -1;
  bool opening_ = false;  // the rows others show as the window opens are not all there yet
};
