// The powers' buttons down the left edge (cookie, magnet, crate rain), and their two windows: the
// cookie shop and the crate rain's offer.
#include <string>

#include "economy/crate_rain_power.h"
#include "economy/magnet_handler.h"
#include "economy/nashe_cookie_holder_ui.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "scene/economy_content.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {

// A column on the left edge of the safe area at the heights of the shop, upgrade and achievement
// buttons on the right.
constexpr float kEdgeGap = 20.0f;
constexpr float kSize = 150.0f;
constexpr float kFirstY = 200.0f;                  // above the screen's middle
constexpr float kStep = 170.0f;                    // down to the next button
constexpr host::Vector2 kBadgeSize{86.0f, 60.0f};  // the cookie count, on the button's corner
constexpr float kBadgeInset = 12.0f;
constexpr int kBadgeTextSize = 40;
constexpr float kBarHeight = 26.0f;  // the fill bars along the bottom of the magnet and rain buttons
constexpr float kBarInset = 12.0f;
constexpr host::Color kBadgeColour{0.1f, 0.1f, 0.2f, 0.9f};
constexpr host::Color kBarBackColour{0.1f, 0.1f, 0.2f, 0.85f};

// The two windows: a panel of their own size in the middle that grows in, a red close button.
constexpr WindowLook PowerDialog(host::Vector2 size) {
  return {Centred({0, 0}, size),
          {0.16f, 0.2f, 0.35f, 0.97f},
          {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-160, 100}},
          {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {110, 110}},
          "sprites/button_red.png",
          true};
}

// The cookie shop: one row per offer, the cookies sold on the left, the diamond price on its button.
constexpr float kShopRowHeight = 130.0f;
constexpr float kShopChrome = 200.0f;  // the title above the rows and the margin below them
constexpr float kShopWidth = 900.0f;
constexpr float kShopIconSize = 110.0f;
constexpr float kShopIconInset = 16.0f;
constexpr host::Vector2 kShopBuyButton{380, 110};
constexpr int kQuantitySize = 52, kShopPriceSize = 40;

// The crate rain's offer: a crate, what it does, and the two ways to start it.
constexpr host::Vector2 kOfferSize{900, 720};
constexpr host::Vector2 kOfferPicture{170, 170};
constexpr host::Vector2 kOfferButton{360, 140};
constexpr float kOfferButtonsGap = 30.0f;
constexpr float kOfferButtonsY = 50.0f;
constexpr float kOfferIconSize = 100.0f;
constexpr int kOfferTextSize = 40, kOfferCaptionSize = 44;

Box SideSlot(int index) {
  return {{0, 0.5f},
          {0, 0.5f},
          {0, 0.5f},
          {kEdgeGap, kFirstY - kStep * static_cast<float>(index)},
          {kSize, kSize}};
}

// A bar along the bottom of a button that shows a fill amount from the left.
host::ui::Image* ButtonBar(host::Scene& scene, const std::string& name, host::GameObject* button) {
  host::GameObject* bar = Rect(scene, name + "Bar", button,
                               {{0, 0}, {1, 0}, {0.5f, 0}, {0, kBarInset}, {-2 * kBarInset, kBarHeight}});
  AddImage(bar, "sprites/progress_bar_bg.png", kBarBackColour);
  host::ui::Image* fill = AddImage(Stretch(scene, name, bar), "sprites/progress_bar_fill.png");
  fill->fillMethod = host::ui::FillMethod::Horizontal;
  fill->fillAmount = 1.0f;
  return fill;
}

// A button with an icon over it and the caption to the icon's right.
host::ui::Button* IconButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                             const Box& box, const char* picture, const char* icon,
                             const std::string& caption) {
  host::ui::Text* label = nullptr;
  host::ui::Button* b = AddButton(scene, name, parent, box, picture, caption, kOfferCaptionSize, &label);
  AddImage(
      Rect(scene, name + "Icon", b->gameObject(),
           {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kOfferIconSize * 0.2f, 0}, {kOfferIconSize, kOfferIconSize}}),
      icon);
  // The caption in the part of the button right of the icon (it shrinks to fit there).
  if (auto* r = label->gameObject()->GetComponent<host::ui::RectTransform>()) {
    const float clear = kOfferIconSize * 1.3f;
    r->anchoredPosition = {clear * 0.5f, 0.0f};
    r->sizeDelta = {-clear - 10.0f, 0.0f};
  }
  return b;
}

}  // namespace

