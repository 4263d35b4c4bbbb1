#pragma once
// Small builders of interface objects, shared by the parts of the scene that make interface.
#include <string>

#include "host/math.h"
#include "host/scene.h"

namespace host::ui {
class Image;
class Text;
}  // namespace host::ui

namespace scene {

// Where a rectangle sits in its parent (canvas units of a 1080 × 1920 screen).
struct Box {
  host::Vector2 anchorMin{0.5f, 0.5f};
  host::Vector2 anchorMax{0.5f, 0.5f};
  host::Vector2 pivot{0.5f, 0.5f};
  host::Vector2 position{0.0f, 0.0f};
  host::Vector2 size{100.0f, 100.0f};
};

host::GameObject* Rect(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box);
// texture: a path under the assets folder, or null for a flat colour. Not a raycast target. The
// framed pictures (panels, buttons, bars) are drawn sliced with their borders.
host::ui::Image* AddImage(host::GameObject* go, const char* texture,
                          host::Color color = host::Color::White());
// Bold, centred, one line.
host::ui::Text* AddText(host::GameObject* go, const std::string& text, int size);
// A root canvas scaled from the reference screen, drawn at the sorting order.
host::GameObject* Canvas(host::Scene& scene, const std::string& name, host::GameObject* parent, int order);
// A rectangle filling its parent.
host::GameObject* Stretch(host::Scene& scene, const std::string& name, host::GameObject* parent);
// A rectangle over the screen's safe area (clear of notches and rounded corners) in a root canvas;
// what is laid out in it stays visible and touchable on any phone.
host::GameObject* SafeArea(host::Scene& scene, host::GameObject* canvas);

}  // namespace scene
