// The message box: a title, a message, one button (plain or with an ad's look) and a close button.
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/pop_up_manager.h"

namespace scene {
namespace {

constexpr host::Vector2 kPanelSize{900, 760};
// The message fills the panel between the title and the button, inset from its sides.
constexpr host::Vector2 kMessageInset{100, 330};
constexpr float kMessageRise = 30.0f;
// The plain and the ad button share one place; the ad look carries its icon on the left.
constexpr float kButtonHeight = 50.0f;
constexpr host::Vector2 kButtonSize{560, 140};
constexpr float kAdIconSize = 110.0f, kAdIconInset = 12.0f;
constexpr int kTitleSize = 50, kMessageSize = 44, kCaptionSize = 50;

}  // namespace

void BuildPopUp(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "PopUpCanvas", nullptr, CanvasLayer::popUp);
  Window w = AddWindow(scene, kPopUpName, "PopUp", canvas, DialogLook(kPanelSize), "", "PopUpCloseButton");
  host::GameObject* box = w.root;
  host::GameObject* panel = w.panel;
  host::ui::Text* title = w.title;
  title->fontSize = kTitleSize;  // the longest title, "DIAMANTES INSUFICIENTES!", fits the panel
  host::ui::Text* message = AddText(
      Rect(scene, "PopUpMessage", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kMessageRise}, -kMessageInset}),
      "", kMessageSize);
  message->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  host::ui::Text* normalCaption = nullptr;
  host::ui::Text* adCaption = nullptr;
  const Box main = OverBottom(kButtonHeight, kButtonSize);
  host::ui::Button* normal = AddButton(scene, "PopUpButton", panel, main, "sprites/button_green.png", "",
                                       kCaptionSize, &normalCaption);
  host::ui::Button* ad = AddButton(scene, "PopUpAdButton", panel, main, "sprites/button_orange.png", "",
                                   kCaptionSize, &adCaption);
  AddImage(Rect(scene, "PopUpAdIcon", ad->gameObject(),
                {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kAdIconInset, 0}, {kAdIconSize, kAdIconSize}}),
           "sprites/icon_video_ad.png");
  // The caption of the ad look keeps clear of its icon.
  if (auto* r = adCaption->gameObject()->GetComponent<host::ui::RectTransform>()) {
    r->anchoredPosition = {kAdIconSize * 0.5f, 0.0f};
    r->sizeDelta = {-kAdIconSize, 0.0f};
  }
  host::ui::Button* close = w.close;
  scene.CreateObject("PopUpManager")->AddComponentWith<PopUpManager>([&](PopUpManager& p) {
    p.title = title;
    p.message = message;
    p.buttonText = {normalCaption, adCaption};
    p.button = {normal, ad};
    p.closeButton = close;
    p.popUp = box;
    p.normalButtonAppereance = normal->gameObject();
    p.adButtonAppereance = ad->gameObject();
  });
  box->SetActive(false);
}

}  // namespace scene
