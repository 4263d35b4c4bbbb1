// Las mejoras: one row per upgrade with its level bar and its two prices.
#include <string>

#include "economy/price_tag.h"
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
namespace {

// A row: name, description and what the next level gives along the top; the level bar, the level
// and the two prices along the bottom.
constexpr float kRowHeight = 220.0f;
// Boxes read as anchors, pivot, offset and size. The name starts kInset in and has -kInset as its
// width, so the inset comes back off the width and the text ends exactly at its share of the row.
constexpr float kInset = 20.0f;           // from the row's left and right ends
constexpr float kTextEnd = 0.6f;          // share of the row the name uses
constexpr float kDescriptionEnd = 0.54f;  // the description's, left of the prices under it
// The bar is 40 high, so it spans 30 to 70 from the row's bottom; the description above it ends at
// 80 (220 - 70 - 70), which leaves a gap of 10.
constexpr float kBottom = 30.0f;          // of the level bar and level, from the row's bottom
constexpr float kBarEnd = 0.45f;          // the level bar's share of the row; the level follows it
constexpr float kLevelEnd = 0.55f;
constexpr float kButtonBottom = 15.0f;
// Left edges as shares of the row. The coin button has 0.24 of the row before the diamond one
// starts, so its 200 units need a row at least 834 wide or the two overlap.
constexpr float kCoinAt = 0.55f, kDiamondAt = 0.79f;
constexpr host::Vector2 kCoinButton{200, 90}, kDiamondButton{170, 90};
// The coin button's top is at 15 + 90 = 105, so the wait text starts 3 above it and ends at 142.
// The description reaches down to 80, so only its narrower share keeps the two texts apart.
constexpr float kWaitBottom = 108.0f, kWaitHeight = 34.0f;  // over the coin button
constexpr int kWaitSize = 26;
constexpr int kNameSize = 44, kDescriptionSize = 28, kIndicatorSize = 40, kLevelSize = 36, kPriceSize = 38;

// Both anchors are the same point, so the button keeps its fixed size however wide the row is,
// growing right and up from its bottom left corner.
Box PriceBox(float at, host::Vector2 size) {
  return {{at, 0}, {at, 0}, {0, 0}, {0, kButtonBottom}, size};
}

}  // namespace

