#include "scene/build_online.h"

#include "ads/request_ad_info.h"
#include "online/check_version.h"
#include "online/news_check_new_ver.h"
#include "online/quenfar_analytics.h"
#include "online/request_codes.h"

namespace scene {

void BuildOnline(host::Scene& scene) {
  scene.CreateObject("RequestAdInfo")->AddComponent<RequestAdInfo>();
  scene.CreateObject("RequestCodes")->AddComponent<RequestCodes>();
  // Made now rather than on first use, so a new installation says "Welcome" at its first start.
  QuenfarAnalytics::Instance();
  scene.CreateObject("CheckVersion")->AddComponent<CheckVersion>();
  scene.CreateObject("NewsCheckNewVer")->AddComponent<NewsCheckNewVer>();
}

}  // namespace scene
