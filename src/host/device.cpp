/*
 * Answers for the device's region, opens links and makes random identifiers. The region override,
 * the list of links and the browser callback sit in one static state without a lock. OpenURL
 * filters a link, records it, and then hands it to the callback, or just logs it when none is set.
 */
#include "host/device.h"

#include <cctype>
#include <cstdlib>
#include <random>

#include "host/log.h"

namespace host {
namespace {

struct DeviceState {
  std::optional<std::string> region;
  std::vector<std::string> opened;
  std::function<bool(const std::string&, std::string&)> browser;
};

DeviceState& State() {
  static DeviceState s;
  return s;
}

// The scheme is compared in lower case. http and https need "://" plus at least one more
// character; market needs only something after its colon.
bool AllowedScheme(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "market") return colon + 1 < url.size();
  return (scheme == "http" || scheme == "https") && url.substr(colon).starts_with("://") &&
         url.size() > colon + 3;
}

}  // namespace

std::string Device::RegionOf(std::string_view locale) {
  // The encoding goes first because it may hold a dash: "C.UTF-8" would otherwise give "8".
  // Everything after the first separator is kept, so "zh_Hans_CN" gives "Hans_CN".
  size_t end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  size_t sep = locale.find_first_of("_-");
  if (sep == std::string_view::npos) return {};
  return std::string(locale.substr(sep + 1));
}

std::string Device::LocaleRegion() {
  if (State().region) return *State().region;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is set decides, even without a region: LC_ALL=C gives "" and LANG is
    // not consulted.
    if (value && *value) return RegionOf(value);
  }
  return {};
}

void Device::SetRegionOverride(std::optional<std::string> region) {
  State().region = std::move(region);
}

bool Device::OpenURL(std::string_view url) {
  // The explicit length 3 is needed because the literal starts with a NUL and would otherwise
  // count as empty.
  if (!AllowedScheme(url) || url.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) {
    Log::Error("not opening \"" + std::string(url) + "\": only http, https and market links are opened");
    return false;
  }
  std::string link(url);
  // Recorded before the browser is tried, so links that fail to open are listed too.
  State().opened.push_back(link);
  if (!State().browser) {
    Log::Info("open link: " + link);
    return true;
  }
  if (std::string error; !State().browser(link, error)) {
    Log::Error("cannot open " + link + ": " + error);
    return false;
  }
  return true;
}

const std::vector<std::string>& Device::openedUrls() {
  return State().opened;
}
void Device::ClearOpenedUrls() {
  State().opened.clear();
}
void Device::SetBrowser(std::function<bool(const std::string&, std::string&)> open) {
  State().browser = std::move(open);
}

std::string Device::NewRandomId() {
  static std::random_device device;
  static const char* hex = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = device();
    // Highest four bits first, with shifts 28, 24, ... 0: eight digits a word, 32 in all.
    for (int i = 0; i < 8; ++i) id += hex[(bits >> (28 - 4 * i)) & 0xF];
  }
  return id;
}

}  // namespace host
