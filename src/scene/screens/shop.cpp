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

PuxBuyPrices* BuildShop(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel =
      AddWindow(scene, "ShopWindow", "ShopWindow", canvas, kListWindow, "TIENDA", "ShopWindowClose").panel;
  host::GameObject* list = RowList(scene, "ShopList", panel, 10.0f);
  OfferedStages* offered = panel->AddComponent<OfferedStages>();
  PuxBuyPrices* prices = nullptr;
  std::vector<BuyPux_Slot*> slots;
  for (const ShopRowContent& r : e.shop) {
    const std::string n = std::to_string(r.stage);
    host::GameObject* row = RowRect(scene, "Row" + n, list, 120.0f);
    AddImage(row, "sprites/panel_inner.png", {1, 1, 1, 0.9f});
    AddImage(Rect(scene, "ShopPicture" + n, row, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {110, 110}}),
             content.stages[static_cast<size_t>(r.stage)].sprite.c_str());
    host::ui::Text* name =
        Label(scene, "ShopName" + n, row, {{0, 0}, {0.45f, 1}, {0, 0.5f}, {130, 0}, {-130, 0}}, "", 36);
    name->color = kInk;
    host::ui::Button* coin =
        AddButton(scene, "ShopBuyCoin" + n, row, {{0.47f, 0.5f}, {0.47f, 0.5f}, {0, 0.5f}, {0, 0}, {260, 96}}, "sprites/button_green.png");
    host::ui::Text* coinPrice =
        Label(scene, "ShopCoinPrice" + n, coin->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
              r.coinPrice, 40, host::ui::TextAnchor::MiddleCenter);
    host::ui::Button* gem = AddButton(scene, "ShopBuyDiamond" + n, row,
                                      {{0.76f, 0.5f}, {0.76f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 96}}, "sprites/button_blue.png");
    host::ui::Text* gemPrice = Label(scene, "ShopDiamondPrice" + n, gem->gameObject(),
                                     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, r.diamondPrice, 40,
                                     host::ui::TextAnchor::MiddleCenter);
    slots.push_back(row->AddComponentWith<BuyPux_Slot>([&](BuyPux_Slot& s) {
      s.puxPrefName = content.stages[static_cast<size_t>(r.stage)].name;
      s.puxToSpawn = r.stage;
      s.puxArea = content.stages[static_cast<size_t>(r.stage)].area;
      s.puxName = name;
      s.priceInCoin = coinPrice;
      s.priceInDiamonds = gemPrice;
      s.coinButton = coin;
      s.gemButton = gem;
    }));
    offered->rows.push_back(row);
  }
  prices = panel->AddComponentWith<PuxBuyPrices>([&](PuxBuyPrices& p) { p.slot = slots; });
  return prices;
}

}  // namespace scene
