#pragma once
// Chooses whether the interface follows the screen's width or height: screens taller than 16:9
// landscape follow the width, the rest the height.
#include "host/math.h"
#include "host/scene.h"
#include "host/ui/canvas.h"

class CanvasScaleAdjuster : public host::Component {
 public:
  host::Vector2 lastRes{0.0f, 0.0f};
  host::ui::CanvasScaler* scaler = nullptr;
  bool invert = false;

  void UpdateScaler(host::Vector2 newRes);

 protected:
  void Start() override;
  void Update() override;
};
