// The ad-wait overlay: shown while an ad is prepared; counts the seconds and, from the 10th, offers
// to give up.
#include "ads/loading_screens.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {
constexpr host::Color kShade{0.0f, 0.0f, 0.0f, 0.8f};
constexpr Box kText = Centred({0, 120}, {900, 220});
constexpr Box kCancel = Centred({0, -140}, {420, 130});
constexpr int kTextSize = 64, kCancelSize = 48;
}  // namespace

host::GameObject* BuildAdWaitOverlay(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "AdWaitCanvas", nullptr, CanvasLayer::adWait);
  host::GameObject* overlay = Stretch(scene, kAdWaitOverlay, canvas);
  AddImage(overlay, nullptr, kShade)->raycastTarget = true;  // the paused game takes no touches
  host::ui::Text* text =
      Label(scene, "AdWaitText", overlay, kText, "", kTextSize, host::ui::TextAnchor::MiddleCenter);
  host::ui::Button* cancel =
      AddButton(scene, kAdWaitCancel, overlay, kCancel, "sprites/button_red.png", "CANCELAR", kCancelSize);
  LoadingAdBanner* banner = overlay->AddComponentWith<LoadingAdBanner>([&](LoadingAdBanner& b) {
    b.loadingText = text;
    b.cancelButton = cancel->gameObject();
  });
  cancel->onClick.Add([banner] { banner->CancelAd(); });
  cancel->gameObject()->SetActive(false);
  overlay->SetActive(false);
  return overlay;
}

}  // namespace scene
