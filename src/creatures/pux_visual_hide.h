#pragma once
// The objects that make up a Pux's picture, hidden while the discovery card is about to reveal it.
#include <vector>

#include "host/scene.h"

class PuxVisualHide : public host::Component {
 public:
  std::vector<host::GameObject*> visuals;

  void HideVisuals() {
    for (host::GameObject* v : visuals)
      if (v) v->SetActive(false);
  }
  void ShowVisuals() {
    for (host::GameObject* v : visuals)
      if (v) v->SetActive(true);
  }
};
