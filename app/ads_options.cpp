/*
 * Turns the comma-separated text of --ads into an AdsOptions and, in a separate step, copies such
 * a struct into static settings. The parser takes the house and interstitial items itself and
 * gathers the other items into one string for the simulated network's own parser.
 */
#include "ads_options.h"

#include <charconv>

#include "ads/ads_management.h"

namespace app {

bool ParseAdsOption(std::string_view text, AdsOptions& out, std::string& error) {
  // Edits go to a copy, so refused text leaves out as it was.
  AdsOptions o = out;
  std::string rest;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (item.rfind("house=", 0) == 0) {
      std::string_view v = item.substr(6);
      int percent = -1;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), percent);
      // "50%" stops at the percent sign, short of the end, and is refused; "25" passes and is
      // stored as 0.25.
      if (ec != std::errc() || end != v.data() + v.size() || percent < 0 || percent > 100) {
        error = "--ads house wants a whole percent from 0 to 100, not '" + std::string(v.substr(0, 20)) + "'";
        return false;
      }
      o.houseShare = static_cast<float>(percent) / 100.0f;
    } else if (item == "interstitial=yes" || item == "interstitial=no") {
      o.interstitial = item == "interstitial=yes";
    } else {
      if (!rest.empty()) rest += ',';
      rest += item;
    }
  }
  if (!host::SimulatedAdSettings::Parse(rest, o.network, error)) {
    error = "--ads: " + error + "; also house=0..100, interstitial=yes|no";
    return false;
  }
  out = o;
  return true;
}

void ApplyAdsOptions(const AdsOptions& options) {
  host::SimulatedAdNetwork::SetDefaults(options.network);
  AdsManagement::houseShareOverride = options.houseShare;
  AdsManagement::interstitialOverride = options.interstitial;
}

}  // namespace app
