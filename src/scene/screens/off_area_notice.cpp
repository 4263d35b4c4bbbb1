// Where the notice of a Pux that lands in another area shows.
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/complex_ui_anims_manager.h"

namespace scene {

void BuildOffAreaNotice(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "OffAreaCanvas", nullptr, CanvasLayer::offAreaNotice);
  // Left of the board, clear of the splash card and the buttons on the right.
  host::GameObject* spot =
      Rect(scene, "OffAreaSpot", canvas, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {150, 200}, {220, 220}});
  scene.CreateObject("ComplexUIAnimsManager")
      ->AddComponentWith<ComplexUIAnimsManager>([&](ComplexUIAnimsManager& c) {
        c.animOffAreaCanvas = spot;
        c.offAreaParent = canvas->transform();
      });
}

}  // namespace scene
