/*
 * Drives the magnet's button and fill bar from the magnet's own state. A click goes to
 * ActivateMagnet, and the magnet's four events then start or stop two display routines, one for
 * the active phase and one for the refresh. Each routine polls the magnet once a frame and passes
 * its times to UpdateMagnetBar.
 */
#include "economy/magnet_handler.h"

#include "economy/pux_magnet.h"
#include "host/log.h"
#include "host/ui/button.h"
#include "host/ui/image.h"

void MagnetHandler::OnEnable() {
  if (changeMagnetStateButton)
    _clickToken = changeMagnetStateButton->onClick.Add([this] { ActivateMagnet(); });
  if (!puxMagnet) return;
  _magnetAlive = puxMagnet->lifetime();
  _tokens[0] = puxMagnet->OnMagnetActive.Add([this] { OnMagnetActive(); });
  _tokens[1] = puxMagnet->OnMagnetInactive.Add([this] { OnMagnetInactive(); });
  _tokens[2] = puxMagnet->OnMagnetStartRefresh.Add([this] { OnMagnetStartRefresh(); });
  _tokens[3] = puxMagnet->OnMagnetEndRefresh.Add([this] { OnMagnetEndRefresh(); });
}

void MagnetHandler::OnDisable() {
  if (changeMagnetStateButton) changeMagnetStateButton->onClick.Remove(_clickToken);
  // The magnet may be destroyed before this component, and a raw pointer would not show it; the
  // expired lifetime token does, and then there is nothing to unsubscribe from.
  if (puxMagnet && !_magnetAlive.expired()) {
    puxMagnet->OnMagnetActive.Remove(_tokens[0]);
    puxMagnet->OnMagnetInactive.Remove(_tokens[1]);
    puxMagnet->OnMagnetStartRefresh.Remove(_tokens[2]);
    puxMagnet->OnMagnetEndRefresh.Remove(_tokens[3]);
  }
  _magnetActiveCoroutine = {};
  _magnetRefreshCoroutine = {};
}

void MagnetHandler::ActivateMagnet() {
  if (!puxMagnet || puxMagnet->IsActive()) return;
  puxMagnet->Activate();
  SetFill(1.0f);
}

void MagnetHandler::UpdateMagnetBar(float setToValue, float maximumValue) {
  // A zero maximum leaves the bar as it is instead of dividing by zero; 3 of 12 gives 0.25.
  if (maximumValue > 0.0f) SetFill(setToValue / maximumValue);
}

void MagnetHandler::SetFill(float amount) {
  if (magnetFill) magnetFill->fillAmount = amount;
}

void MagnetHandler::OnMagnetActive() {
  _magnetActiveCoroutine = StartRoutine(ActiveDisplay());
}

host::Routine MagnetHandler::ActiveDisplay() {
  // The grey outlasts this routine: in this class only OnMagnetEndRefresh sets the button white
  // again.
  if (buttonImage) buttonImage->color = deactiveColor;
  while (puxMagnet->IsActive()) {
    UpdateMagnetBar(puxMagnet->CurrentActiveTime(), puxMagnet->ActiveTime());
    co_await host::Wait::NextFrame();
  }
  _magnetActiveCoroutine = {};
}

void MagnetHandler::OnMagnetInactive() {
  if (_magnetActiveCoroutine) StopRoutine(_magnetActiveCoroutine);
}

void MagnetHandler::OnMagnetStartRefresh() {
  if (_magnetRefreshCoroutine) StopRoutine(_magnetRefreshCoroutine);
  _magnetRefreshCoroutine = StartRoutine(RefreshDisplay());
}

host::Routine MagnetHandler::RefreshDisplay() {
  host::Log::Info("Refresh");
  while (puxMagnet->IsRefreshing()) {
    UpdateMagnetBar(puxMagnet->TimeLeftToRefresh(), puxMagnet->RefreshTime());
    co_await host::Wait::NextFrame();
  }
  SetFill(1.0f);
  // An emptied handle tells the event handlers that no refresh routine is left to stop.
  _magnetRefreshCoroutine = {};
}

void MagnetHandler::OnMagnetEndRefresh() {
  if (buttonImage) buttonImage->color = host::Color::White();
  if (_magnetRefreshCoroutine) {
    StopRoutine(_magnetRefreshCoroutine);
    SetFill(1.0f);
  }
}
