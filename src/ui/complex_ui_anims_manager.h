#pragma once
// The notice that a new Pux arrived in an area the player is not watching.
#include "host/render.h"
#include "host/scene.h"

class ComplexUIAnimsManager : public host::Component {
 public:
  static inline ComplexUIAnimsManager* instance = nullptr;

  // Where the notice is shown, and what it is placed under.
  host::GameObject* animOffAreaCanvas = nullptr;
  host::Transform* offAreaParent = nullptr;

  // An empty sprite keeps the notice's picture.
  void OffAreaAnimationTrigger(host::Sprite puxSprite);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
