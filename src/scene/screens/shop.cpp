// La tienda: one row per stage with its coin and diamond prices; a row shows once its stage is below
// the highest one discovered.
#include <cmath>
#include <string>
#include <vector>

#include "economy/offered_stages.h"
#include "economy/price_tag.h"
#include "economy/pux_buy_prices.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "scene/content.h"
#include "scene/economy_content.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {

// A row: the stage's picture, its name and what it earns on the left; its coin and diamond prices
// on the right, and under the coin price how long until the present income pays it.
constexpr float kRowHeight = 150.0f;
constexpr float kPictureSize = 120.0f;
constexpr float kInset = 10.0f;                         // of the picture, from the row's left end
constexpr float kNameLeft = kPictureSize + 2 * kInset;  // the name starts right of the picture
constexpr float kNameEnd = 0.46f;                       // share of the row the name may use
constexpr float kCoinAt = 0.47f, kDiamondAt = 0.76f;    // where the price buttons start
constexpr float kButtonRise = 14.0f;                    // above the row's middle, for the wait
constexpr host::Vector2 kCoinButton{270, 96}, kDiamondButton{200, 96};
constexpr float kWaitHeight = 34.0f;
constexpr int kNameSize = 36, kEarnsSize = 28, kPriceSize = 40, kWaitSize = 26;

Box PriceBox(float at, host::Vector2 size) {
  return {{at, 0.5f}, {at, 0.5f}, {0, 0.5f}, {0, kButtonRise}, size};
}

// "Gana 12 cada 5 s": the mean of its rewards, every drop.
std::string EarnsText(const StageEconomyContent& stage) {
  if (stage.rewards.empty()) return "";
  double sum = 0;
  for (int r : stage.rewards) sum += r;
  const long mean = std::lround(sum / static_cast<double>(stage.rewards.size()));
  const long seconds = std::lround(stage.secondsBetweenDrops);
  return "Gana " + std::to_string(mean) + " cada " + std::to_string(seconds) + " s";
}

}  // namespace

PuxBuyPrices* BuildShop(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel =
      AddWindow(scene, "ShopWindow", "ShopWindow", canvas, kListWindow, "TIENDA", "ShopWindowClose").panel;
  host::GameObject* list = RowList(scene, "ShopList", panel);
  FitToRows(panel, list);
  BuildShopRewardedRow(scene, list);
  OfferedStages* offered = panel->AddComponent<OfferedStages>();
  std::vector<BuyPux_Slot*> slots;
  for (const ShopRowContent& r : e.shop) {
    const StageContent& stage = content.stages[static_cast<size_t>(r.stage)];
    const std::string n = std::to_string(r.stage);
    host::GameObject* row = AddRow(scene, "Row" + n, list, kRowHeight);
    AddImage(Rect(scene, "ShopPicture" + n, row,
                  {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kInset, 0}, {kPictureSize, kPictureSize}}),
             stage.sprite.c_str());
    host::ui::Text* name =
        InkLabel(scene, "ShopName" + n, row,
                 {{0, 0.5f}, {kNameEnd, 1}, {0, 0.5f}, {kNameLeft, 0}, {-kNameLeft, -8}}, "", kNameSize);
    const std::string earns = static_cast<size_t>(r.stage) < e.stages.size()
                                  ? EarnsText(e.stages[static_cast<size_t>(r.stage)])
                                  : std::string();
    host::ui::Text* earned =
        InkLabel(scene, "ShopEarns" + n, row,
                 {{0, 0}, {kNameEnd, 0.5f}, {0, 0.5f}, {kNameLeft, 0}, {-kNameLeft, -8}}, earns, kEarnsSize);
    PriceButton coin =
        AddPriceButton(scene, "ShopBuyCoin" + n, row, PriceBox(kCoinAt, kCoinButton),
                       "sprites/button_green.png", kCoinIcon, "ShopCoinPrice" + n, r.coinPrice, kPriceSize);
    PriceButton gem = AddPriceButton(scene, "ShopBuyDiamond" + n, row, PriceBox(kDiamondAt, kDiamondButton),
                                     "sprites/button_blue.png", kDiamondIcon, "ShopDiamondPrice" + n,
                                     r.diamondPrice, kPriceSize);
    host::ui::Text* wait =
        InkLabel(scene, "ShopCoinWait" + n, row,
                 {{kCoinAt, 0}, {kCoinAt, 0}, {0, 0}, {0, 4}, {kCoinButton.x, kWaitHeight}}, "", kWaitSize);
    wait->alignment = host::ui::TextAnchor::MiddleCenter;
    slots.push_back(row->AddComponentWith<BuyPux_Slot>([&](BuyPux_Slot& s) {
      s.puxPrefName = stage.name;
      s.puxToSpawn = r.stage;
      s.puxArea = stage.area;
      s.puxName = name;
      s.puxCoinsGenerated = earned;
      s.priceInCoin = coin.price;
      s.priceInDiamonds = gem.price;
      s.coinButton = coin.button;
      s.gemButton = gem.button;
    }));
    BuyPux_Slot* slot = slots.back();
    row->AddComponentWith<PriceTag>([&](PriceTag& t) {
      t.currency = coinType::Coin;
      t.price = &slot->currentPrice;
      t.button = coin.button;
      t.dimmed = {coin.image, coin.icon, coin.price};
      t.waitText = wait;
    });
    row->AddComponentWith<PriceTag>([&](PriceTag& t) {
      t.currency = coinType::Diamond;
      t.price = &gem.price->text();
      t.button = gem.button;
      t.dimmed = {gem.image, gem.icon, gem.price};
    });
    offered->rows.push_back(row);
  }
  return panel->AddComponentWith<PuxBuyPrices>([&](PuxBuyPrices& p) { p.slot = slots; });
}

}  // namespace scene
