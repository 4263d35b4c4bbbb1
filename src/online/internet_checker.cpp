#include "online/internet_checker.h"

#include "host/http.h"
#include "host/log.h"
#include "online/service_settings.h"

void InternetChecker::Awake() {
  // A new run (or a new test scene) knows nothing until its own first probe.
  IsConnected = false;
}

void InternetChecker::Start() {
  if (probeUrl.empty()) probeUrl = ServiceSettings::Current().probeUrl;
  StartRoutine(Monitor());
}

host::Routine InternetChecker::Monitor() {
  while (true) {
    co_await Probe();
    co_await host::Wait::RealSeconds(pauseSeconds);
  }
}

host::Routine InternetChecker::Probe() {
  // The request is released when this frame ends, also when the owner goes first.
  host::HttpResult r = co_await host::Http::Head(probeUrl);
  IsConnected = r.ok;
  if (IsConnected)
    host::Log::Info("Internet connection is available.");
  else
    host::Log::Info("<color=red>No internet connection available.</color>");
}
