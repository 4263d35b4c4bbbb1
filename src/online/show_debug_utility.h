#pragma once
// Shows the in-game log console when the game-data server says so ("ShowDebugConsole-Android" = "1").
#include "host/scene.h"

class ShowDebugUtility : public host::Component {
 public:
  host::GameObject* debugUtility = nullptr;  // the log console, inactive at start

 protected:
  void Start() override;

 private:
  host::Routine Check();
  // The console was never set or its object has been destroyed since.
  bool DebugUtilityGone() const;
};
