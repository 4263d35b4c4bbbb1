#pragma once
// A pop-up number label: "<views>V+" appears small at a point, grows, and is cleared half a second
// later.
#include <string>

#include "host/math.h"
#include "host/scene.h"
#include "host/tween.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

class TextShownHide : public host::Component {
 public:
  host::ui::Text* plusText = nullptr;
  host::ui::RectTransform* plusTextTransform = nullptr;
  float velocity = 0.3f;  // seconds to grow
  host::Ease animationCurve = host::Ease::OutBack;
  host::Vector2 sizeLittle{0.5f, 0.5f};
  host::Vector2 sizeBig{1.0f, 1.0f};
  int tweenId = -1;

  // moveToPos: the point on the screen (pixels from the top-left) where the label shows.
  void StartTextAnim(long long views, host::Vector2 moveToPos);
  void HideOrChangeText();

 protected:
  void Start() override;
};
