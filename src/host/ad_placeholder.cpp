/*
 * Keeps the simulated ad network's screens in step with its state each frame and passes button
 * presses back to it. The handlers look up the active network when pressed, so a press does
 * nothing when no simulated network is active.
 */
#include "host/ad_placeholder.h"

#include <cmath>
#include <string>

#include "host/simulated_ad_network.h"
#include "host/ui/button.h"
#include "host/ui/text.h"

namespace host {

void AdPlaceholder::Awake() {
  if (closeButton)
    closeButton->onClick.Add([] {
      if (auto* net = SimulatedAdNetwork::Active()) net->CloseShownAd();
    });
  if (acceptButton)
    acceptButton->onClick.Add([] {
      if (auto* net = SimulatedAdNetwork::Active()) net->AnswerConsent(true);
    });
  if (rejectButton)
    rejectButton->onClick.Add([] {
      if (auto* net = SimulatedAdNetwork::Active()) net->AnswerConsent(false);
    });
}

void AdPlaceholder::Update() {
  SimulatedAdNetwork* net = SimulatedAdNetwork::Active();
  auto shown = net ? net->shown() : std::nullopt;
  if (adPanel && adPanel->activeSelf() != shown.has_value()) adPanel->SetActive(shown.has_value());
  if (consentForm) {
    bool form = net && net->consentFormShown();
    if (consentForm->activeSelf() != form) consentForm->SetActive(form);
  }
  if (!shown || !adText) {
    // Forgetting the second makes the next ad write its text even if it starts at the number last
    // shown.
    shownSecond_ = -1;
    return;
  }
  // Rounding up shows 5 while 4.2 s are left, so the finished text waits until the time has run
  // out.
  int second = static_cast<int>(std::ceil(shown->secondsLeft));
  if (second == shownSecond_) return;
  shownSecond_ = second;
  bool rewarded = shown->kind == AdKind::Rewarded;
  std::string text = rewarded ? "ANUNCIO CON RECOMPENSA\n" : "ANUNCIO\n";
  if (second > 0)
    text += (rewarded ? "Recompensa en " : "Termina en ") + std::to_string(second) + " s";
  else
    text += rewarded ? "Recompensa ganada" : "Terminado";
  adText->SetText(text);
}

}  // namespace host
