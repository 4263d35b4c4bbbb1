#pragma once
// The magnet button: a press starts the magnet; its fill empties through the active phase and fills
// again through the refresh; the button is greyed while the magnet is active.
#include <memory>

#include "host/event.h"
#include "host/math.h"
#include "host/routine.h"
#include "host/scene.h"

namespace host::ui {
class Button;
class Image;
}  // namespace host::ui
class PuxMagnet;

class MagnetHandler : public host::Component {
 public:
  static constexpr host::Color deactiveColor{0.5f, 0.5f, 0.5f, 1.0f};

  host::ui::Button* changeMagnetStateButton = nullptr;
  host::GameObject* refreshText = nullptr;    // not used
  host::GameObject* magnetSprites = nullptr;  // not used
  PuxMagnet* puxMagnet = nullptr;
  host::ui::Image* buttonImage = nullptr;
  host::ui::Image* magnetFill = nullptr;

  void ActivateMagnet();
  void UpdateMagnetBar(float setToValue, float maximumValue);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnMagnetActive();
  void OnMagnetInactive();
  void OnMagnetStartRefresh();
  void OnMagnetEndRefresh();
  host::Routine ActiveDisplay();
  host::Routine RefreshDisplay();
  void SetFill(float amount);

  host::RoutineHandle _magnetRefreshCoroutine;
  host::RoutineHandle _magnetActiveCoroutine;
  host::EventToken _clickToken = 0;
  host::EventToken _tokens[4] = {};
  std::weak_ptr<char> _magnetAlive;
};
