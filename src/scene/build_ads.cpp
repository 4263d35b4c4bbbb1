#include "scene/build_ads.h"

#include "ads/ads_management.h"
#include "ads/fake_ads_manager.h"
#include "ads/loading_screens.h"
#include "ads/request_my_ads.h"
#include "ads/rewarded_grants.h"
#include "core/economy_manager.h"
#include "host/ad_placeholder.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "online/service_settings.h"
#include "scene/interface_parts.h"

namespace scene {

namespace {

// Canvas orders above every game window: the overlay, the house ad, the network's screens, and the
// loading screen over all of them.
constexpr int kAdWaitOrder = 90;
constexpr int kHouseAdOrder = 92;
constexpr int kNetworkOrder = 95;
constexpr int kLoadingOrder = 99;

const host::Color kInk{0.1f, 0.1f, 0.2f, 1.0f};

host::ui::Button* Button(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                         const std::string& label, const char* look = "sprites/button_green.png", int size = 44) {
  host::GameObject* go = Rect(scene, name, parent, box);
  AddImage(go, look)->raycastTarget = true;
  host::ui::Button* button = go->AddComponent<host::ui::Button>();
  if (!label.empty()) AddText(Stretch(scene, name + "Label", go), label, size);
  return button;
}

host::ui::Text* Label(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                      const std::string& text, int size) {
  return AddText(Rect(scene, name, parent, box), text, size);
}

// A full-screen layer that takes every touch, so nothing behind it is pressed.
host::GameObject* Cover(host::Scene& scene, const std::string& name, host::GameObject* canvas, host::Color color) {
  host::GameObject* cover = Stretch(scene, name, canvas);
  AddImage(cover, nullptr, color)->raycastTarget = true;
  return cover;
}

void BuildAdWaitOverlay(host::Scene& scene, AdsScreens& out) {
  host::GameObject* canvas = Canvas(scene, "AdWaitCanvas", nullptr, kAdWaitOrder);
  host::GameObject* overlay = Cover(scene, "AdWaitOverlay", canvas, {0.0f, 0.0f, 0.0f, 0.8f});
  host::ui::Text* text =
      Label(scene, "AdWaitText", overlay, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 200}}, "", 64);
  host::ui::Button* cancel = Button(scene, "AdWaitCancel", overlay,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {420, 130}}, "CANCELAR",
                                    "sprites/button_red.png");
  LoadingAdBanner* banner = overlay->AddComponentWith<LoadingAdBanner>([&](LoadingAdBanner& b) {
    b.loadingText = text;
    b.cancelButton = cancel->gameObject();
  });
  cancel->onClick.Add([banner] { banner->CancelAd(); });
  cancel->gameObject()->SetActive(false);
  overlay->SetActive(false);
  out.adWaitOverlay = overlay;
}

FakeAdsManager* BuildHouseAdPanel(host::Scene& scene, AdsScreens& out) {
  host::GameObject* stores = scene.CreateObject("RequestMyAds");
  stores->AddComponent<RequestMyIcons>();
  RequestMyAds* ads = stores->AddComponent<RequestMyAds>();

  host::GameObject* canvas = Canvas(scene, "HouseAdCanvas", nullptr, kHouseAdOrder);
  host::GameObject* panel = Cover(scene, "HouseAdPanel", canvas, {0.02f, 0.02f, 0.05f, 1.0f});
  // The 1920 × 1080 picture across the screen's width, 16:9.
  host::GameObject* video = Rect(scene, "HouseAdVideo", panel, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 180}, {0, 608}});
  host::ui::Image* videoImage = AddImage(video, nullptr);
  host::ui::Button* full = video->AddComponent<host::ui::Button>();
  videoImage->raycastTarget = true;

  // Playing: icon, name and store button under the video.
  host::GameObject* bar = Rect(scene, "HouseAdBar", panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 220}});
  AddImage(bar, "sprites/panel_inner.png", {1, 1, 1, 0.95f});
  host::ui::Image* icon = AddImage(Rect(scene, "HouseAdIcon", bar, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {170, 170}}), nullptr);
  host::ui::Text* title =
      Label(scene, "HouseAdTitle", bar, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {220, 0}, {440, 100}}, "", 48);
  title->color = kInk;
  host::ui::Button* download =
      Button(scene, "HouseAdDownload", bar, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {330, 130}}, "");
  host::ui::Text* buttonText = AddText(Stretch(scene, "HouseAdDownloadLabel", download->gameObject()), "", 44);

  // End card: a big icon, the name and a store button over the last picture; the whole card is the
  // end card's store button, so it comes and goes with it.
  host::GameObject* card = Rect(scene, "HouseAdEndCard", panel, {{0.1f, 0.25f}, {0.9f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  AddImage(card, "sprites/panel.png", {0.16f, 0.2f, 0.35f, 0.97f})->raycastTarget = true;
  host::ui::Button* fsDownload = card->AddComponent<host::ui::Button>();
  host::ui::Image* fsIcon =
      AddImage(Rect(scene, "HouseAdEndIcon", card, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {300, 300}}), nullptr);
  host::ui::Text* fsTitle =
      Label(scene, "HouseAdEndTitle", card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {760, 100}}, "", 60);
  host::GameObject* fsLook = Rect(scene, "HouseAdEndDownload", card, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {460, 150}});
  AddImage(fsLook, "sprites/button_green.png");
  host::ui::Text* fsButtonText = AddText(Stretch(scene, "HouseAdEndDownloadLabel", fsLook), "", 52);
  card->SetActive(false);

  // The skip dial in the top-right corner; the button replaces the dial when the time is up.
  host::GameObject* skip = Rect(scene, "HouseAdSkip", panel, {{1, 1}, {1, 1}, {1, 1}, {-30, -60}, {150, 150}});
  host::ui::Image* bg = AddImage(skip, nullptr, {0, 0, 0, 1});
  host::ui::Image* clock = AddImage(Rect(scene, "HouseAdSkipDial", skip, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}),
                                    nullptr, {1, 1, 1, 0.9f});
  clock->fillMethod = host::ui::FillMethod::Radial360;
  host::ui::Button* skipButton = Button(scene, "HouseAdSkipButton", skip,
                                        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "SALTAR", "sprites/button_red.png", 36);
  SkipButton* skipControl = skip->AddComponentWith<SkipButton>([&](SkipButton& s) {
    s.bg = bg;
    s.clock = clock;
    s.skipButton = skipButton;
  });

  FakeAdsManager* manager = panel->AddComponentWith<FakeAdsManager>([&](FakeAdsManager& m) {
    m.adsDownloader = ads;
    m.videoImage = videoImage;
    m.icon = icon;
    m.fsIcon = fsIcon;
    m.title = title;
    m.fsTitle = fsTitle;
    m.buttonText = buttonText;
    m.fsButtonText = fsButtonText;
    m.downloadButton = download;
    m.fsDownloadButton = fsDownload;
    m.fullButton = full;
    m.skipButton = skipControl;
  });
  panel->SetActive(false);
  out.houseAdPanel = panel;
  return manager;
}

