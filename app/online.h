#pragma once
// The online side of one run: which service addresses it uses, and the embedded services when none
// is configured.
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "online/service_settings.h"
#include "options.h"

namespace services {
class EmbeddedServer;
}

namespace app {

class OnlineServices {
 public:
  OnlineServices();
  ~OnlineServices();  // stops, as Stop does
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Settings from content/services.json, the environment and the options. With no address anywhere
  // (and not offline) pux-services is to run on 127.0.0.1 with every address pointing there: it
  // starts on a thread of its own (its module loads, its store opens) while the run goes on. A run
  // whose addresses leave this machine has the HTTP client's library loaded meanwhile too. False
  // with the reason only for bad settings.
  bool Start(const Options& options, std::string& error);
  // Publishes the settings as ServiceSettings::Current(), once the embedded services (if any) listen;
  // if they could not start the run goes offline. Before the game is built.
  void Publish();
  // After Publish: waits until the embedded services answer requests (their store open, a few
  // milliseconds). A run whose frames do not keep to the clock calls it, or its first second of
  // game time would be over before the services could answer anything.
  void WaitUntilServing() const;

  // Lets the last reports reach the server, then has the embedded one stop on a thread of its own
  // (the destructor waits for it).
  void Stop();

  // Waits (polling, at most maxSeconds) for the reports still on their way; reads in flight are not
  // waited for, since the run that asked for them is over.
  static void Drain(double maxSeconds);

  bool embedded() const { return server_ != nullptr; }

 private:
  struct Started {
    std::unique_ptr<services::EmbeddedServer> server;
    std::string error;
  };
  ServiceSettings settings_;
  std::future<Started> starting_;
  std::unique_ptr<services::EmbeddedServer> server_;
  std::thread stopping_;
};

// services/ of the source tree, or $PUX_SERVICES_DIR.
std::string ServicesDataDir();

}  // namespace app
