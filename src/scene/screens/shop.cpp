// La tienda: one row per stage with its coin and diamond prices; a row shows once its stage is below
// the highest one discovered.
#include <string>
#include <vector>

#include "economy/offered_stages.h"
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

// A row: the stage's picture and name on the left, its coin and diamond prices on the right.
constexpr float kRowHeight = 120.0f;
constexpr float kPictureSize = 110.0f;
constexpr float kInset = 10.0f;                         // of the picture, from the row's left end
constexpr float kNameLeft = kPictureSize + 2 * kInset;  // the name starts right of the picture
constexpr float kNameEnd = 0.45f;                       // share of the row the name may use
constexpr float kCoinAt = 0.47f, kDiamondAt = 0.76f;    // where the price buttons start
constexpr host::Vector2 kCoinButton{260, 96}, kDiamondButton{200, 96};
constexpr int kNameSize = 36, kPriceSize = 40;

Box PriceBox(float at, host::Vector2 size) {
  return {{at, 0.5f}, {at, 0.5f}, {0, 0.5f}, {0, 0}, size};
}

}  // namespace

PuxBuyPrices* BuildShop(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel =
      AddWindow(scene, "ShopWindow", "ShopWindow", canvas, kListWindow, "TIENDA", "ShopWindowClose").panel;
  host::GameObject* list = RowList(scene, "ShopList", panel);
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
                 {{0, 0}, {kNameEnd, 1}, {0, 0.5f}, {kNameLeft, 0}, {-kNameLeft, 0}}, "", kNameSize);
    PriceButton coin =
        AddPriceButton(scene, "ShopBuyCoin" + n, row, PriceBox(kCoinAt, kCoinButton),
                       "sprites/button_green.png", "ShopCoinPrice" + n, r.coinPrice, kPriceSize);
    PriceButton gem =
        AddPriceButton(scene, "ShopBuyDiamond" + n, row, PriceBox(kDiamondAt, kDiamondButton),
                       "sprites/button_blue.png", "ShopDiamondPrice" + n, r.diamondPrice, kPriceSize);
    slots.push_back(row->AddComponentWith<BuyPux_Slot>([&](BuyPux_Slot& s) {
      s.puxPrefName = stage.name;
      s.puxToSpawn = r.stage;
      s.puxArea = stage.area;
      s.puxName = name;
      s.priceInCoin = coin.price;
      s.priceInDiamonds = gem.price;
      s.coinButton = coin.button;
      s.gemButton = gem.button;
    }));
    offered->rows.push_back(row);
  }
  return panel->AddComponentWith<PuxBuyPrices>([&](PuxBuyPrices& p) { p.slot = slots; });
}

}  // namespace scene
