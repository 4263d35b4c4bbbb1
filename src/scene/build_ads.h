#pragma once
// The advertising part of the scene: its screens (screens/ad_wait.cpp, house_ad.cpp, ad_network.cpp)
// and AdsManagement wired to them with the ad network's keys from the service settings.
#include "host/scene.h"

namespace scene {

// After BuildMerging, which makes AdsManagement with the remote-value table.
void BuildAds(host::Scene& scene);

}  // namespace scene
