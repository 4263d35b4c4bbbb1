/*
 * Holds the addresses, links and ids of the online services and works out their values at
 * start-up. ResolveServiceSettings loads the default file, then applies the environment and after
 * it the command line, so later sources win. Parsing goes through one table of names and fields,
 * and works on a copy so that a failure leaves the caller's settings as they were. Current and
 * SetCurrent share one process-wide object, apart from the resolving, so a resolved result takes
 * effect once it is passed to SetCurrent.
 */
#include "online/service_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/http.h"

namespace {

// A function-local static is made on first use, so it is ready even for code that runs during
// static initialization.
ServiceSettings& Slot() {
  static ServiceSettings settings;
  return settings;
}

struct Member {
  const char* name;
  std::string ServiceSettings::*field;
};

// Serves both for reading values and for recognizing names: a new string setting without a row
// here is refused as unknown.
constexpr Member kMembers[] = {
    {"gameDataUrl", &ServiceSettings::gameDataUrl},
    {"GameTag", &ServiceSettings::GameTag},
    {"codesUrl", &ServiceSettings::codesUrl},
    {"analyticsUrl", &ServiceSettings::analyticsUrl},
    {"probeUrl", &ServiceSettings::probeUrl},
    {"apiCountryIsUrl", &ServiceSettings::apiCountryIsUrl},
    {"freeIPApiUrl", &ServiceSettings::freeIPApiUrl},
    {"ipWhoIsUrl", &ServiceSettings::ipWhoIsUrl},
    {"ipApiCoUrl", &ServiceSettings::ipApiCoUrl},
    {"androidLink", &ServiceSettings::androidLink},
    {"iosLink", &ServiceSettings::iosLink},
    {"privacyLink", &ServiceSettings::privacyLink},
    {"adAppKey", &ServiceSettings::adAppKey},
    {"adInterstitialId", &ServiceSettings::adInterstitialId},
    {"adRewardedId", &ServiceSettings::adRewardedId},
    {"bundleVer", &ServiceSettings::bundleVer},
    {"embeddedCountry", &ServiceSettings::embeddedCountry},
};

// The addresses the game fetches from (the store links are opened by the system, not fetched).
constexpr std::string ServiceSettings::*kAddresses[] = {
    &ServiceSettings::gameDataUrl, &ServiceSettings::codesUrl,        &ServiceSettings::analyticsUrl,
    &ServiceSettings::probeUrl,    &ServiceSettings::apiCountryIsUrl, &ServiceSettings::freeIPApiUrl,
    &ServiceSettings::ipWhoIsUrl,  &ServiceSettings::ipApiCoUrl,
};

}  // namespace

// The views point into this object's strings, so they end with it and must not be kept across a
// change of the settings.
std::vector<std::string_view> ServiceSettings::addresses() const {
  std::vector<std::string_view> all;
  for (auto field : kAddresses) all.push_back(this->*field);
  return all;
}

bool ServiceSettings::anyAddress() const {
  for (auto field : kAddresses)
    if (!(this->*field).empty()) return true;
  return false;
}

// Sends the eight fetched addresses to one server. Trailing slashes go first, so "base" and
// "base/" both give "base/codes.txt". Links, ids and GameTag keep their values.
void ServiceSettings::PointAllAt(std::string_view baseIn) {
  std::string base(baseIn);
  while (!base.empty() && base.back() == '/') base.pop_back();
  gameDataUrl = base + "/";
  codesUrl = base + "/codes.txt";
  analyticsUrl = base;
  probeUrl = base + "/";
  apiCountryIsUrl = base + "/geo/countryis";
  freeIPApiUrl = base + "/geo/freeipapi";
  ipWhoIsUrl = base + "/geo/ipwhois";
  ipApiCoUrl = base + "/geo/ipapico";
}

// Clears the fetched addresses but not the store and privacy links.
void ServiceSettings::GoOffline() {
  offline = true;
  for (auto field : kAddresses) (this->*field).clear();
}