void BuildNetworkScreens(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "AdNetworkCanvas", nullptr, kNetworkOrder);
  host::GameObject* ad = Cover(scene, "AdPlaceholderPanel", canvas, {0.93f, 0.93f, 0.96f, 1.0f});
  host::ui::Text* text =
      Label(scene, "AdPlaceholderText", ad, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 400}}, "", 64);
  text->color = kInk;
  host::ui::Button* close = Button(scene, "AdPlaceholderClose", ad,
                                   {{1, 1}, {1, 1}, {1, 1}, {-30, -60}, {130, 130}}, "X", "sprites/button_red.png", 60);
  ad->SetActive(false);

  host::GameObject* form = Cover(scene, "ConsentForm", canvas, {0.0f, 0.0f, 0.0f, 0.7f});
  host::GameObject* box = Rect(scene, "ConsentFormPanel", form, {{0.08f, 0.3f}, {0.92f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  AddImage(box, "sprites/panel_inner.png");
  host::ui::Text* ask = Label(scene, "ConsentFormText", box, {{0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -40}},
                              "Usamos datos para mostrarte anuncios.\n¿Das tu consentimiento?", 46);
  ask->color = kInk;
  host::ui::Button* accept = Button(scene, "ConsentAccept", box, {{0.27f, 0}, {0.27f, 0}, {0.5f, 0}, {0, 50}, {360, 130}}, "ACEPTAR");
  host::ui::Button* reject = Button(scene, "ConsentReject", box, {{0.73f, 0}, {0.73f, 0}, {0.5f, 0}, {0, 50}, {360, 130}},
                                    "RECHAZAR", "sprites/button_red.png");
  form->SetActive(false);

  scene.CreateObject("AdNetworkScreens")->AddComponentWith<host::AdPlaceholder>([&](host::AdPlaceholder& p) {
    p.adPanel = ad;
    p.adText = text;
    p.closeButton = close;
    p.consentForm = form;
    p.acceptButton = accept;
    p.rejectButton = reject;
  });
}

// The shop's rewarded currency controls; each sits under its button and shows "VIENDO ANUNCIO..."
// while its request runs.
template <typename T>
void RewardedControl(host::Scene& scene, host::GameObject* strip, const std::string& name, float x,
                     const std::string& caption, int quantity) {
  host::ui::Button* button =
      Button(scene, name + "Button", strip, {{x, 0.5f}, {x, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}}, caption,
             "sprites/button_green.png", 34);
  host::GameObject* busy = Stretch(scene, name, button->gameObject());
  AddImage(busy, nullptr, {0, 0, 0, 0.6f});
  AddText(Stretch(scene, name + "Label", busy), "VIENDO ANUNCIO...", 28);
  T* control = busy->AddComponentWith<T>([&](T& c) { c.quantity = quantity; });
  button->onClick.Add([control] { control->ShowRewardedAd(); });
  busy->SetActive(false);
}

void BuildShopRewards(host::Scene& scene) {
  host::GameObject* shop = scene.Find("ShopWindowPanel");
  if (!shop) return;
  host::GameObject* strip = Rect(scene, "ShopRewarded", shop, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 140}});
  RewardedControl<RewardedMoney>(scene, strip, "RewardedDiamonds", 0.17f, "+5 DIAMANTES", 5);
  RewardedControl<RewardedCookie>(scene, strip, "RewardedCookies", 0.5f, "+3 GALLETAS", 3);
  RewardedControl<RewardedTicket>(scene, strip, "RewardedTickets", 0.83f, "+2 TICKETS", 2);
}

