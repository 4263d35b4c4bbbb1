#pragma once
// --ads: how the simulated ad network behaves (fill, latency, failures, consent) and the two things
// the remote tables would otherwise decide (house-ad share, interstitial instead of rewarded), so a
// run can force every ad path.
#include <optional>
#include <string>
#include <string_view>

#include "host/simulated_ad_network.h"

namespace app {

struct AdsOptions {
  host::SimulatedAdSettings network;
  std::optional<float> houseShare;   // house=0..100 (percent of requests)
  std::optional<bool> interstitial;  // interstitial=yes|no
};

// "fill=0,house=100,interstitial=no,latency=2,ad-seconds=5,show-fail,consent=required"; false with
// the reason.
bool ParseAdsOption(std::string_view text, AdsOptions& out, std::string& error);
// Makes them the settings of this run.
void ApplyAdsOptions(const AdsOptions& options);

}  // namespace app
