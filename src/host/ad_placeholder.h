#pragma once
// The simulated ad network's own screens: the full-screen placeholder of a shown ad (kind, countdown,
// close control) and the consent form. The scene places them on top of everything; they follow the
// network's state every frame and hand the presses back to it.
#include "host/scene.h"

namespace host::ui {
class Button;
class Text;
}  // namespace host::ui

namespace host {

class AdPlaceholder : public Component {
 public:
  GameObject* adPanel = nullptr;
  ui::Text* adText = nullptr;
  ui::Button* closeButton = nullptr;
  GameObject* consentForm = nullptr;
  ui::Button* acceptButton = nullptr;
  ui::Button* rejectButton = nullptr;

 protected:
  void Awake() override;
  void Update() override;

 private:
  int shownSecond_ = -1;
};

}  // namespace host
