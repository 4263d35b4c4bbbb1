#include "creatures/ethereal_pux.h"

#include <algorithm>
#include <string>

#include "host/ui/slider.h"
#include "host/ui/text.h"

void EtherealPux::AddEvolution() {
  currentEvolutions = std::min(currentEvolutions + 1, maxEvolutions);
  OnEvoAdded.Invoke(currentEvolutions, maxEvolutions);
}

void EtherealPuxProgressBar::Start() {
  if (etherealPux) UpdateSlider(etherealPux->currentEvolutions, etherealPux->maxEvolutions);
}

void EtherealPuxProgressBar::OnEnable() {
  if (!etherealPux) return;
  // A pooled Pux taken again shows its progress at once, not only at the bar's first frame.
  UpdateSlider(etherealPux->currentEvolutions, etherealPux->maxEvolutions);
  _listening = etherealPux;
  _listeningAlive = etherealPux->lifetime();
  _token = etherealPux->OnEvoAdded.Add([this](int current, int max) { UpdateSlider(current, max); });
}

void EtherealPuxProgressBar::OnDisable() {
  // At a scene's tear-down the Pux may be gone already.
  if (_listening && !_listeningAlive.expired()) _listening->OnEvoAdded.Remove(_token);
  _listening = nullptr;
}

void EtherealPuxProgressBar::UpdateSlider(int current, int max) {
  if (slider) {
    slider->maxValue = static_cast<float>(max);
    slider->SetValueWithoutNotify(static_cast<float>(current));
  }
  if (text) text->SetText(std::to_string(current) + " / " + std::to_string(max));
}
