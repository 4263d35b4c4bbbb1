#pragma once
// The frame-rate setting: 60 frames per second when vsyncOn, else the platform's default. One lives for
// the whole run; a second one removes itself.
#include "host/scene.h"

class VsyncManager : public host::Component {
 public:
  static inline VsyncManager* Instance = nullptr;
  bool vsyncOn = true;

  void Apply();
  // The scene builder calls it after loading a scene.
  void OnSceneLoaded() { Apply(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
