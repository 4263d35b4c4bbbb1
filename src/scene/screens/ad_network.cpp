// The simulated ad network's own screens: the placeholder of a shown ad and the consent form.
#include "host/ad_placeholder.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {
constexpr host::Color kAdBackground{0.93f, 0.93f, 0.96f, 1.0f};
constexpr host::Color kFormShade{0.0f, 0.0f, 0.0f, 0.7f};
constexpr Box kAdText = Centred({0, 0}, {960, 400});
// Hangs from the top right corner, 30 in from the side and 60 down.
constexpr Box kClose{{1, 1}, {1, 1}, {1, 1}, {-30, -60}, {130, 130}};
// Sized by its anchors alone: 84% of the screen's width and 40% of its height.
constexpr Box kFormPanel{{0.08f, 0.3f}, {0.92f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// Fills the upper 60% of the panel, leaving the rest to the buttons; the negative size leaves 30
// free at each side.
constexpr Box kFormText{{0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -40}};
// This button and the next stand 0.23 of the panel's width from its middle. On a canvas 1080 wide
// the panel is about 907, the centres are 417 apart and the 360 wide buttons keep a gap of 57.
constexpr Box kAccept{{0.27f, 0}, {0.27f, 0}, {0.5f, 0}, {0, 50}, {360, 130}};
constexpr Box kReject{{0.73f, 0}, {0.73f, 0}, {0.5f, 0}, {0, 50}, {360, 130}};
constexpr int kAdTextSize = 64, kFormTextSize = 46, kButtonSize = 44;
}  // namespace

void BuildAdNetworkScreens(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "AdNetworkCanvas", nullptr, CanvasLayer::adNetwork);
  host::GameObject* ad = Stretch(scene, kAdPlaceholder, canvas);
  // As a raycast target the backdrop takes the taps that miss the close button, so they don't
  // reach the game behind it.
  AddImage(ad, nullptr, kAdBackground)->raycastTarget = true;
  host::ui::Text* text =
      Label(scene, "AdPlaceholderText", ad, kAdText, "", kAdTextSize, host::ui::TextAnchor::MiddleCenter);
  text->color = kInk;
  host::ui::Button* close =
      AddButton(scene, kAdPlaceholderClose, ad, kClose, "sprites/button_red.png", "X", 60);
  ad->SetActive(false);

  host::GameObject* form = Stretch(scene, kConsentForm, canvas);
  // The shade dims the game and also catches taps, so the form has to be answered through its
  // buttons.
  AddImage(form, nullptr, kFormShade)->raycastTarget = true;
  host::GameObject* panel = Rect(scene, "ConsentFormPanel", form, kFormPanel);
  AddImage(panel, "sprites/panel_inner.png");
  InkLabel(scene, "ConsentFormText", panel, kFormText,
           "Usamos datos para mostrarte anuncios.\n¿Das tu consentimiento?", kFormTextSize)
      ->alignment = host::ui::TextAnchor::MiddleCenter;
  host::ui::Button* accept =
      AddButton(scene, "ConsentAccept", panel, kAccept, "sprites/button_green.png", "ACEPTAR", kButtonSize);
  host::ui::Button* reject =
      AddButton(scene, "ConsentReject", panel, kReject, "sprites/button_red.png", "RECHAZAR", kButtonSize);
  form->SetActive(false);

  // The component lives on an object of its own, since both panels start inactive and would keep
  // it inactive as well.
  scene.CreateObject("AdNetworkScreens")->AddComponentWith<host::AdPlaceholder>([&](host::AdPlaceholder& p) {
    p.adPanel = ad;
    p.adText = text;
    p.closeButton = close;
    p.consentForm = form;
    p.acceptButton = accept;
    p.rejectButton = reject;
  });
}

}  // namespace scene
