/*
 * Fills one key-value map from the game-data server in a single coroutine, which Awake starts on
 * the instance that holds the singleton slot. Each step waits for the one before it, because the
 * house-ad ids come out of the first file and the country report needs the country code.
 * `initialized` is set at the very end and both lookups answer false until then, so they never
 * expose a half-filled map. A failed AdData fetch or a repeated key ends the routine with the flag
 * still false, while a failed cpm report is only logged.
 */
#include "ads/request_ad_info.h"

#include "ads/ad_info_tables.h"
#include "ads/house_ad_records.h"
#include "host/log.h"
#include "online/quenfar_analytics.h"
#include "online/request_server_info.h"
#include "online/request_user_country.h"
#include "online/service_settings.h"

using house_ads::IsSafeId;

std::string RequestAdInfo::Address(const std::string& path) const {
  // Unconfigured stays empty, so the fetch fails with that reason rather than a made-up address.
  return baseUrl.empty() ? std::string() : baseUrl + path;
}

void RequestAdInfo::Awake() {
  // A later instance destroys its own object and returns before publishing, so the first keeps the
  // slot and only one load runs.
  if (instance && instance != this) {
    gameObject()->scene()->Destroy(gameObject());
    return;
  }
  host::PublishInstance(instance, this);
  // Values set on the component win over the settings. Both must be final before the routine
  // starts, since it builds its addresses from them.
  if (GameTag.empty()) GameTag = ServiceSettings::Current().GameTag;
  if (baseUrl.empty()) baseUrl = ServiceSettings::Current().gameDataUrl;
  StartRoutine(RequestBasicInfo());
}

void RequestAdInfo::OnDestroy() {
  host::RetractInstance(instance, this);
}

bool RequestAdInfo::RequestValue(const std::string& key, std::string& result) const {
  if (!initialized) return false;
  auto it = adInfo.find(key);
  if (it == adInfo.end()) return false;
  // `result` is written only on a hit, so a caller's default survives a miss.
  result = it->second;
  return true;
}

bool RequestAdInfo::HasAdKey(const std::string& key) const {
  if (!initialized) return false;
  for (const std::string& k : adKeys)
    if (k == key) return true;
  return false;
}

bool RequestAdInfo::Add(const std::string& key, const std::string& value) {
  if (!adInfo.emplace(key, value).second) {
    host::Log::Error("An item with the same key has already been added. Key: " + key);
    return false;
  }
  return true;
}

void RequestAdInfo::ReadAdKeys() {
  auto it = adInfo.find("HouseAdKeys");
  if (it == adInfo.end()) return;
  std::string_view list = it->second;
  // "a;;b" is cut into "a", "" and "b", and the empty piece is skipped, so doubled or trailing
  // separators do no harm. When no ';' is left, substr takes the whole rest and the emptied list
  // ends the loop.
  while (!list.empty()) {
    size_t semi = list.find(';');
    std::string id(list.substr(0, semi));
    list = semi == std::string_view::npos ? std::string_view{} : list.substr(semi + 1);
    if (id.empty()) continue;
    if (IsSafeId(id))
      adKeys.push_back(id);
    else
      host::Log::Error("House ad id '" + id.substr(0, 64) + "' dropped: only letters, digits, '-' and '_'");
  }
}

host::Routine RequestAdInfo::RequestBasicInfo() {
  RequestServerInfo values;
  co_await values.RequestInfoFromWeb(Address(GameTag + "/AdData.csv"), -1);
  if (!values.success) {
    host::Log::Error("Failed to get info");
    co_return;
  }
  for (const AdEntry& e : ReadAdData(values.data))
    if (!Add(e.key, e.value)) co_return;
  ReadAdKeys();

  RequestServerInfo ecpm;
  co_await ecpm.RequestInfoFromWeb(Address("plydata/cpm_report.csv"), -1);
  if (ecpm.success) {
    host::Log::Info("Successfully got ecpm info");
    for (const AdEntry& e : ReadCpmReport(ecpm.data, GameTag))
      if (!Add(e.key, e.value)) co_return;
  } else {
    host::Log::Error("Failed to get ecpm info");
  }

  co_await RequestUserCountry::RequestCountry();
  auto [known, code] = RequestUserCountry::GetCountryCode();
  // An unknown country skips this part, and the loading still completes.
  if (known) {
    if (!Add("country", code)) co_return;
    RequestServerInfo countryEcpm;
    co_await countryEcpm.RequestInfoFromWeb(Address("plydata/country_cpm_report.csv"), -1);
    if (countryEcpm.success) {
      host::Log::Info("Successfully got country ecpm info");
      for (const AdEntry& e : ReadCountryCpmReport(countryEcpm.data, GameTag, code))
        if (!Add(e.key, e.value)) co_return;
    } else {
      host::Log::Error("Failed to get ecpm info");
    }
  }

  initialized = true;
  if (QuenfarAnalytics* analytics = QuenfarAnalytics::Instance()) analytics->PlayerEnteredGame();
}
