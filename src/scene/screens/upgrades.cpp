// Las mejoras: one row per upgrade with its level bar and its two prices.
#include <string>

#include "economy/upgrade_manager.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "scene/content.h"
#include "scene/economy_content.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {

void BuildUpgrades(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel =
      AddWindow(scene, "UpgradesWindow", "UpgradesWindow", canvas, kListWindow, "MEJORAS", "UpgradesWindowClose").panel;
  host::GameObject* list = RowList(scene, "UpgradesList", panel, 10.0f);
  for (int u = 1; u < kUpgradeCount; ++u) {
    const UpgradeContent& up = e.upgrades[static_cast<size_t>(u)];
    const std::string n = UpgradeName(static_cast<Upgrade>(u));
    host::GameObject* row = RowRect(scene, "Row" + n, list, 220.0f);
    AddImage(row, "sprites/panel_inner.png", {1, 1, 1, 0.9f});
    host::ui::Text* name =
        Label(scene, "UpgradeName" + n, row, {{0, 1}, {0.6f, 1}, {0, 1}, {20, -10}, {-20, 60}}, up.name, 44);
    name->color = kInk;
    host::ui::Text* desc = Label(scene, "UpgradeDescription" + n, row,
                                 {{0, 1}, {0.6f, 1}, {0, 1}, {20, -70}, {-20, 50}}, up.description, 28);
    desc->color = kInk;
    host::ui::Text* indicator =
        Label(scene, "UpgradeIndicator" + n, row, {{0.6f, 1}, {1, 1}, {0, 1}, {0, -10}, {-20, 60}}, "", 40);
    indicator->color = kInk;
    host::GameObject* sliderObject =
        Rect(scene, "UpgradeSlider" + n, row, {{0, 0}, {0.45f, 0}, {0, 0}, {20, 30}, {-20, 40}});
    AddImage(sliderObject, "sprites/progress_bar_bg.png");
    host::GameObject* fill =
        Rect(scene, "UpgradeSliderFill" + n, sliderObject, {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    AddImage(fill, "sprites/progress_bar_fill.png");
    host::ui::Slider* slider = sliderObject->AddComponentWith<host::ui::Slider>([&](host::ui::Slider& s) {
      s.fillRect = fill->GetComponent<host::ui::RectTransform>();
      s.interactable = false;
      s.wholeNumbers = true;
    });
    host::ui::Text* level =
        Label(scene, "UpgradeLevel" + n, row, {{0.45f, 0}, {0.55f, 0}, {0, 0}, {10, 30}, {0, 40}}, "", 36);
    level->color = kInk;
    host::ui::Button* coin =
        AddButton(scene, "UpgradeBuyCoin" + n, row, {{0.56f, 0}, {0.56f, 0}, {0, 0}, {0, 15}, {230, 90}}, "sprites/button_green.png");
    host::ui::Text* coinPrice =
        Label(scene, "UpgradeCoinPrice" + n, coin->gameObject(),
              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "", 38, host::ui::TextAnchor::MiddleCenter);
    host::ui::Button* gem =
        AddButton(scene, "UpgradeBuyDiamond" + n, row, {{0.79f, 0}, {0.79f, 0}, {0, 0}, {0, 15}, {190, 90}}, "sprites/button_blue.png");
    host::ui::Text* gemPrice =
        Label(scene, "UpgradeDiamondPrice" + n, gem->gameObject(),
              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "", 38, host::ui::TextAnchor::MiddleCenter);
    row->AddComponentWith<BuyUpgrade_Slot>([&](BuyUpgrade_Slot& s) {
      s.upgradeType = static_cast<Upgrade>(u);
      s.upgradeName = name;
      s.upgradeDescription = desc;
      s.upgradeIndicator = indicator;
      s.priceInCoin = coinPrice;
      s.priceInDiamond = gemPrice;
      s.sliderValue = level;
      s.upgradeSlider = slider;
      s.buyButtonCoin = coin;
      s.buyButtonDiamond = gem;
    });
  }
}

}  // namespace scene
