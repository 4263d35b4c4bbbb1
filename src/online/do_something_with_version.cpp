/*
 * Fetches the server's "CurrentVer", compares it with the number a derived class supplies, and
 * hands the outcome back to that class. Start launches the routine once; a derived class may run
 * RequestVersion again with a callback of its own. Where a step fails, the routine logs and ends
 * without calling back.
 */
#include "online/do_something_with_version.h"

#include <charconv>

#include "ads/request_ad_info.h"
#include "host/log.h"
#include "online/internet_checker.h"

// The end pointer must reach the end of the text, so "12" passes while "12a", "1.2" and " 12" do
// not.
bool ParseWholeNumber(const std::string& text, int32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

void DoSomethingWithVersion::Start() {
  StartRoutine(RequestVersion([this](VerResult r) { OnVersionResult(r); }));
}

host::Routine DoSomethingWithVersion::RequestVersion(std::function<void(VerResult)> callback) {
  co_await host::Wait::Seconds(1.0f);
  // Read once, after the one-second wait: the flag starts false, so the first probe must have
  // succeeded by now for the check to go on.
  if (!InternetChecker::IsConnected) {
    host::Log::Info("No internet connection");
    co_return;
  }
  co_await host::Wait::Until([] { return RequestAdInfo::instance && RequestAdInfo::instance->initialized; });
  std::string value;
  if (!RequestAdInfo::instance->RequestValue("CurrentVer", value)) {
    host::Log::Info("No version info");
    co_return;
  }
  int32_t server = 0, local = 0;
  std::string bundle = GetBundleVersion();
  if (!ParseWholeNumber(value, server) || !ParseWholeNumber(bundle, local)) {
    host::Log::Error("Version numbers must be whole numbers (server '" + value.substr(0, 32) + "', local '" +
                     bundle.substr(0, 32) + "')");
    co_return;
  }
  // With server 12, a local 11 gives LessThanInternet and a local 13 GreaterThanInternet.
  VersionResult result = local < server   ? VersionResult::LessThanInternet
                         : local > server ? VersionResult::GreaterThanInternet
                                          : VersionResult::EqualToInternet;
  callback({result, server});
}
