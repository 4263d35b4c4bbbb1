#pragma once
// The game's interface: the currency bar, the two crate bars, and the area buttons (normal
// interface), and the tutorial's interface root.
#include <vector>

#include "host/scene.h"

namespace host::ui {
class Button;
}
class DataDisplayer;
class WorldCameraPosition;

namespace scene {

struct Interface {
  host::GameObject* gameInterface = nullptr;
  host::GameObject* tutorialInterface = nullptr;
  DataDisplayer* dataDisplayer = nullptr;
  std::vector<host::ui::Button*> areaButtons;  // areas 0..2, then the ethereal view
};

Interface BuildInterface(host::Scene& scene, WorldCameraPosition* cameraRig);

}  // namespace scene
