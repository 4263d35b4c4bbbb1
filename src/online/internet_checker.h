#pragma once
// Whether the internet is reachable, as one process-wide flag, kept by probing the probe address with
// a HEAD request every 10 s of real time for as long as the object lives. The flag is only a hint:
// every fetch still reports its own result.
#include <string>

#include "host/scene.h"

class InternetChecker : public host::Component {
 public:
  // True while the last completed probe succeeded; false until the first has completed.
  static inline bool IsConnected = false;

  // Empty: ServiceSettings' probeUrl at start.
  std::string probeUrl;
  float pauseSeconds = 10.0f;  // real time between the end of a probe and the next

 protected:
  void Awake() override;
  void Start() override;

 private:
  host::Routine Monitor();
  host::Routine Probe();
};