// Builds the window, then one row per upgrade, and hands each row's widgets to a BuyUpgrade_Slot
// and two PriceTags. Only the name and description get their text here; indicator, level, prices
// and wait text start empty.
void BuildUpgrades(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel = AddWindow(scene, "UpgradesWindow", "UpgradesWindow", canvas, kListWindow,
                                      "MEJORAS", "UpgradesWindowClose")
                                .panel;
  host::GameObject* list = RowList(scene, "UpgradesList", panel);
  FitToRows(panel, list);
  // Value 0 gets no row. The enum value is also the index into e.upgrades, so the content must be
  // in enum order and hold kUpgradeCount entries.
  for (int u = 1; u < kUpgradeCount; ++u) {
    const UpgradeContent& up = e.upgrades[static_cast<size_t>(u)];
    // Suffix of the object names in this row, which tells them apart from the same objects in
    // other rows.
    const std::string n = UpgradeName(static_cast<Upgrade>(u));
    host::GameObject* row = AddRow(scene, "Row" + n, list, kRowHeight);
    host::ui::Text* name =
        InkLabel(scene, "UpgradeName" + n, row, {{0, 1}, {kTextEnd, 1}, {0, 1}, {kInset, -10}, {-kInset, 60}},
                 up.name, kNameSize);
    host::ui::Text* desc = InkLabel(scene, "UpgradeDescription" + n, row,
                                    {{0, 1}, {kDescriptionEnd, 1}, {0, 1}, {kInset, -70}, {-kInset, 70}},
                                    up.description, kDescriptionSize);
    // The description may need more than one line; its box is 70 high for a text size of 28.
    desc->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
    host::ui::Text* indicator =
        InkLabel(scene, "UpgradeIndicator" + n, row, {{kTextEnd, 1}, {1, 1}, {0, 1}, {0, -10}, {-kInset, 60}},
                 "", kIndicatorSize);
    host::GameObject* sliderObject = Rect(scene, "UpgradeSlider" + n, row,
                                          {{0, 0}, {kBarEnd, 0}, {0, 0}, {kInset, kBottom}, {-kInset, 40}});
    AddImage(sliderObject, "sprites/progress_bar_bg.png");
    host::GameObject* fill =
        Rect(scene, "UpgradeSliderFill" + n, sliderObject, {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    AddImage(fill, "sprites/progress_bar_fill.png");
    // The callbacks here take this iteration's locals by reference, so they must run before the
    // iteration ends. The bar only displays the level: it takes no input and moves in whole steps.
    host::ui::Slider* slider = sliderObject->AddComponentWith<host::ui::Slider>([&](host::ui::Slider& s) {
      s.fillRect = fill->GetComponent<host::ui::RectTransform>();
      s.interactable = false;
      s.wholeNumbers = true;
    });
    host::ui::Text* level =
        InkLabel(scene, "UpgradeLevel" + n, row,
                 {{kBarEnd, 0}, {kLevelEnd, 0}, {0, 0}, {10, kBottom}, {0, 40}}, "", kLevelSize);
    PriceButton coin =
        AddPriceButton(scene, "UpgradeBuyCoin" + n, row, PriceBox(kCoinAt, kCoinButton),
                       "sprites/button_green.png", kCoinIcon, "UpgradeCoinPrice" + n, "", kPriceSize);
    PriceButton gem =
        AddPriceButton(scene, "UpgradeBuyDiamond" + n, row, PriceBox(kDiamondAt, kDiamondButton),
                       "sprites/button_blue.png", kDiamondIcon, "UpgradeDiamondPrice" + n, "", kPriceSize);
    // As wide as the coin button and starting at the same left edge, so the centred text sits over
    // the button's middle.
    host::ui::Text* wait = InkLabel(
        scene, "UpgradeCoinWait" + n, row,
        {{kCoinAt, 0}, {kCoinAt, 0}, {0, 0}, {0, kWaitBottom}, {kCoinButton.x, kWaitHeight}}, "", kWaitSize);
    wait->alignment = host::ui::TextAnchor::MiddleCenter;
    // Must be added before the price tags, which take the addresses of its price fields.
    BuyUpgrade_Slot* slot = row->AddComponentWith<BuyUpgrade_Slot>([&](BuyUpgrade_Slot& s) {
      s.upgradeType = static_cast<Upgrade>(u);
      s.upgradeName = name;
      s.upgradeDescription = desc;
      s.upgradeIndicator = indicator;
      s.priceInCoin = coin.price;
      s.priceInDiamond = gem.price;
      // Despite its name this is the level's text; the bar itself goes into upgradeSlider.
      s.sliderValue = level;
      s.upgradeSlider = slider;
      s.buyButtonCoin = coin.button;
      s.buyButtonDiamond = gem.button;
    });
    row->AddComponentWith<PriceTag>([&](PriceTag& t) {
      t.currency = coinType::Coin;
      // A pointer, not a copy: the tag can follow the slot's price as it changes, and the slot has
      // to stay alive as long as the tag does.
      t.price = &slot->actualPriceInCoin;
      t.button = coin.button;
      t.dimmed = {coin.image, coin.icon, coin.price};
      t.waitText = wait;
    });
    // Same wiring for the diamond price, but without a waitText: only the coin button has a wait
    // line above it.
    row->AddComponentWith<PriceTag>([&](PriceTag& t) {
      t.currency = coinType::Diamond;
      t.price = &slot->actualPriceInDiamond;
      t.button = gem.button;
      t.dimmed = {gem.image, gem.icon, gem.price};
    });
  }
}

}  // namespace scene
