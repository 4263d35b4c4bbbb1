// What the player can get for watching an ad: the shop's first row (diamonds, cookies, tickets, and
// a Skipper behind the ad-permission window) and that window.
#include "ads/rewarded_grants.h"
#include "core/economy_manager.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {
// Builds one shop row of four ad buttons, plus the window that the fourth one opens. The first
// three each carry a rewarded component on a child shade, and a click calls ShowRewardedAd on it
// directly. The fourth only shows the permission window: its VER button starts the video, and the
// watched event then grants one Skipper through EconomyManager. The window is built before the row
// because the fourth button's handler captures the pointer to it.
constexpr float kRowHeight = 150.0f;
constexpr host::Vector2 kControl{200, 120};  // four side by side with a gap, in any row
// Centres as fractions of the row's width, 0.24 apart. The 200-wide controls keep a gap only while
// the row is wider than about 834 units (200 / 0.24).
constexpr float kControlAt[] = {0.14f, 0.38f, 0.62f, 0.86f};
constexpr host::Color kBusyShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr int kCaptionSize = 26, kBusySize = 24;
constexpr Box kPanel{{0.1f, 0.35f}, {0.9f, 0.65f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
constexpr Box kAsk{{0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -30}};
constexpr Box kYes{{0.27f, 0}, {0.27f, 0}, {0.5f, 0}, {0, 40}, {340, 130}};
constexpr Box kNo{{0.73f, 0}, {0.73f, 0}, {0.5f, 0}, {0, 40}, {340, 130}};
constexpr int kAskSize = 48, kAnswerSize = 44;

// Both anchors sit on one point, so the control keeps its fixed size whatever the row's width. The
// index is not checked: it must be 0 to 3.
Box ControlBox(int i) {
  return {{kControlAt[i], 0.5f}, {kControlAt[i], 0.5f}, {0.5f, 0.5f}, {0, 0}, kControl};
}

// A rewarded control sits on a shade over its button, shown while its request runs.
template <typename T>
void RewardedControl(host::Scene& scene, host::GameObject* row, int i, const std::string& name,
                     const std::string& caption, int quantity) {
  host::ui::Button* button = AddButton(scene, name + "Button", row, ControlBox(i), "sprites/button_green.png",
                                       caption, kCaptionSize);
  host::GameObject* busy = Stretch(scene, name, button->gameObject());
  AddImage(busy, nullptr, kBusyShade)->raycastTarget = true;
  AddText(Stretch(scene, name + "Label", busy), "VIENDO ANUNCIO...", kBusySize);
  // T must offer a quantity field and ShowRewardedAd(), the two members this template touches.
  T* control = busy->AddComponentWith<T>([&](T& c) { c.quantity = quantity; });
  button->onClick.Add([control] { control->ShowRewardedAd(); });
  // Hiding the shade leaves the button active, so its click can still reach the control on the
  // hidden object.
  busy->SetActive(false);
}

// Asks before the ad; the Skipper comes when the ad has been watched.
host::GameObject* BuildAdPermissionWindow(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "AdPermissionCanvas", nullptr, CanvasLayer::adPermission);
  host::GameObject* window = Stretch(scene, kAdPermissionWindow, canvas);
  AddImage(window, nullptr, {0, 0, 0, 0.6f})->raycastTarget = true;
  host::GameObject* panel = Rect(scene, "AdPermissionPanel", window, kPanel);
  AddImage(panel, "sprites/panel.png", {0.16f, 0.2f, 0.35f, 0.97f});
  Label(scene, "AdPermissionText", panel, kAsk, "¿Ver un anuncio para ganar 1 SKIPPER?", kAskSize,
        host::ui::TextAnchor::MiddleCenter);
  host::ui::Button* yes =
      AddButton(scene, kAdPermissionAccept, panel, kYes, "sprites/button_green.png", "VER", kAnswerSize);
  host::ui::Button* no =
      AddButton(scene, "AdPermissionClose", panel, kNo, "sprites/button_red.png", "NO", kAnswerSize);
  AdPermissionWindow* permission = window->AddComponentWith<AdPermissionWindow>([](AdPermissionWindow& w) {
    // The manager is looked up when the event fires, so the window can be built before one exists;
    // with none at that moment, nothing is granted.
    w.rewardVideoWatchedEvent = [] {
      if (EconomyManager::Instance) EconomyManager::Instance->GiveMoneyQuantity(coinType::Skipper, "1");
    };
  });
  yes->onClick.Add([permission] { permission->WatchRewardedVideo(); });
  no->onClick.Add([window] { window->SetActive(false); });
  // Only the window is hidden, not its canvas, so SetActive(true) on the returned object is enough
  // to open it again after a NO.
  window->SetActive(false);
  return window;
}

}  // namespace

void BuildShopRewardedRow(host::Scene& scene, host::GameObject* list) {
  host::GameObject* permissionWindow = BuildAdPermissionWindow(scene);
  host::GameObject* row = AddRow(scene, "ShopRewarded", list, kRowHeight);
  // Caption and quantity are separate arguments: turning 5 diamonds into 10 means changing both
  // the text and the number.
  RewardedControl<RewardedMoney>(scene, row, 0, kRewardedDiamonds, "+5 DIAMANTES", 5);
  RewardedControl<RewardedCookie>(scene, row, 1, kRewardedCookies, "+3 GALLETAS", 3);
  RewardedControl<RewardedTicket>(scene, row, 2, kRewardedTickets, "+2 TICKETS", 2);
  host::ui::Button* skipper = AddButton(scene, kShopAdSkipperButton, row, ControlBox(3),
                                        "sprites/button_blue.png", "+1 SKIPPER", kCaptionSize);
  skipper->onClick.Add([permissionWindow] {
    if (permissionWindow) permissionWindow->SetActive(true);
  });
}

}  // namespace scene
