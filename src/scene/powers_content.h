#pragma once
// The data of the three timed powers, read from content/powers.json and checked at start: the cookie's
// feeding radius and drag look by area and its shop rows, and the magnet's radius and times. (The
// cookie's effect on a Pux and the magnet's active time by level live in economy.json with the coin
// production and the upgrades.)
#include <string>
#include <vector>

#include "economy/upgrade_value_holder.h"

namespace scene {

struct CookieShopRowContent {
  std::string quantity;  // a whole number, as the row shows it
  std::string price;     // diamonds, as the row shows it: "15" or "15 diamantes"
};

struct PowersContent {
  float cookieFeedRadius = 1.0f;
  FloatUpgradeValueHolder cookieRadiusByArea;
  FloatUpgradeValueHolder cookieScaleByArea;
  FloatUpgradeValueHolder cookieHeightByArea;
  std::vector<CookieShopRowContent> cookieShop;
  float magnetRadius = 2.0f;
  float magnetRefreshSeconds = 2.0f;
  float magnetCoolDownSeconds = 2.0f;
};

// On failure error names the file and the field, e.g. "content/powers.json: cookie.shop[1].price: ...".
bool ParsePowersContent(const std::string& powersJson, PowersContent& out, std::string& error);

}  // namespace scene
