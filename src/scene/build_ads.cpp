/*
 * Builds the ad screens first, then gives the wait overlay, the house ad panel and the network ids
 * to AdsManagement; without its instance the screens are built but stay unconnected.
 */
#include "scene/build_ads.h"

#include "ads/ads_management.h"
#include "online/service_settings.h"
#include "scene/screens.h"

namespace scene {

void BuildAds(host::Scene& scene) {
  host::GameObject* overlay = BuildAdWaitOverlay(scene);
  FakeAdsManager* house = BuildHouseAdPanel(scene);
  BuildAdNetworkScreens(scene);
  AdsManagement* ads = AdsManagement::instance;
  if (!ads) return;
  const ServiceSettings& s = ServiceSettings::Current();
  ads->loadingCanvas = overlay;
  ads->fakeAdsManager = house;
  ads->wAppId = s.adAppKey;
  ads->wInterstitialId = s.adInterstitialId;
  ads->wRewardedId = s.adRewardedId;
}

}  // namespace scene
