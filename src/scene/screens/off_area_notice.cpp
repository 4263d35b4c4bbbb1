// Where the notice of a Pux that lands in another area shows.
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/complex_ui_anims_manager.h"

namespace scene {
namespace {

// Left of the board and above its middle, clear of the splash card and the side buttons.
constexpr host::Vector2 kSpot{150, 200};

}  // namespace

void BuildOffAreaNotice(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "OffAreaCanvas", nullptr, CanvasLayer::offAreaNotice);
  host::GameObject* spot =
      Rect(scene, "OffAreaSpot", canvas, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, kSpot, kOffAreaNoticeSize});
  scene.CreateObject("ComplexUIAnimsManager")
      ->AddComponentWith<ComplexUIAnimsManager>([&](ComplexUIAnimsManager& c) {
        c.animOffAreaCanvas = spot;
        c.offAreaParent = canvas->transform();
      });
}

}  // namespace scene
