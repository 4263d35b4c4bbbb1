#pragma once
// The advertising screens: the ad-wait overlay, the house-ad panel, the start-up loading screen, the
// ad network's own placeholder and consent form, the ad-permission window and the shop's rewarded
// currency controls; and the wiring of AdsManagement to them.
#include "host/scene.h"

namespace scene {

struct GameScene;

struct AdsScreens {
  host::GameObject* adWaitOverlay = nullptr;
  host::GameObject* houseAdPanel = nullptr;
  host::GameObject* loadingScreen = nullptr;
  host::GameObject* adPermissionWindow = nullptr;
};

// Before the game manager: its start waits on the loading screen made here.
void BuildLoadingScreen(host::Scene& scene, AdsScreens& out);
// After the economy windows (the shop gets its rewarded controls) and AdsManagement.
void BuildAds(host::Scene& scene, AdsScreens& out);

}  // namespace scene
