/*
 * Finds the player's country by asking geolocation services in turn, and stores the first usable
 * code. RequestCountry drives the order; the per-service methods differ just in address and JSON
 * member and share RequestFrom, which fetches, parses, checks and stores. The stored "CC" value is
 * also how a step reports back: a failure writes "NOT_SET", and that sends RequestCountry on to
 * the next service.
 */
#include "online/request_user_country.h"

#include <nlohmann/json.hpp>

#include "host/log.h"
#include "host/settings_store.h"
#include "online/request_server_info.h"
#include "online/service_settings.h"

namespace {
// A service's address: its host and the request path; empty while the host is not configured.
std::string At(const std::string& host, const char* path) {
  // Without the empty case the path alone, such as "/api/json", would be requested as an address.
  return host.empty() ? std::string() : host + path;
}
}  // namespace

bool ParseGeoLocationReply(std::string_view body, std::string_view member, std::string& value,
                           std::string& error) {
  // The last argument turns exceptions off; a body that does not parse comes back as a discarded
  // value, which must be tested before any other use.
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    error = "the reply is not JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "the reply is not a JSON object";
    return false;
  }
  auto it = j.find(std::string(member));
  if (it == j.end()) {
    error = "the reply has no member \"" + std::string(member) + "\"";
    return false;
  }
  // get<std::string> throws on another type, such as the null a service may send for an unknown
  // country.
  if (!it->is_string()) {
    error = "the member \"" + std::string(member) + "\" is not a string";
    return false;
  }
  value = it->get<std::string>();
  return true;
}

// A test of form alone: "ES" and "es" pass, "ESP" and "E1" do not, and a made-up pair such as "QQ"
// passes too.
bool IsCountryCode(std::string_view code) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

std::string RequestUserCountry::country_code() {
  return host::Prefs::GetString("CC", NOT_SET);
}
void RequestUserCountry::set_country_code(const std::string& code) {
  host::Prefs::SetString("CC", code);
}

std::pair<bool, std::string> RequestUserCountry::GetCountryCode() {
  std::string code = country_code();
  return {code != NOT_SET, code};
}

// A stored code ends this at once without any request. Otherwise the services run one after
// another, so with the default time-out of 5 seconds four silent ones can hold the caller for
// about 20. If none answers, "NOT_SET" remains and a later call tries again.
host::Routine RequestUserCountry::RequestCountry() {
  if (country_code() != NOT_SET) co_return;
  co_await RequestFromApiCountryIs();
  if (country_code() != NOT_SET) co_return;
  co_await RequestFromFreeIPApi();
  if (country_code() != NOT_SET) co_return;
  co_await RequestFromIpWhoIs();
  if (country_code() != NOT_SET) co_return;
  co_await RequestFromIpApiCo();
}

host::Routine RequestUserCountry::RequestFromApiCountryIs() {
  return RequestFrom(At(ServiceSettings::Current().apiCountryIsUrl, "/"),
                     GeoLocationResponseApiCountryIs::member);
}
host::Routine RequestUserCountry::RequestFromFreeIPApi() {
  return RequestFrom(At(ServiceSettings::Current().freeIPApiUrl, "/api/json"),
                     GeoLocationResponseFreeIPApi::member);
}
host::Routine RequestUserCountry::RequestFromIpWhoIs() {
  return RequestFrom(At(ServiceSettings::Current().ipWhoIsUrl, "/"), GeoLocationResponseIpWhoIs::member);
}
host::Routine RequestUserCountry::RequestFromIpApiCo() {
  // This reply carries the code under the same member name, "country_code", so the IpWhoIs shape
  // serves here as well.
  return RequestFrom(At(ServiceSettings::Current().ipApiCoUrl, "/json"), GeoLocationResponseIpWhoIs::member);
}

// The address is taken by value and moved into the request. The member is a bare pointer that must
// stay valid across the wait, which the static constants passed here do.
host::Routine RequestUserCountry::RequestFrom(std::string address, const char* member) {
  RequestServerInfo fetch;
  co_await fetch.RequestInfoFromWeb(std::move(address), serviceTimeoutSeconds);
  if (!fetch.success) {
    host::Log::Info("Failed to get info");
    set_country_code(NOT_SET);
    co_return;
  }
  std::string code, error;
  if (!ParseGeoLocationReply(fetch.data, member, code, error)) {
    host::Log::Info("Failed to parse JSON response: " + error);
    set_country_code(NOT_SET);
    co_return;
  }
  // A reply without a usable code counts as a failed service, so the next one is asked; the code
  // would otherwise select no eCPM rows and stick for good.
  if (!IsCountryCode(code)) {
    host::Log::Info("Failed to parse JSON response: the country code is not two letters");
    set_country_code(NOT_SET);
    co_return;
  }
  set_country_code(code);
}
