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
constexpr int kCaptionSize = 50;

}  // namespace

void BuildPopUp(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "PopUpCanvas", nullptr, CanvasLayer::popUp);
  Window w = AddWindow(scene, kPopUpName, "PopUp", canvas, DialogLook(kPanelSize), "", "PopUpCloseButton");
  host::GameObject* box = w.root;
  host::GameObject* panel = w.panel;
  host::ui::Text* title = w.title;
  title->fontSize = 50;  // the longest title, "DIAMANTES INSUFICIENTES!", fits the panel
  host::ui::Text* message = AddText(
      Rect(scene, "PopUpMessage", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 30}, {-100, -330}}), "", 44);
  message->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  host::ui::Text* normalCaption = nullptr;
  host::ui::Text* adCaption = nullptr;
  const Box main{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {560, 140}};
  host::ui::Button* normal =
      AddButton(scene, "PopUpButton", panel, main, "sprites/button_green.png", "", kCaptionSize, &normalCaption);
  host::ui::Button* ad =
      AddButton(scene, "PopUpAdButton", panel, main, "sprites/button_orange.png", "", kCaptionSize, &adCaption);
  AddImage(
      Rect(scene, "PopUpAdIcon", ad->gameObject(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {110, 110}}),
      "sprites/icon_video_ad.png");
  // The caption of the ad look keeps clear of its icon.
  if (auto* r = adCaption->gameObject()->GetComponent<host::ui::RectTransform>()) {
    r->anchoredPosition = {55.0f, 0.0f};
    r->sizeDelta = {-110.0f, 0.0f};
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
