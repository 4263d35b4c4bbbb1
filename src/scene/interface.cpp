/*
 * Builds the game's interface once, as a tree of scene objects under two roots, and hands back
 * pointers to the parts other code needs. Small helpers each make one object or add one component;
 * BuildInterface stacks them from canvas to bar to slot to text. The display widgets are gathered
 * in locals along the way and given to a DataDisplayer at the end, so that step has to stay last.
 * Area buttons act on the camera rig through click handlers that keep its raw pointer, so a rig
 * that is passed in must outlive them.
 */
#include "scene/interface.h"

#include <string>

#include "core/data_displayer.h"
#include "core/world_camera_position.h"
#include "host/render.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "scene/game_scene.h"
#include "scene/interface_parts.h"

namespace scene {
namespace {

// Canvas units follow a 1080 × 1920 portrait screen.
constexpr host::Vector2 kReference{1080.0f, 1920.0f};

// Null when no renderer runs, so the interface can still be built, without pictures.
const host::Texture* Texture(const char* path) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadTexture(path) : nullptr;
}

}  // namespace

// A null parent makes a root object. Where the two anchors meet, size is the rectangle's own size;
// where they are apart it is added to the span between them, so a negative size insets it.
host::GameObject* Rect(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box) {
  host::GameObject* go = scene.CreateObject(name, parent ? parent->transform() : nullptr);
  go->AddComponentWith<host::ui::RectTransform>([&](host::ui::RectTransform& r) {
    r.anchorMin = box.anchorMin;
    r.anchorMax = box.anchorMax;
    r.pivot = box.pivot;
    r.anchoredPosition = box.position;
    r.sizeDelta = box.size;
  });
  return go;
}

host::ui::Image* AddImage(host::GameObject* go, const char* texture, host::Color color) {
  return go->AddComponentWith<host::ui::Image>([&](host::ui::Image& i) {
    i.sprite = texture ? Texture(texture) : nullptr;
    i.color = color;
    // Pictures let touches through by default, so icons and bars cannot block a button; a button
    // turns this back on for its own picture.
    i.raycastTarget = false;
  });
}

host::ui::Text* AddText(host::GameObject* go, const std::string& text, int size) {
  return go->AddComponentWith<host::ui::Text>([&](host::ui::Text& t) {
    t.SetText(text);
    t.fontSize = size;
    t.fontStyle = host::ui::FontStyle::Bold;
    t.alignment = host::ui::TextAnchor::MiddleCenter;
    t.horizontalOverflow = host::ui::HorizontalWrapMode::Overflow;
  });
}

// Higher orders draw over lower ones: the currency canvas is 10, the areas 11, the tutorial 20.
host::GameObject* Canvas(host::Scene& scene, const std::string& name, host::GameObject* parent, int order) {
  host::GameObject* go = scene.CreateObject(name, parent ? parent->transform() : nullptr);
  go->AddComponentWith<host::ui::Canvas>([&](host::ui::Canvas& c) { c.sortingOrder = order; });
  go->AddComponentWith<host::ui::CanvasScaler>([](host::ui::CanvasScaler& s) {
    s.referenceResolution = kReference;
    // 0 matches the width alone: the canvas is 1080 units wide on any screen and only its height
    // varies. A 540 × 1200 screen gives 1080 × 2400 units.
    s.matchWidthOrHeight = 0.0f;
  });
  return go;
}

host::GameObject* Stretch(host::Scene& scene, const std::string& name, host::GameObject* parent) {
  return Rect(scene, name, parent, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
}

namespace {

// A crate bar: its fill and the object shown when the bar is full.
void CrateBar(host::Scene& scene, host::GameObject* parent, const std::string& name, float x, const char* icon,
              host::ui::Image*& fill, host::GameObject*& full) {
  // Hangs from the canvas's top edge, 34 units under the currency bar, which ends at 16 + 120 =
  // 136. With x at -250 and 250 the two bars leave 40 units between them.
  host::GameObject* bar = Rect(scene, name, parent, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {x, -170.0f}, {460.0f, 70.0f}});
  AddImage(bar, "sprites/progress_bar_bg.png");
  // 16 units smaller than the bar both ways, so 8 units of the background show as a frame on each
  // side.
  host::GameObject* fillObject = Rect(scene, name + "Fill", bar, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-16.0f, -16.0f}});
  fill = AddImage(fillObject, "sprites/progress_bar_fill.png");
  // Progress shows through fillAmount, cutting the picture horizontally; the rectangle itself
  // keeps its size.
  fill->fillMethod = host::ui::FillMethod::Horizontal;
  fill->fillAmount = 0.0f;
  host::GameObject* iconObject = Rect(scene, name + "Icon", bar, {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f}});
  AddImage(iconObject, icon);
  // Made after the fill and the icon so that it lies over them, and hidden because the bar starts
  // empty.
  full = Rect(scene, name + "Full", bar, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
  AddText(full, "LLENO", 40);
  full->SetActive(false);
}

}  // namespace