// Asks before the ad: one Skipper for watching it, offered from the shop.
void BuildAdPermissionWindow(host::Scene& scene, AdsScreens& out) {
  host::GameObject* shop = scene.Find("ShopWindowPanel");
  host::GameObject* canvas = Canvas(scene, "AdPermissionCanvas", nullptr, kAdWaitOrder - 1);
  host::GameObject* window = Cover(scene, "AdPermissionWindow", canvas, {0, 0, 0, 0.6f});
  host::GameObject* box = Rect(scene, "AdPermissionPanel", window, {{0.1f, 0.35f}, {0.9f, 0.65f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  AddImage(box, "sprites/panel.png", {0.16f, 0.2f, 0.35f, 0.97f});
  Label(scene, "AdPermissionText", box, {{0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -30}},
                              "¿Ver un anuncio para ganar 1 SKIPPER?", 48);
  host::ui::Button* yes = Button(scene, "AdPermissionAccept", box, {{0.27f, 0}, {0.27f, 0}, {0.5f, 0}, {0, 40}, {340, 130}}, "VER");
  host::ui::Button* no = Button(scene, "AdPermissionClose", box, {{0.73f, 0}, {0.73f, 0}, {0.5f, 0}, {0, 40}, {340, 130}},
                                "NO", "sprites/button_red.png");
  AdPermissionWindow* permission = window->AddComponentWith<AdPermissionWindow>([](AdPermissionWindow& w) {
    w.rewardVideoWatchedEvent = [] {
      if (EconomyManager::Instance) EconomyManager::Instance->GiveMoneyQuantity(coinType::Skipper, "1");
    };
  });
  yes->onClick.Add([permission] { permission->WatchRewardedVideo(); });
  no->onClick.Add([window] { window->SetActive(false); });
  window->SetActive(false);
  out.adPermissionWindow = window;
  if (shop) {
    host::ui::Button* open = Button(scene, "ShopAdSkipperButton", shop,
                                    {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 110}}, "+1 SKIP", "sprites/button_green.png", 32);
    open->onClick.Add([window] { window->SetActive(true); });
  }
}

}  // namespace

void BuildLoadingScreen(host::Scene& scene, AdsScreens& out) {
  host::GameObject* canvas = Canvas(scene, "LoadingCanvas", nullptr, kLoadingOrder);
  host::GameObject* screen = Cover(scene, "LoadingScreen", canvas, {0.16f, 0.2f, 0.35f, 1.0f});
  Label(scene, "LoadingTitle", screen, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {800, 200}}, "PUX", 160);
  host::GameObject* bar = Rect(scene, "LoadingBar", screen, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {760, 60}});
  AddImage(bar, nullptr, {0.05f, 0.05f, 0.1f, 1.0f});
  host::GameObject* fill = Stretch(scene, "LoadingBarFill", bar);
  AddImage(fill, nullptr, {0.35f, 0.8f, 1.0f, 1.0f});
  host::ui::Slider* slider = bar->AddComponentWith<host::ui::Slider>(
      [&](host::ui::Slider& s) { s.fillRect = fill->GetComponent<host::ui::RectTransform>(); });
  slider->interactable = false;
  screen->SetActive(false);
  scene.CreateObject("FakeLoadingScreen")->AddComponentWith<FakeLoadingScreen>([&](FakeLoadingScreen& f) {
    f.loadingScreen = screen;
    f.slider = slider;
  });
  out.loadingScreen = screen;
}

void BuildAds(host::Scene& scene, AdsScreens& out) {
  BuildAdWaitOverlay(scene, out);
  FakeAdsManager* house = BuildHouseAdPanel(scene, out);
  BuildNetworkScreens(scene);
  BuildShopRewards(scene);
  BuildAdPermissionWindow(scene, out);
  AdsManagement* ads = AdsManagement::instance;
  if (!ads) ads = scene.CreateObject("AdsManagement")->AddComponent<AdsManagement>();
  const ServiceSettings& s = ServiceSettings::Current();
  ads->loadingCanvas = out.adWaitOverlay;
  ads->fakeAdsManager = house;
  ads->wAppId = s.adAppKey;
  ads->wInterstitialId = s.adInterstitialId;
  ads->wRewardedId = s.adRewardedId;
}

}  // namespace scene
