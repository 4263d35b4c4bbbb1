#include "online/show_debug_utility.h"

#include "ads/request_ad_info.h"
#include "host/log.h"
#include "online/internet_checker.h"

void ShowDebugUtility::Start() {
  StartRoutine(Check());
}

bool ShowDebugUtility::DebugUtilityGone() const {
  if (!debugUtility) return true;
  // The pointer is only trusted while the scene still holds the object.
  for (const auto& o : gameObject()->scene()->objects())
    if (o.get() == debugUtility) return o->destroyed();
  return true;
}

host::Routine ShowDebugUtility::Check() {
  if (DebugUtilityGone()) {
    host::Log::Info("DEBUG CONSOLE DESTROYED");
    co_return;
  }
  if (debugUtility->activeSelf()) co_return;
  co_await host::Wait::Seconds(1.0f);
  if (!InternetChecker::IsConnected) {
    host::Log::Info("No internet connection");
    co_return;
  }
  co_await host::Wait::Until([] { return RequestAdInfo::instance && RequestAdInfo::instance->initialized; });
  co_await host::Wait::NextFrame();
  std::string value;
  if (!RequestAdInfo::instance || !RequestAdInfo::instance->RequestValue("ShowDebugConsole-Android", value)) {
    host::Log::Info("No info about showing debug console");
    co_return;
  }
  if (value != "1") co_return;
  host::Log::Info("Showing debug console");
  if (DebugUtilityGone()) {
    host::Log::Info("DEBUG CONSOLE DESTROYED");
    co_return;
  }
  debugUtility->SetActive(true);
}
