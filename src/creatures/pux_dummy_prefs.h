#pragma once
// The display-only Pux models of the customization screen, one per stage. Lives for the whole run: a
// second one destroys its own object.
#include <vector>

#include "host/scene.h"

class PuxDummyPrefs : public host::Component {
 public:
  static inline PuxDummyPrefs* Instance = nullptr;

  std::vector<host::GameObject*> dummies;  // index = stage

  void Disable();
  // Shows only the model of that stage; an index without a model shows none.
  void SetActive(int index);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
