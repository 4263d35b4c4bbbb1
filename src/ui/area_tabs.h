#pragma once
// The area buttons as tabs: the one of the watched view wears the highlighted picture, the others
// their own.
#include <vector>

#include "host/event.h"
#include "host/scene.h"

namespace host {
class Texture;
}
namespace host::ui {
class Image;
}
class WorldCameraPosition;

class AreaTabs : public host::Component {
 public:
  WorldCameraPosition* rig = nullptr;
  std::vector<host::ui::Image*> tabs;        // by view: areas 0..2, then the ethereal view
  std::vector<const host::Texture*> normal;  // each tab's own picture
  const host::Texture* highlighted = nullptr;

  void Show(int view);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::EventToken token_ = 0;
};
