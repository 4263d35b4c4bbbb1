#pragma once
// The player's country, once per installation, from the public address of the device: four
// geolocation services asked in order until one names a two-letter code, kept under "CC".
//
//   co_await RequestUserCountry::RequestCountry();
//   auto [known, code] = RequestUserCountry::GetCountryCode();
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "host/routine.h"

// The member each reply shape carries the code in.
struct GeoLocationResponseApiCountryIs {
  static constexpr const char* member = "country";
};
struct GeoLocationResponseFreeIPApi {
  static constexpr const char* member = "countryCode";
};
struct GeoLocationResponseIpWhoIs {
  static constexpr const char* member = "country_code";
};

// Reads `member` of a JSON reply. False with a message when the body is not a JSON object or the
// member is absent or not a string. Never throws, whatever the bytes.
bool ParseGeoLocationReply(std::string_view body, std::string_view member, std::string& value,
                           std::string& error);
// Two ASCII letters (a code from the service is kept as it comes, but only a code counts).
bool IsCountryCode(std::string_view code);

class RequestUserCountry {
 public:
  static constexpr const char* NOT_SET = "NOT_SET";
  // Each service's time-out; tests shorten it.
  static inline int32_t serviceTimeoutSeconds = 5;

  static std::string country_code();  // "CC", default "NOT_SET"
  static void set_country_code(const std::string& code);

  static host::Routine RequestCountry();
  static host::Routine RequestFromApiCountryIs();
  static host::Routine RequestFromFreeIPApi();
  static host::Routine RequestFromIpWhoIs();
  static host::Routine RequestFromIpApiCo();

  // (known, code): known exactly when the code is not "NOT_SET".
  static std::pair<bool, std::string> GetCountryCode();

 private:
  static host::Routine RequestFrom(std::string address, const char* member);
};
