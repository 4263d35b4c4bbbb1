#include "scene/build_powers.h"

#include <string>

#include "economy/coins_generator.h"
#include "economy/crate_rain_power.h"
#include "economy/magnet_handler.h"
#include "economy/nashe_cookie_holder_ui.h"
#include "economy/pux_magnet.h"
#include "host/particles.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "scene/build_merging.h"
#include "scene/economy_content.h"
#include "scene/game_scene.h"
#include "scene/interface_parts.h"
#include "ui/ui_touch_element.h"
#include "ui/window_ui_pop_up.h"

namespace scene {
namespace {

// Layout of the power buttons down the left edge, in canvas units of the 1080-wide reference screen
// (the shop, upgrade and achievement buttons stand at the same heights on the right).
constexpr float kSideMargin = 20.0f;
constexpr host::Vector2 kPowerButtonSize{150.0f, 150.0f};
constexpr float kFirstButtonY = 200.0f;  // above the middle of the screen
constexpr float kButtonStep = 170.0f;
constexpr host::Vector2 kBadgeSize{86.0f, 60.0f};  // the cookie count, on the button's corner
constexpr int kPowersOrder = 31;                   // over the board, beside the side buttons
constexpr int kPowerWindowsOrder = 42;             // over the other windows, under the pop-up box
constexpr host::Color kInk{0.15f, 0.15f, 0.25f, 1.0f};
constexpr float kBarHeight = 26.0f;  // the fill bars along the bottom of the magnet and rain buttons

// The dragged cookie and the glow of a fed Pux, in world units.
constexpr host::Vector2 kDragCookieSize{0.7f, 0.7f};
constexpr host::Vector2 kCookieGlowSize{1.7f, 1.7f};
constexpr host::Color kCookieGlowColour{1.0f, 0.78f, 0.35f, 0.0f};  // hidden until a cookie runs
// The magnet's particle at the finger: a slow swirl of sparks.
constexpr float kMagnetParticleRate = 40.0f;

host::Sprite LoadSprite(const char* path, float pixelsPerUnit = 160.0f) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadSprite(path, pixelsPerUnit) : host::Sprite{};
}

host::ui::Button* PowerButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                              const Box& box, const char* look, const char* icon,
                              host::ui::Image** image = nullptr) {
  host::GameObject* go = Rect(scene, name, parent, box);
  host::ui::Image* background = AddImage(go, look);
  background->raycastTarget = true;
  if (image) *image = background;
  host::ui::Button* button = go->AddComponent<host::ui::Button>();
  if (icon) AddImage(Stretch(scene, name + "Icon", go), icon);
  return button;
}

host::ui::Button* CaptionButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                                const Box& box, const char* look, const std::string& caption,
                                host::ui::Text** text = nullptr) {
  host::ui::Button* button = PowerButton(scene, name, parent, box, look, nullptr);
  host::ui::Text* t = AddText(Stretch(scene, name + "Label", button->gameObject()), caption, 44);
  if (text) *text = t;
  return button;
}

// A window of its own canvas: a shade that blocks the board, a panel that grows in, its title and a
// close button. Returns the panel; root is what opens and closes.
host::GameObject* PowerWindow(host::Scene& scene, const std::string& name, host::Vector2 size,
                              const std::string& title, host::GameObject*& root) {
  host::GameObject* canvas = Canvas(scene, name + "Canvas", nullptr, kPowerWindowsOrder);
  root = Stretch(scene, name, canvas);
  AddImage(root, nullptr, {0.0f, 0.0f, 0.0f, 0.55f})->raycastTarget = true;
  root->AddComponent<UITouchElement>();
  host::GameObject* panel =
      Rect(scene, name + "Panel", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
  AddImage(panel, "sprites/panel.png", {0.16f, 0.2f, 0.35f, 0.97f});
  panel->AddComponent<WindowUIPopUp>();
  AddText(Rect(scene, name + "Title", panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-160, 100}}), title, 60);
  host::ui::Button* close =
      PowerButton(scene, name + "Close", panel, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {110, 110}},
                  "sprites/button_red.png", "sprites/icon_close.png");
  close->onClick.Add([root] { root->SetActive(false); });
  root->SetActive(false);
  return panel;
}

// A thin bar along the bottom of a button that shows a fill amount from the left.
host::ui::Image* ButtonBar(host::Scene& scene, const std::string& name, host::GameObject* button) {
  host::GameObject* bar =
      Rect(scene, name + "Bar", button, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-28, kBarHeight}});
  AddImage(bar, "sprites/progress_bar_bg.png", {0.1f, 0.1f, 0.2f, 0.85f});
  host::ui::Image* fill = AddImage(Stretch(scene, name, bar), "sprites/progress_bar_fill.png");
  fill->fillMethod = host::ui::FillMethod::Horizontal;
  fill->fillAmount = 1.0f;
  return fill;
}

Box SideSlot(int index) {
  return {
      {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kSideMargin, kFirstButtonY - kButtonStep * index}, kPowerButtonSize};
}