host::GameObject* BuildCookieStore(host::Scene& scene, const PowersContent& p, host::GameObject* canvas) {
  const float height = kShopChrome + kShopRowHeight * static_cast<float>(p.cookieShop.size());
  Window w =
      AddWindow(scene, kCookieStoreWindow, kCookieStoreWindow, canvas, PowerDialog({kShopWidth, height}),
                "GALLETAS", std::string(kCookieStoreWindow) + "Close");
  host::GameObject* list = RowList(scene, "CookieList", w.panel);
  for (size_t i = 0; i < p.cookieShop.size(); ++i) {
    const std::string n = std::to_string(i);
    host::GameObject* row = AddRow(scene, "CookieRow" + n, list, kShopRowHeight - kRowGap);
    AddImage(Rect(scene, "CookieRowIcon" + n, row,
                  {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kShopIconInset, 0}, {kShopIconSize, kShopIconSize}}),
             "sprites/icon_cookie.png");
    const float nameLeft = kShopIconSize + 2 * kShopIconInset;
    host::ui::Text* quantity = InkLabel(scene, "CookieQuantity" + n, row,
                                        {{0, 0}, {0.45f, 1}, {0, 0.5f}, {nameLeft, 0}, {-nameLeft, 0}},
                                        p.cookieShop[i].quantity, kQuantitySize);
    // The row reads its price back from this text when it sells.
    PriceButton buy = AddPriceButton(
        scene, "CookieBuy" + n, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kShopIconInset, 0}, kShopBuyButton},
        "sprites/button_blue.png", kDiamondIcon, "CookiePrice" + n, p.cookieShop[i].price, kShopPriceSize);
    BuyCookie* seller = row->AddComponentWith<BuyCookie>([&](BuyCookie& b) {
      b.quantityText = quantity;
      b.priceText = buy.price;
    });
    buy.button->onClick.Add([seller] { seller->Buy(); });
  }
  return w.root;
}

host::GameObject* BuildCrateRainOffer(host::Scene& scene, CrateRainPower* power, host::GameObject* canvas) {
  Window w = AddWindow(scene, kCrateRainOffer, kCrateRainOffer, canvas, PowerDialog(kOfferSize),
                       "LLUVIA DE CAJAS", std::string(kCrateRainOffer) + "Close");
  AddImage(
      Rect(scene, "CrateRainPicture", w.panel, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, kOfferPicture}),
      "sprites/crate_wood.png");
  host::ui::Text* text =
      Label(scene, "CrateRainText", w.panel, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -20}, {-120, 130}},
            "¡Las cajas caen cuatro veces más rápido durante 60 segundos!", kOfferTextSize,
            host::ui::TextAnchor::MiddleCenter);
  text->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  host::ui::Button* video =
      IconButton(scene, kCrateRainVideoButton, w.panel,
                 {{0.5f, 0}, {0.5f, 0}, {1, 0}, {-kOfferButtonsGap / 2, kOfferButtonsY}, kOfferButton},
                 "sprites/button_orange.png", "sprites/icon_video_ad.png", "     VIDEO");
  host::ui::Button* diamonds =
      IconButton(scene, kCrateRainDiamondsButton, w.panel,
                 {{0.5f, 0}, {0.5f, 0}, {0, 0}, {kOfferButtonsGap / 2, kOfferButtonsY}, kOfferButton},
                 "sprites/button_blue.png", "sprites/icon_diamond.png",
                 std::string("   ") + CrateRainPower::kDiamondPrice);
  video->onClick.Add([power] { power->WatchAdToActivatePower(); });
  diamonds->onClick.Add([power] { power->SpendDiamondsToActivatePower(); });
  return w.root;
}

PowerButtons BuildPowerButtons(host::Scene& scene, host::GameObject* gameplayCanvas) {
  PowerButtons b;
  // Clear of notches and rounded corners.
  host::GameObject* side = SafeArea(scene, gameplayCanvas);

  b.cookie = AddButton(scene, kCookieButton, side, SideSlot(0), "sprites/button_orange.png");
  AddImage(Stretch(scene, std::string(kCookieButton) + "Icon", b.cookie->gameObject()),
           "sprites/icon_cookie.png");
  host::GameObject* badge = Rect(scene, "CookieBadge", b.cookie->gameObject(),
                                 {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-kBadgeInset, kBadgeInset}, kBadgeSize});
  AddImage(badge, "sprites/progress_bar_bg.png", kBadgeColour);
  b.cookieCount = AddText(Stretch(scene, kCookieCountText, badge), "0", kBadgeTextSize);

  b.magnet = AddButton(scene, kMagnetButton, side, SideSlot(1), "sprites/button_blue.png");
  AddImage(Stretch(scene, std::string(kMagnetButton) + "Icon", b.magnet->gameObject()), "sprites/magnet.png");
  b.magnetFill = ButtonBar(scene, "MagnetFill", b.magnet->gameObject());

  b.crateRain = AddButton(scene, kCrateRainButton, side, SideSlot(2), "sprites/button_green.png");
  AddImage(Stretch(scene, std::string(kCrateRainButton) + "Icon", b.crateRain->gameObject()),
           "sprites/crate_wood.png");
  Label(scene, "CrateRainLabel", b.crateRain->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {-6, -4}, {90, 56}},
        "x4", 44, host::ui::TextAnchor::MiddleCenter);
  b.crateRainFill = ButtonBar(scene, "CrateRainFill", b.crateRain->gameObject());
  return b;
}

}  // namespace scene
