#pragma once
// Where the online services live: one record of addresses and a few build values, read from
// content/services.json and overridden by the environment and the command line. Game code asks
// ServiceSettings::Current() and never writes an address itself.
//
//   const ServiceSettings& s = ServiceSettings::Current();
//   co_await fetch.RequestInfoFromWeb(s.gameDataUrl + s.GameTag + "/AdData.csv", -1);
//
// An empty address means "not configured": with none configured the app starts the embedded
// services on 127.0.0.1 and points every address at them (PointAllAt). Addresses may carry tokens,
// so they are never logged whole: RedactUrl keeps only scheme, host and port.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/http.h"

struct ServiceSettings {
  std::string gameDataUrl;   // game-data server base, ending in "/"
  std::string GameTag;       // the game's folder there, its rows in the eCPM reports, its analytics name
  std::string codesUrl;      // the gift-code list
  std::string analyticsUrl;  // analytics backend base; "/Interact/<name>" is added
  std::string probeUrl;      // connectivity probe (HEAD)
  // The four geolocation services, by host; each request adds its service's own path.
  std::string apiCountryIsUrl;
  std::string freeIPApiUrl;
  std::string ipWhoIsUrl;
  std::string ipApiCoUrl;
  std::string androidLink;  // store page of the Android build
  std::string iosLink;
  std::string privacyLink;  // the privacy page, opened from the settings window
  // The ad network's application key and ad-unit ids: configuration, never logged.
  std::string adAppKey;
  std::string adInterstitialId;
  std::string adRewardedId;
  std::string bundleVer;               // the installed build's version number
  std::string embeddedCountry = "AR";  // what the embedded geolocation stand-ins answer
  bool offline = false;                // no request leaves the device

  // True when any service address is set (so no embedded server is wanted).
  bool anyAddress() const;
  // The addresses the game fetches from (not the store and privacy links, which the system opens).
  std::vector<std::string_view> addresses() const;
  // Every address at one server of ours (the embedded one, or a deployment): base without a
  // trailing slash, e.g. "http://127.0.0.1:8080".
  void PointAllAt(std::string_view base);
  // Clears every address: every request then fails at once with a clear reason.
  void GoOffline();

  static const ServiceSettings& Current();
  static void SetCurrent(ServiceSettings settings);
};

// Reads the JSON object of a settings file over `into` (members absent keep their value). False
// with the reason (naming the member) when the text is not such an object or a member has the
// wrong type.
bool ParseServiceSettings(std::string_view json, ServiceSettings& into, std::string& error);
bool LoadServiceSettingsFile(const std::string& path, ServiceSettings& into, std::string& error);

// What can override the file, lowest first: environment (PUX_SERVICES_FILE, PUX_SERVICES_URL,
// PUX_GAME_TAG, PUX_OFFLINE=1), then the command line.
struct ServiceOverrides {
  std::optional<std::string> file;  // a whole settings file read over the defaults
  std::optional<std::string> url;   // every address at this one server
  std::optional<std::string> gameTag;
  bool offline = false;
};
ServiceOverrides ServiceOverridesFromEnvironment(const std::function<const char*(const char*)>& getenv);
// Default file, then overrides.file, then overrides.url / gameTag / offline. False with the reason
// when a file cannot be read or parsed, or the url is not an address we may use.
bool ResolveServiceSettings(const std::string& defaultFile, const ServiceOverrides& environment,
                            const ServiceOverrides& commandLine, ServiceSettings& out, std::string& error);

// "https://user:token@host:443/path?key=x" → "https://host:443": safe to log.
using host::RedactUrl;