const ServiceSettings& ServiceSettings::Current() {
  return Slot();
}
// Assigns into the same object, so a reference obtained from Current earlier sees the new values,
// while views of the old strings may dangle.
void ServiceSettings::SetCurrent(ServiceSettings settings) {
  Slot() = std::move(settings);
}

bool ParseServiceSettings(std::string_view text, ServiceSettings& into, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "the service settings are not a JSON object";
    return false;
  }
  // Starts from the present values, so a member absent from the text keeps what an earlier source
  // set, while one given as "" empties it.
  ServiceSettings s = into;
  for (const Member& m : kMembers) {
    auto it = j.find(m.name);
    if (it == j.end()) continue;
    if (!it->is_string()) {
      error = std::string("the service setting \"") + m.name + "\" must be a string";
      return false;
    }
    s.*m.field = it->get<std::string>();
  }
  // Refusing unknown names catches a misspelling such as "codesURL", which would otherwise leave
  // the old value in place unnoticed.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = it.key() == "offline" || it.key().starts_with("_");  // "_comment" members are notes
    for (const Member& m : kMembers) known = known || it.key() == m.name;
    if (!known) {
      error = "unknown service setting \"" + it.key() + "\"";
      return false;
    }
  }
  if (auto it = j.find("offline"); it != j.end()) {
    if (!it->is_boolean()) {
      error = "the service setting \"offline\" must be true or false";
      return false;
    }
    s.offline = it->get<bool>();
  }
  // Gives the base one form, ending in a slash as PointAllAt also writes it; an empty one stays
  // empty so that it still counts as not configured.
  if (!s.gameDataUrl.empty() && s.gameDataUrl.back() != '/') s.gameDataUrl += '/';
  into = std::move(s);
  return true;
}

bool LoadServiceSettingsFile(const std::string& path, ServiceSettings& into, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the service settings " + path;
    return false;
  }
  std::ostringstream text;
  // An empty file yields empty text, which the parser then reports as not being a JSON object.
  text << in.rdbuf();
  if (!ParseServiceSettings(text.str(), into, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

ServiceOverrides ServiceOverridesFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  ServiceOverrides o;
  auto take = [&](const char* name) -> std::optional<std::string> {
    // Copied into a string at once, since a later getenv call may overwrite the buffer. A variable
    // set to nothing counts as absent.
    const char* v = getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
  };
  o.file = take("PUX_SERVICES_FILE");
  o.url = take("PUX_SERVICES_URL");
  o.gameTag = take("PUX_GAME_TAG");
  std::optional<std::string> offline = take("PUX_OFFLINE");
  // Anything but "0" switches it on, even "false".
  o.offline = offline && *offline != "0";
  return o;
}

namespace {

// Within one source the file comes first, so an address given beside it replaces the file's
// addresses. The offline override can switch the mode on but not off.
bool Apply(const ServiceOverrides& o, ServiceSettings& s, std::string& error) {
  if (o.file && !LoadServiceSettingsFile(*o.file, s, error)) return false;
  if (o.url) {
    if (std::string why = host::Http::CheckAddress(*o.url); !why.empty()) {
      error = "the services address " + RedactUrl(*o.url) + " cannot be used: " + why;
      return false;
    }
    s.PointAllAt(*o.url);
  }
  if (o.gameTag) s.GameTag = *o.gameTag;
  if (o.offline) s.offline = true;
  return true;
}

}  // namespace

bool ResolveServiceSettings(const std::string& defaultFile, const ServiceOverrides& environment,
                            const ServiceOverrides& commandLine, ServiceSettings& out, std::string& error) {
  ServiceSettings s;
  if (!LoadServiceSettingsFile(defaultFile, s, error)) return false;
  if (!Apply(environment, s, error) || !Apply(commandLine, s, error)) return false;
  // Done after both sources, because an address applied later would fill the cleared fields again.
  if (s.offline) s.GoOffline();
  out = std::move(s);
  return true;
}
