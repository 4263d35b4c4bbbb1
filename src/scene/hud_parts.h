#pragma once
// Small behaviours of the game's own interface.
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

namespace scene {

// Lays its active children out in one centred row, in child order, `spacing` canvas units apart; a
// child shown or hidden (an area opening) closes the row up at once. Children keep their widths
// (`childWidth`) while the row fits its parent less `padding` on each side, and narrow evenly when not.
class CentredRow : public host::Component {
 public:
  float spacing = 20.0f;
  float childWidth = 200.0f;
  float padding = 0.0f;

  void Layout();

 protected:
  void Start() override { Layout(); }
  void Update() override;

 private:
  std::vector<bool> lastActive_;
  float lastRoom_ = -1.0f;
};

// The area buttons as tabs: the one of the watched view wears the highlighted picture.
class AreaTabs : public host::Component {
 public:
  WorldCameraPosition* rig = nullptr;
  std::vector<host::ui::Image*> tabs;              // by view: areas 0..2, then the ethereal view
  std::vector<const host::Texture*> normal;        // each tab's own picture
  const host::Texture* highlighted = nullptr;

  void Show(int view);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::EventToken token_ = 0;
};

}  // namespace scene
