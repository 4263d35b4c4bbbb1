// The news: the button that opens them (under the settings gear) with its badge, and the window
// with this version's news. NewsCheckNewVer lights the badge or opens the window by itself.
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "online/news_check_new_ver.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {

constexpr host::Vector2 kPanelSize{900, 900};
constexpr host::Vector2 kBodyInset{100, 300};  // of the news text, between the title and the button
constexpr float kBodyRise = 20.0f;
constexpr int kBodySize = 42;
constexpr float kOkHeight = 50.0f;
constexpr host::Vector2 kOkSize{420, 130};
constexpr int kOkCaptionSize = 50;
// The button: top right of the safe area, under the gear (hud and settings).
constexpr host::Vector2 kButtonAt{-24, -400};
constexpr float kButtonSize = 120.0f;
constexpr int kButtonCaptionSize = 24;
constexpr host::Vector2 kBadgeAt{8, 8};  // from the button's top right corner
constexpr float kBadgeSize = 52.0f;
constexpr int kBadgeTextSize = 38;
constexpr host::Color kBadgeColour{0.9f, 0.15f, 0.15f, 1.0f};

// The news this version brings.
constexpr const char* kNews =
    "Ahora puedes canjear códigos de regalo: abre Ajustes y pulsa CÓDIGOS.\n\n"
    "Gracias por jugar!";

}  // namespace

void BuildNews(host::Scene& scene, host::GameObject* canvas, host::GameObject* gameplayCanvas) {
  Window w = AddWindow(scene, kNewsWindowName, "News", canvas, DialogLook(kPanelSize), "NOVEDADES",
                       "NewsCloseButton");
  host::ui::Text* body =
      AddText(Rect(scene, "NewsText", w.panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kBodyRise}, -kBodyInset}),
              kNews, kBodySize);
  body->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  host::ui::Button* ok = AddButton(scene, "NewsOkButton", w.panel, OverBottom(kOkHeight, kOkSize),
                                   "sprites/button_green.png", "OK", kOkCaptionSize);
  host::GameObject* window = w.root;
  ok->onClick.Add([window] { window->SetActive(false); });

  host::ui::Button* open =
      AddButton(scene, kNewsButton, SafeArea(scene, gameplayCanvas ? gameplayCanvas : canvas),
                {{1, 1}, {1, 1}, {1, 1}, kButtonAt, {kButtonSize, kButtonSize}}, "sprites/button_purple.png",
                "NUEVO", kButtonCaptionSize);
  host::GameObject* badge = Rect(scene, kNewsBadge, open->gameObject(),
                                 {{1, 1}, {1, 1}, {0.5f, 0.5f}, kBadgeAt, {kBadgeSize, kBadgeSize}});
  AddImage(badge, "sprites/button_red.png", kBadgeColour);
  AddText(Stretch(scene, std::string(kNewsBadge) + "Mark", badge), "!", kBadgeTextSize);
  badge->SetActive(false);

  auto* news =
      scene.CreateObject("NewsCheckNewVer")->AddComponentWith<NewsCheckNewVer>([&](NewsCheckNewVer& n) {
        n.notification = badge;
        n.openNewsButton = window;
      });
  open->onClick.Add([news] { news->OpenNews(); });
}

}  // namespace scene
