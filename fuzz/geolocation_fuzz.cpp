// Geolocation replies from any bytes: the reader never throws, and a member it reads is exactly the
// string a JSON parser finds there; only two ASCII letters count as a country code.
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "online/request_user_country.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view body = fuzz::Text(data, size);
  for (const char* member : {GeoLocationResponseApiCountryIs::member, GeoLocationResponseFreeIPApi::member,
                             GeoLocationResponseIpWhoIs::member}) {
    std::string value, error;
    bool ok = ParseGeoLocationReply(body, member, value, error);
    fuzz::Check(ok == error.empty(), "a failed reading says why, a good one does not");
    if (!ok) continue;
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    fuzz::Check(j.is_object() && j[member].is_string() && j[member].get<std::string>() == value,
                "the member read is the reply's string", value);
    bool letters = value.size() == 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
                   std::isalpha(static_cast<unsigned char>(value[1]));
    fuzz::Check(IsCountryCode(value) == letters, "a country code is two ASCII letters", value);
  }
  return 0;
}
