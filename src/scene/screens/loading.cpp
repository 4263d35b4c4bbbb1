// The start-up loading screen: the game's name over a bar that fills in 3 seconds.
#include "ads/loading_screens.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {
// Builds the screen hidden, as a full-size backdrop with the title and a bar, and leaves running
// it to FakeLoadingScreen. That component gets the screen and the slider, and moving the slider
// resizes the bar's fill.
constexpr host::Color kBackground{0.16f, 0.2f, 0.35f, 1.0f};
constexpr host::Color kBarBack{0.05f, 0.05f, 0.1f, 1.0f};
constexpr host::Color kBarFill{0.35f, 0.8f, 1.0f, 1.0f};
constexpr Box kTitle = Centred({0, 200}, {800, 220});
constexpr Box kBar = Centred({0, -80}, {760, 60});
constexpr int kTitleSize = 160;
}  // namespace

void BuildLoadingScreen(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "LoadingCanvas", nullptr, CanvasLayer::loading);
  host::GameObject* screen = Stretch(scene, kLoadingScreen, canvas);
  AddImage(screen, nullptr, kBackground)->raycastTarget = true;
  Label(scene, "LoadingTitle", screen, kTitle, "PUX", kTitleSize, host::ui::TextAnchor::MiddleCenter);
  host::GameObject* bar = Rect(scene, "LoadingBar", screen, kBar);
  AddImage(bar, nullptr, kBarBack);
  host::GameObject* fill = Stretch(scene, "LoadingBarFill", bar);
  AddImage(fill, nullptr, kBarFill);
  // The slider sits on the bar and drives the fill's rectangle, so the fill must be created first.
  host::ui::Slider* slider = bar->AddComponentWith<host::ui::Slider>(
      [&](host::ui::Slider& s) { s.fillRect = fill->GetComponent<host::ui::RectTransform>(); });
  // The bar only displays progress; the player can't drag it.
  slider->interactable = false;
  screen->SetActive(false);
  // On an object of its own, so it stays active while the screen is off.
  scene.CreateObject("FakeLoadingScreen")->AddComponentWith<FakeLoadingScreen>([&](FakeLoadingScreen& f) {
    f.loadingScreen = screen;
    f.slider = slider;
  });
}

}  // namespace scene