Interface BuildInterface(host::Scene& scene, WorldCameraPosition* cameraRig) {
  Interface ui;
  ui.gameInterface = scene.CreateObject("GameInterface");

  // ---- currency bar and crate bars
  host::GameObject* currencyCanvas = Canvas(scene, "CurrencyCanvas", ui.gameInterface, 10);
  host::GameObject* bar =
      Rect(scene, "CurrencyBar", currencyCanvas, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {-32.0f, 120.0f}});
  AddImage(bar, "sprites/panel.png", {0.1f, 0.1f, 0.2f, 0.6f});
  const char* icons[4] = {"sprites/icon_coin.png", "sprites/icon_diamond.png", "sprites/icon_ticket.png",
                          "sprites/icon_skipper.png"};
  std::array<host::ui::Text*, 4> texts{};
  for (int i = 0; i < 4; ++i) {
    // Each slot takes a quarter of the bar through its anchors. The bar is 1080 - 32 = 1048 wide,
    // so slot 1 spans 0.25 to 0.5, which is 262 units, less 12 for the gap: 250.
    const float from = i / 4.0f, to = (i + 1) / 4.0f;
    host::GameObject* slot = Rect(scene, std::string(kCurrencyTextNames[static_cast<size_t>(i)]) + "Slot", bar,
                                  {{from, 0.0f}, {to, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-12.0f, -12.0f}});
    host::GameObject* icon = Rect(scene, std::string(kCurrencyTextNames[static_cast<size_t>(i)]) + "Icon", slot,
                                  {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {4.0f, 0.0f}, {84.0f, 84.0f}});
    AddImage(icon, icons[i]);
    // Keeps the number clear of the icon, which ends at 4 + 84 = 88. In a slot 250 wide the text
    // is 158 wide and shifted 44 right, so it runs from 90 to 248.
    host::GameObject* text = Rect(scene, kCurrencyTextNames[static_cast<size_t>(i)], slot,
                                  {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {44.0f, 0.0f}, {-92.0f, 0.0f}});
    texts[static_cast<size_t>(i)] = AddText(text, "0", 52);
  }
  host::ui::Image* boxFill = nullptr;
  host::ui::Image* powerBoxFill = nullptr;
  host::GameObject* boxFull = nullptr;
  host::GameObject* powerBoxFull = nullptr;
  CrateBar(scene, currencyCanvas, "BoxBar", -250.0f, "sprites/crate_wood.png", boxFill, boxFull);
  CrateBar(scene, currencyCanvas, "PowerBoxBar", 250.0f, "sprites/crate_metal.png", powerBoxFill, powerBoxFull);

  // ---- area buttons
  host::GameObject* areaCanvas = Canvas(scene, "AreaCanvas", ui.gameInterface, 11);
  const char* labels[4] = {"Área 1", "Área 2", "Área 3", "Etéreo"};
  // The three areas in a centred row; the ethereal view (shown once it opens) above the middle one.
  const host::Vector2 buttonPositions[4] = {{-260.0f, 60.0f}, {0.0f, 60.0f}, {260.0f, 60.0f}, {0.0f, 200.0f}};
  // The index is the view number: names, labels, positions and the click handler all go by it, so
  // their orders must change together.
  for (int a = 0; a < 4; ++a) {
    host::GameObject* button = Rect(scene, kAreaButtonNames[static_cast<size_t>(a)], areaCanvas,
                                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, buttonPositions[a], {230.0f, 120.0f}});
    host::ui::Image* image = AddImage(button, a == 3 ? "sprites/button_purple.png" : "sprites/button_green.png");
    // Without this the button's picture would let the touch pass.
    image->raycastTarget = true;
    auto* b = button->AddComponent<host::ui::Button>();
    // The index is captured by value because the handler runs long after the loop variable is
    // gone. With a null rig the button does nothing.
    b->onClick.Add([cameraRig, a] {
      if (cameraRig) cameraRig->ChangeWorld0View(a);
    });
    AddText(Stretch(scene, std::string(kAreaButtonNames[static_cast<size_t>(a)]) + "Label", button), labels[a], 44);
    ui.areaButtons.push_back(b);
  }

  // ---- the tutorial's interface (its content comes with the tutorial)
  ui.tutorialInterface = scene.CreateObject("TutorialInterface");
  Canvas(scene, "TutorialCanvas", ui.tutorialInterface, 20);
  ui.tutorialInterface->SetActive(false);

  // Made without a parent, so switching gameInterface off does not switch it off too. The texts
  // keep the order of kCurrencyTextNames.
  ui.dataDisplayer = scene.CreateObject("DataDisplayer")->AddComponentWith<DataDisplayer>([&](DataDisplayer& d) {
    d.displayText = texts;
    d.fillbar_box = boxFill;
    d.fillbar_powerbox = powerBoxFill;
    d.fullBox = boxFull;
    d.fullPowerBox = powerBoxFull;
    d.allCanvas = {currencyCanvas, areaCanvas};
  });
  return ui;
}

}  // namespace scene
