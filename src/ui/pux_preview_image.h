#pragma once
// A stage's picture in the interface (the customization preview), in the stage's saved hue and the
// gold look, as the Puxes on the board show them.
#include "host/scene.h"

namespace host {
class Texture;
}
namespace host::ui {
class Image;
}

class PuxPreviewImage : public host::Component {
 public:
  host::ui::Image* image = nullptr;
  const host::Texture* picture = nullptr;  // the stage's own picture
  int stage = 0;

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};
