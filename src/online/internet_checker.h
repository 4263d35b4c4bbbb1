#pragma once
// Whether the internet is reachable, as one process-wide flag. It starts false and stays false until
// a connectivity probe has succeeded; the probing loop itself is not part of the game yet, so for
// now the game always considers itself offline.
#include "host/scene.h"

class InternetChecker : public host::Component {
 public:
  static inline bool IsConnected = false;
};
