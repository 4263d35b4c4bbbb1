// The house-ad panel: the trailer's 1920 × 1080 picture across the screen, the promoted game's icon,
// name and store button under it, the end card, and the skip dial in the corner.
#include "ads/fake_ads_manager.h"
#include "ads/request_my_ads.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {
// Builds the ad panel once, hidden, and hands its parts to the components that run it. Two
// components on a separate object request the ads. The panel holds two layouts, the video with its
// bar below and an end card, and each has its own icon, title and store button. FakeAdsManager, on
// the panel itself, gets both sets, the ad requester and the skip control, so the widgets have to
// exist before it is added.
constexpr host::Color kBackground{0.02f, 0.02f, 0.05f, 1.0f};
constexpr host::Color kCardTint{0.16f, 0.2f, 0.35f, 0.97f};
// 16:9 across the reference screen's 1080 units of width.
constexpr Box kVideo{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 180}, {0, 608}};
constexpr Box kBar{{0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 220}};
// The bar's pieces share its 1080 units from left to right: icon 30 to 200, title 220 to 660,
// button 720 to 1050.
constexpr Box kIcon{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {170, 170}};
constexpr Box kTitle{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {220, 0}, {440, 100}};
constexpr Box kDownload{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {330, 130}};
// The size is zero because the anchors alone set it: 80% of the width and half the height, so 864
// × 960 on a 1080 × 1920 canvas.
constexpr Box kCard{{0.1f, 0.25f}, {0.9f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
constexpr Box kCardIcon{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {300, 300}};
constexpr Box kCardTitle = Centred({0, -40}, {760, 100});
constexpr Box kCardButton = OverBottom(60, {460, 150});
constexpr Box kSkip{{1, 1}, {1, 1}, {1, 1}, {-30, -60}, {150, 150}};
// Stretched over the skip square but 20 units smaller, which leaves a 10-unit rim of the black
// background around the dial.
constexpr Box kDial{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}};
constexpr int kTitleSize = 48, kButtonSize = 44, kCardTitleSize = 60, kCardButtonSize = 52, kSkipSize = 36;
}  // namespace

FakeAdsManager* BuildHouseAdPanel(host::Scene& scene) {
  // Kept outside the panel, so switching the panel off does not switch the requests off with it.
  host::GameObject* stores = scene.CreateObject("RequestMyAds");
  stores->AddComponent<RequestMyIcons>();
  RequestMyAds* ads = stores->AddComponent<RequestMyAds>();

  host::GameObject* canvas = Canvas(scene, "HouseAdCanvas", nullptr, CanvasLayer::houseAd);
  host::GameObject* panel = Stretch(scene, kHouseAdPanel, canvas);
  // The backdrop takes the touches that miss the buttons, so they don't reach the screens below.
  AddImage(panel, nullptr, kBackground)->raycastTarget = true;
  host::GameObject* video = Rect(scene, "HouseAdVideo", panel, kVideo);
  host::ui::Image* videoImage = AddImage(video, nullptr);
  videoImage->raycastTarget = true;
  host::ui::Button* full = video->AddComponent<host::ui::Button>();

  host::GameObject* bar = Rect(scene, "HouseAdBar", panel, kBar);
  AddImage(bar, "sprites/panel_inner.png");
  host::ui::Image* icon = AddImage(Rect(scene, "HouseAdIcon", bar, kIcon), nullptr);
  host::ui::Text* title = InkLabel(scene, "HouseAdTitle", bar, kTitle, "", kTitleSize);
  host::ui::Text* buttonText = nullptr;
  // The caption starts empty; the last argument hands its label back, because the manager needs
  // the text as well as the button.
  host::ui::Button* download = AddButton(scene, kHouseAdDownload, bar, kDownload, "sprites/button_green.png",
                                         "", kButtonSize, &buttonText);

  // The end card is the end layout's store button as a whole, so it comes and goes with it.
  host::GameObject* card = Rect(scene, kHouseAdEndCard, panel, kCard);
  AddImage(card, "sprites/panel.png", kCardTint)->raycastTarget = true;
  host::ui::Button* fsDownload = card->AddComponent<host::ui::Button>();
  host::ui::Image* fsIcon = AddImage(Rect(scene, "HouseAdEndIcon", card, kCardIcon), nullptr);
  host::ui::Text* fsTitle = Label(scene, "HouseAdEndTitle", card, kCardTitle, "", kCardTitleSize,
                                  host::ui::TextAnchor::MiddleCenter);
  // Only the look of a button: it has no Button of its own, since the whole card is the one to
  // press.
  host::GameObject* look = Rect(scene, "HouseAdEndDownload", card, kCardButton);
  AddImage(look, "sprites/button_green.png");
  host::ui::Text* fsButtonText =
      AddText(Stretch(scene, "HouseAdEndDownloadLabel", look), "", kCardButtonSize);
  card->SetActive(false);

  host::GameObject* skip = Rect(scene, "HouseAdSkip", panel, kSkip);
  host::ui::Image* bg = AddImage(skip, nullptr, host::Color::Black());
  host::ui::Image* clock = AddImage(Rect(scene, "HouseAdSkipDial", skip, kDial), nullptr);
  clock->fillMethod = host::ui::FillMethod::Radial360;
  host::ui::Button* skipButton =
      AddButton(scene, kHouseAdSkip, skip, kFill, "sprites/button_red.png", "SALTAR", kSkipSize);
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
  // The manager sits on this panel and goes inactive with it; the caller reaches it through the
  // returned pointer.
  panel->SetActive(false);
  return manager;
}

}  // namespace scene
