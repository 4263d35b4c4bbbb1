#pragma once
// The online side of one run: which service addresses it uses, and the embedded services when none
// is configured.
#include <memory>
#include <string>

#include "options.h"

namespace services {
class ServicesServer;
}

namespace app {

class OnlineServices {
 public:
  OnlineServices();
  ~OnlineServices();  // lets the last reports reach the server, then stops the embedded one
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Settings from content/services.json, the environment and the options, published as
  // ServiceSettings::Current(). With no address anywhere (and not offline) it starts pux-services on
  // 127.0.0.1 and points every address there; if that fails the run goes offline. False with the
  // reason only for bad settings.
  bool Start(const Options& options, std::string& error);

  // Waits (polling, at most maxSeconds) for the reports still on their way; reads in flight are not
  // waited for, since the run that asked for them is over.
  static void Drain(double maxSeconds);

  bool embedded() const { return server_ != nullptr; }

 private:
  std::unique_ptr<services::ServicesServer> server_;
};

// services/ of the source tree, or $PUX_SERVICES_DIR.
std::string ServicesDataDir();

}  // namespace app
