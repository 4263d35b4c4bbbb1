#pragma once
// The device: its locale region, the system browser, fresh random identifiers.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Device {
 public:
  // Region part of the device's language setting (LC_ALL, then LC_MESSAGES, then LANG; "es_ES.UTF-8"
  // gives "ES"), as written there; empty when none is set.
  static std::string LocaleRegion();
  // Region part of one locale name: "es_ES.UTF-8@euro" → "ES", "C" → "".
  static std::string RegionOf(std::string_view locale);
  // Tests and automation pin the region; nullopt returns to the environment.
  static void SetRegionOverride(std::optional<std::string> region);

  // Opens an http(s) link, or a store link (market://), in the system browser. Other schemes are
  // refused (a link from remote data must not reach local files or other programs). Without a window
  // (headless runs, tests) the link is only logged and recorded. False when refused or failed.
  static bool OpenURL(std::string_view url);
  // Links opened or logged so far, in order.
  static const std::vector<std::string>& openedUrls();
  static void ClearOpenedUrls();
  // The window platform hands in its way of opening a link (true, or false with the reason); null
  // turns the real browser off again.
  static void SetBrowser(std::function<bool(const std::string& url, std::string& error)> open);

  // A random 128-bit identifier as 32 lower-case hex digits, from the system's entropy source (not the
  // game's seeded generator, so seeded test runs do not share ids).
  static std::string NewRandomId();
};

}  // namespace host
