#include "scene/build_online.h"

#include "ads/request_ad_info.h"
#include "online/check_version.h"
#include "online/quenfar_analytics.h"
#include "online/request_codes.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {

void BuildOnline(host::Scene& scene, GameScene& game) {
  scene.CreateObject("RequestAdInfo")->AddComponent<RequestAdInfo>();
  scene.CreateObject("RequestCodes")->AddComponent<RequestCodes>();
  // Made now rather than on first use, so a new installation says "Welcome" at its first start.
  QuenfarAnalytics::Instance();
  scene.CreateObject("CheckVersion")->AddComponent<CheckVersion>();
  host::GameObject* canvas = Canvas(scene, "OnlineCanvas", nullptr, CanvasLayer::online);
  game.codeAsk = BuildCodes(scene, canvas);
  BuildNews(scene, canvas, game.gameplayCanvas);
  BuildDebugConsole(scene);
}

}  // namespace scene