host::GameObject* BuildCookieStore(host::Scene& scene, const PowersContent& p) {
  host::GameObject* root = nullptr;
  const float rowHeight = 150.0f;
  host::GameObject* panel =
      PowerWindow(scene, kCookieStoreWindow, {900, 200 + rowHeight * static_cast<float>(p.cookieShop.size())},
                  "GALLETAS", root);
  for (size_t i = 0; i < p.cookieShop.size(); ++i) {
    const std::string n = std::to_string(i);
    host::GameObject* row = Rect(scene, "CookieRow" + n, panel,
                                 {{0.05f, 1},
                                  {0.95f, 1},
                                  {0.5f, 1},
                                  {0, -160 - rowHeight * static_cast<float>(i)},
                                  {0, rowHeight - 16}});
    AddImage(row, "sprites/panel_inner.png", {1, 1, 1, 0.9f});
    AddImage(Rect(scene, "CookieRowIcon" + n, row, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {110, 110}}),
             "sprites/icon_cookie.png");
    host::ui::Text* quantity =
        AddText(Rect(scene, "CookieQuantity" + n, row, {{0, 0}, {0.45f, 1}, {0, 0.5f}, {140, 0}, {-140, 0}}),
                p.cookieShop[i].quantity, 52);
    quantity->alignment = host::ui::TextAnchor::MiddleLeft;
    quantity->color = kInk;
    host::ui::Text* price = nullptr;
    host::ui::Button* buy =
        CaptionButton(scene, "CookieBuy" + n, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {380, 110}},
                      "sprites/button_blue.png", p.cookieShop[i].price, &price);
    price->fontSize = 40;
    price->gameObject()->name = "CookiePrice" + n;  // the text the row reads its price from
    BuyCookie* seller = row->AddComponentWith<BuyCookie>([&](BuyCookie& b) {
      b.quantityText = quantity;
      b.priceText = price;
    });
    buy->onClick.Add([seller] { seller->Buy(); });
  }
  return root;
}

// The offer: a video or 5 diamonds for a minute of crates four times as fast.
host::GameObject* BuildCrateRainOffer(host::Scene& scene, CrateRainPower* power) {
  host::GameObject* root = nullptr;
  host::GameObject* panel = PowerWindow(scene, kCrateRainOffer, {900, 720}, "LLUVIA DE CAJAS", root);
  AddImage(Rect(scene, "CrateRainPicture", panel, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {170, 170}}),
           "sprites/crate_wood.png");
  host::ui::Text* text = AddText(
      Rect(scene, "CrateRainText", panel, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -20}, {-120, 130}}),
      "¡Las cajas caen cuatro veces más rápido durante 60 segundos!", 40);
  text->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  host::ui::Button* video = CaptionButton(scene, kCrateRainVideoButton, panel,
                                          {{0.5f, 0}, {0.5f, 0}, {1, 0}, {-15, 50}, {360, 140}},
                                          "sprites/button_orange.png", "     VIDEO");
  AddImage(Rect(scene, std::string(kCrateRainVideoButton) + "Icon", video->gameObject(),
                {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {100, 100}}),
           "sprites/icon_video_ad.png");
  host::ui::Button* diamonds = CaptionButton(
      scene, kCrateRainDiamondsButton, panel, {{0.5f, 0}, {0.5f, 0}, {0, 0}, {15, 50}, {360, 140}},
      "sprites/button_blue.png", std::string("   ") + CrateRainPower::kDiamondPrice);
  AddImage(Rect(scene, std::string(kCrateRainDiamondsButton) + "Icon", diamonds->gameObject(),
                {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {100, 100}}),
           "sprites/icon_diamond.png");
  video->onClick.Add([power] { power->WatchAdToActivatePower(); });
  diamonds->onClick.Add([power] { power->SpendDiamondsToActivatePower(); });
  return root;
}

}  // namespace

void AddCookieGlow(host::GameObject& pux, CoinsGenerator& generator) {
  host::GameObject* glow = pux.scene()->CreateObject("CookieGlow", pux.transform());
  // Low and a little behind the Pux, so that it lies further from the camera looking down, is drawn
  // first and shines round the body.
  glow->transform()->localPosition = {0.0f, 0.2f, 0.6f};
  generator.placeHolderGlow = glow->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/particle_dot.png");
    s.size = kCookieGlowSize;
    s.faceCamera = true;
    s.color = kCookieGlowColour;
  });
}

