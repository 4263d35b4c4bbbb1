/*
 * Publishes a single instance and keeps at most one of the dummies visible: SetActive hides them
 * all before it shows the chosen one, so -1 simply clears the display.
 */
#include "creatures/pux_dummy_prefs.h"

void PuxDummyPrefs::Awake() {
  if (Instance && Instance != this) {
    host::Destroy(gameObject());
    return;
  }
  host::PublishInstance(Instance, this);
}

void PuxDummyPrefs::OnDestroy() {
  host::RetractInstance(Instance, this);
}

void PuxDummyPrefs::Disable() {
  for (host::GameObject* d : dummies)
    if (d) d->SetActive(false);
}

void PuxDummyPrefs::SetActive(int index) {
  Disable();
  if (index >= 0 && index < static_cast<int>(dummies.size()) && dummies[static_cast<size_t>(index)])
    dummies[static_cast<size_t>(index)]->SetActive(true);
}
