#include "scene/build_powers.h"

#include "economy/coins_generator.h"
#include "economy/crate_rain_power.h"
#include "economy/magnet_handler.h"
#include "economy/nashe_cookie_holder_ui.h"
#include "economy/pux_magnet.h"
#include "host/particles.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "scene/build_merging.h"
#include "scene/economy_content.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {

// The dragged cookie and the glow of a fed Pux, in world units.
constexpr host::Vector2 kDragCookieSize{0.7f, 0.7f};
constexpr float kDragCookieHeight = 0.6f;  // when the content gives none for area 0
constexpr host::Vector2 kCookieGlowSize{1.7f, 1.7f};
// Low and a little behind the Pux, so that it lies further from the camera looking down, is drawn
// first and shines round the body.
constexpr host::Vector3 kCookieGlowOffset{0.0f, 0.2f, 0.6f};
constexpr host::Color kCookieGlowColour{1.0f, 0.78f, 0.35f, 0.0f};  // hidden until a cookie runs
// The magnet's particle at the finger: a swirl of pale blue stars.
constexpr float kMagnetParticleRate = 40.0f;
constexpr host::Color kMagnetParticleColour{0.55f, 0.8f, 1.0f, 1.0f};

}  // namespace

void AddCookieGlow(host::GameObject& pux, CoinsGenerator& generator) {
  host::GameObject* glow = pux.scene()->CreateObject("CookieGlow", pux.transform());
  glow->transform()->localPosition = kCookieGlowOffset;
  generator.placeHolderGlow = glow->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/particle_dot.png");
    s.size = kCookieGlowSize;
    s.faceCamera = true;
    s.color = kCookieGlowColour;
  });
}

void BuildPowers(host::Scene& scene, const Content& content, GameScene& game, host::GameObject* windows) {
  if (!content.economy) return;
  const EconomyContent& e = *content.economy;
  const PowersContent& p = e.powers;
  const int puxLayer = 1 << content.interactablesLayer;

  // ---- the magnet and its particle at the finger
  game.puxMagnet = scene.CreateObject("PuxMagnet")->AddComponentWith<PuxMagnet>([&](PuxMagnet& m) {
    m.magnetRadius = p.magnetRadius;
    m.refreshTime = p.magnetRefreshSeconds;
    m.CoolDownSeconds = p.magnetCoolDownSeconds;
    m.puxLayer = puxLayer;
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
                              s.startColor = kMagnetParticleColour;
                            });

  // ---- the buttons and windows
  PowerButtons buttons = BuildPowerButtons(scene, game.gameplayCanvas);
  // The windows are made under a closed holder: a window's first enable plays its opening sound,
  // whose pitch is a random draw, and the build must neither sound nor shift the game's random numbers.
  host::GameObject* closedHolder = Stretch(scene, "PowerWindows", windows);
  closedHolder->SetActive(false);
  game.cookieStore = BuildCookieStore(scene, p, closedHolder);

  // The cookie: a tap opens the shop, a drag carries the cookie over the ground onto a Pux.
  host::GameObject* dragCookie = scene.CreateObject("DragCookie");
  const host::Vector3 rest = content.worlds[0].areas[0].center;
  float height = kDragCookieHeight;
  p.cookieHeightByArea.TryGetValue(0, height);
  dragCookie->transform()->localPosition = {rest.x, height, rest.z};
  dragCookie->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/cookie.png");
    s.size = kDragCookieSize;
    s.faceCamera = true;
  });
  dragCookie->SetActive(false);
  NasheCookieHolder_UI* holder =
      buttons.cookie->gameObject()->AddComponentWith<NasheCookieHolder_UI>([&](NasheCookieHolder_UI& h) {
        h.cookieStore = game.cookieStore;
        h.numberOfCookiesText = buttons.cookieCount;
        h.areaScaleValue = &p.cookieScaleByArea;
        h.cookieRadiusValue = &p.cookieRadiusByArea;
        h.areaCookieYPosValue = &p.cookieHeightByArea;
        h.dragCookie = dragCookie;
        h.mainImage = buttons.cookie->gameObject()->GetComponent<host::ui::Image>();
        h.groundMask = 1 << kHandGroundLayer;
        h.feedRadius = p.cookieFeedRadius;
        h.feedMask = puxLayer;
      });
  buttons.cookie->onClick.Add([holder] { holder->OnCookieClick(); });

  // The magnet: its bar empties while it works and fills again while it refreshes.
  buttons.magnet->gameObject()->AddComponentWith<MagnetHandler>([&](MagnetHandler& h) {
    h.changeMagnetStateButton = buttons.magnet;
    h.puxMagnet = game.puxMagnet;
    h.buttonImage = buttons.magnet->gameObject()->GetComponent<host::ui::Image>();
    h.magnetFill = buttons.magnetFill;
  });

  // The crate rain: the button opens the offer and shows the minute going by.
  CrateRainPower* rain =
      scene.CreateObject("CrateRainPower")->AddComponentWith<CrateRainPower>([&](CrateRainPower& c) {
        c.counterFill = buttons.crateRainFill;
        c.activateButton = buttons.crateRain;
      });
  rain->powerOffer = BuildCrateRainOffer(scene, rain, closedHolder);
  closedHolder->SetActive(true);  // the windows themselves stay closed
  host::GameObject* offer = rain->powerOffer;
  buttons.crateRain->onClick.Add([offer] { offer->SetActive(true); });
}

}  // namespace scene