void BuildPowers(host::Scene& scene, const Content& content, GameScene& game) {
  if (!content.economy) return;
  const EconomyContent& e = *content.economy;
  const PowersContent& p = e.powers;

  // ---- the magnet and its particle at the finger
  game.puxMagnet = scene.CreateObject("PuxMagnet")->AddComponentWith<PuxMagnet>([&](PuxMagnet& m) {
    m.magnetRadius = p.magnetRadius;
    m.refreshTime = p.magnetRefreshSeconds;
    m.CoolDownSeconds = p.magnetCoolDownSeconds;
    m.puxLayer = 1 << content.interactablesLayer;
    m.magnetSecondsHolder = &e.upgrades[static_cast<size_t>(Upgrade::magnetTime)].holder;
  });
  game.magnetParticle = scene.CreateObject("MagnetParticle")
                            ->AddComponentWith<host::ParticleSystem>([](host::ParticleSystem& s) {
                              s.sprite = LoadSprite("sprites/particle_star.png");
                              s.looping = true;
                              s.duration = 1.0f;
                              s.rateOverTime = kMagnetParticleRate;
                              s.startLifetimeMin = 0.4f;
                              s.startLifetimeMax = 0.8f;
                              s.startSpeedMin = 0.8f;
                              s.startSpeedMax = 1.6f;
                              s.startSizeMin = 0.25f;
                              s.startSizeMax = 0.45f;
                              s.coneAngle = 180.0f;
                              s.startColor = {0.55f, 0.8f, 1.0f, 1.0f};
                            });

  // ---- the buttons down the left edge
  host::GameObject* canvas = Canvas(scene, "PowersCanvas", game.gameInterface, kPowersOrder);
  host::GameObject* side = SafeArea(scene, canvas);

  // The cookie: a tap opens the shop, a drag carries a cookie onto a Pux.
  game.cookieStore = BuildCookieStore(scene, p);
  host::ui::Image* cookieImage = nullptr;
  host::ui::Button* cookieButton =
      PowerButton(scene, kCookieButton, side, SideSlot(0), "sprites/button_orange.png",
                  "sprites/icon_cookie.png", &cookieImage);
  host::GameObject* badge = Rect(scene, "CookieBadge", cookieButton->gameObject(),
                                 {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-12, 12}, kBadgeSize});
  AddImage(badge, "sprites/progress_bar_bg.png", {0.1f, 0.1f, 0.2f, 0.9f});
  host::ui::Text* count = AddText(Stretch(scene, kCookieCountText, badge), "0", 40);
  host::GameObject* dragCookie = scene.CreateObject("DragCookie");
  const host::Vector3 rest = content.worlds[0].areas[0].center;
  float height = 0.6f;
  p.cookieHeightByArea.TryGetValue(0, height);
  dragCookie->transform()->localPosition = {rest.x, height, rest.z};
  dragCookie->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/cookie.png");
    s.size = kDragCookieSize;
    s.faceCamera = true;
  });
  dragCookie->SetActive(false);
  NasheCookieHolder_UI* holder =
      cookieButton->gameObject()->AddComponentWith<NasheCookieHolder_UI>([&](NasheCookieHolder_UI& h) {
        h.cookieStore = game.cookieStore;
        h.numberOfCookiesText = count;
        h.areaScaleValue = &p.cookieScaleByArea;
        h.cookieRadiusValue = &p.cookieRadiusByArea;
        h.areaCookieYPosValue = &p.cookieHeightByArea;
        h.dragCookie = dragCookie;
        h.mainImage = cookieImage;
        h.groundMask = 1 << kHandGroundLayer;
        h.feedRadius = p.cookieFeedRadius;
        h.feedMask = 1 << content.interactablesLayer;
      });
  cookieButton->onClick.Add([holder] { holder->OnCookieClick(); });

  // The magnet: its fill empties while it works and fills again while it refreshes.
  host::ui::Image* magnetImage = nullptr;
  host::ui::Button* magnetButton = PowerButton(scene, kMagnetButton, side, SideSlot(1),
                                               "sprites/button_blue.png", "sprites/magnet.png", &magnetImage);
  host::ui::Image* magnetFill = ButtonBar(scene, "MagnetFill", magnetButton->gameObject());
  magnetButton->gameObject()->AddComponentWith<MagnetHandler>([&](MagnetHandler& h) {
    h.changeMagnetStateButton = magnetButton;
    h.puxMagnet = game.puxMagnet;
    h.buttonImage = magnetImage;
    h.magnetFill = magnetFill;
  });

  // The crate rain: the button opens the offer and shows the minute going by.
  host::ui::Button* rainButton = PowerButton(scene, kCrateRainButton, side, SideSlot(2),
                                             "sprites/button_green.png", "sprites/crate_wood.png");
  AddText(
      Rect(scene, "CrateRainLabel", rainButton->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {-6, -4}, {90, 56}}),
      "x4", 44);
  host::ui::Image* rainFill = ButtonBar(scene, "CrateRainFill", rainButton->gameObject());
  CrateRainPower* rain =
      scene.CreateObject("CrateRainPower")->AddComponentWith<CrateRainPower>([&](CrateRainPower& c) {
        c.counterFill = rainFill;
        c.activateButton = rainButton;
      });
  rain->powerOffer = BuildCrateRainOffer(scene, rain);
  host::GameObject* offer = rain->powerOffer;
  rainButton->onClick.Add([offer] { offer->SetActive(true); });
}

}  // namespace scene
