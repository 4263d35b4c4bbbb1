#pragma once
// A panel holding one of every control, laid out for a portrait canvas of 1080×1920 units. The
// showcase and the benchmark build it; a change to a control shows up in both.
#include <string>
#include <vector>

#include "host/scene.h"

namespace host {
class Texture;
}

namespace host::ui {

class Button;
class CanvasGroup;
class Image;
class ScrollList;
class Slider;
class Text;
class TextField;
class Toggle;
class WheelPicker;

// Optional pictures; without them the controls are flat colours. Frames are drawn sliced.
struct GalleryPictures {
  const Texture* panel = nullptr;  // the panel's background
  float panelBorder = 40;
  const Texture* inset = nullptr;  // backgrounds of the list and the bars
  float insetBorder = 24;
  const Texture* button = nullptr;  // the button's background
  const Texture* lockedButton = nullptr;
  float buttonBorder = 32;
  const Texture* icon = nullptr;           // a small picture on the button (coin, gem...)
  const Texture* check = nullptr;          // the toggle's check mark
  std::vector<const Texture*> wheelIcons;  // one per wheel piece, may be shorter
};

struct WidgetGallery {
  GameObject* panel = nullptr;
  Text* title = nullptr;
  Text* spanish = nullptr;
  Button* button = nullptr;
  Text* buttonLabel = nullptr;
  Toggle* toggle = nullptr;
  Slider* slider = nullptr;
  Image* progress = nullptr;  // horizontal fill
  Image* cooldown = nullptr;  // radial fill
  TextField* field = nullptr;
  ScrollList* list = nullptr;
  WheelPicker* wheel = nullptr;
  CanvasGroup* lockedGroup = nullptr;
};

// The panel fills the lower part of parent (a canvas or a rectangle in it).
WidgetGallery BuildWidgetGallery(Scene& scene, Transform* parent, const GalleryPictures& pictures = {});

}  // namespace host::ui
