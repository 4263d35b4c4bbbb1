#pragma once
// Shows the log console while its object is active: the object the server's debug switch turns on
// (ShowDebugUtility.debugUtility). The console itself collects lines from the start, shown or not.
#include "host/scene.h"

class LogConsoleShown : public host::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};
