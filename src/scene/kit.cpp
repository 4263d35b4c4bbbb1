/*
 * Makes the scene's interface objects from a few layers of builders. Rect creates an object with
 * its rectangle, AddImage and AddText put one component on it, and buttons, windows, lists and
 * rows are composed from those. Builders return raw pointers for the caller to wire up, and
 * children are made in drawing order, back to front. A window is built closed and then shown or
 * hidden through its root. For a list, the returned object is the inner content, and FitToRows and
 * AddRow depend on being given exactly that one.
 */
#include "scene/kit.h"

#include <algorithm>

#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_list.h"
#include "ui/canvas_helper.h"
#include "ui/fit_panel_to_list.h"
#include "ui/ui_touch_element.h"
#include "ui/window_ui_pop_up.h"

namespace scene {
namespace {

// Canvas units follow a 1080 × 1920 portrait screen.
constexpr host::Vector2 kReference{1080.0f, 1920.0f};

// The framed pictures and their 9-slice borders (assets/sprites/README.md): drawn sliced, their
// corners keep their shape at any size.
float SliceBorder(std::string_view path) {
  // An entry matches by the start of the path, so one line covers a family:
  // "sprites/button_red.png" and "sprites/button_green.png" both get 32. The first match wins, so
  // a longer prefix must stand before a shorter one that it begins with.
  struct Framed {
    std::string_view prefix;
    float border;
  };
  static constexpr Framed kFramed[] = {{"sprites/panel.png", 40.0f},
                                       {"sprites/panel_inner.png", 24.0f},
                                       {"sprites/button_", 32.0f},
                                       {"sprites/progress_bar_", 18.0f}};
  for (const Framed& f : kFramed)
    if (path.substr(0, f.prefix.size()) == f.prefix) return f.border;
  // Zero means the picture is not framed and AddImage leaves it unsliced.
  return 0.0f;
}

// A window's shade: dims the game and takes every touch while the window is open.
constexpr host::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
// A list's rows start under the window's title and end above its bottom edge.
constexpr float kListTop = 140.0f;
constexpr float kListBottom = 30.0f;
// Rows keep 4 % of the list's width free on each side, their panel a little see-through.
constexpr float kRowInset = 0.04f;
constexpr float kRowSettleRate = 16.0f;  // rows glide to a new place in about a fifth of a second
constexpr host::Color kRowTint{1.0f, 1.0f, 1.0f, 0.9f};
// A label shrinks to fit its box, down to three fifths of its size and never below this (canvas
// units: about 11 pixels on a 540-wide phone).
constexpr int kSmallestText = 22;
// Of a price button's currency icon from its top and bottom edges.
constexpr float kPriceIconInset = 14.0f;

}  // namespace

host::GameObject* Rect(host::Scene& scene, const std::string& name, host::GameObject* parent,
                       const Box& box) {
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
    i.sprite = texture ? LoadTexture(texture) : nullptr;
    i.color = color;
    // Pictures let touches through unless the caller says otherwise, as AddButton and a window's
    // shade do.
    i.raycastTarget = false;
    // A null texture must not reach SliceBorder, since a string_view cannot be made from a null
    // pointer.
    if (const float border = texture ? SliceBorder(texture) : 0.0f; border > 0.0f) {
      i.type = host::ui::ImageType::Sliced;
      i.border = {border, border, border, border};
    }
  });
}

host::ui::Text* AddText(host::GameObject* go, const std::string& text, int size) {
  return go->AddComponentWith<host::ui::Text>([&](host::ui::Text& t) {
    t.SetText(text);
    t.fontSize = size;
    t.fontStyle = host::ui::FontStyle::Bold;
    t.alignment = host::ui::TextAnchor::MiddleCenter;
    t.horizontalOverflow = host::ui::HorizontalWrapMode::Overflow;
    t.resizeTextForBestFit = true;
    // Multiplied before dividing, as 3 / 5 alone is 0 in whole numbers. Size 40 may shrink to 24
    // and size 64 to 38; size 30 would give 18, so the floor of 22 holds.
    t.resizeTextMinSize = std::max(kSmallestText, size * 3 / 5);
  });
}

host::ui::Text* Label(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                      const std::string& text, int size, host::ui::TextAnchor align) {
  host::ui::Text* t = AddText(Rect(scene, name, parent, box), text, size);
  t->alignment = align;
  return t;
}

host::GameObject* Canvas(host::Scene& scene, const std::string& name, host::GameObject* parent,
                         CanvasLayer layer) {
  host::GameObject* go = scene.CreateObject(name, parent ? parent->transform() : nullptr);
  // The order is looked up by the layer's place in the enum, so a layer added there needs its
  // number at the same place in CanvasOrder's table. For example, windows is entry 6 and draws at
  // 40.
  go->AddComponentWith<host::ui::Canvas>([&](host::ui::Canvas& c) { c.sortingOrder = CanvasOrder(layer); });
  go->AddComponentWith<host::ui::CanvasScaler>([](host::ui::CanvasScaler& s) {
    s.referenceResolution = kReference;
    s.matchWidthOrHeight = 0.0f;
  });
  return go;
}

host::GameObject* Stretch(host::Scene& scene, const std::string& name, host::GameObject* parent) {
  return Rect(scene, name, parent, kFill);
}

// Starts out filling the canvas and leaves the fitting to CanvasHelper, so content belongs under
// the returned object and not directly under the canvas.
host::GameObject* SafeArea(host::Scene& scene, host::GameObject* canvas) {
  host::GameObject* safe = Stretch(scene, canvas->name + "SafeArea", canvas);
  safe->AddComponent<CanvasHelper>();
  return safe;
}

host::Sprite LoadSprite(std::string_view path, float pixelsPerUnit) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadSprite(path, pixelsPerUnit) : host::Sprite{};
}

const host::Texture* LoadTexture(std::string_view path) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadTexture(path) : nullptr;
}

// The texture is looked up by name before it is made, so repeated calls share one. At one pixel
// per unit the sprite is one world unit square, which makes an object's scale its drawn size.
// Without a renderer the sprite is empty.
host::Sprite WhiteSprite() {
  host::Renderer* r = host::Renderer::Current();
  if (!r) return {};
  const host::Texture* t = r->FindTexture("white_pixel");
  if (!t) t = r->CreateTexture("white_pixel", 1, 1, {255, 255, 255, 255});
  host::Sprite sprite;
  sprite.texture = t;
  sprite.pixelsPerUnit = 1.0f;
  return sprite;
}

host::ui::Button* AddButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                            const Box& box, const char* picture, const std::string& caption, int captionSize,
                            host::ui::Text** captionText) {
  host::GameObject* go = Rect(scene, name, parent, box);
  // The picture is what catches the finger. The caption is a child that is no raycast target, so a
  // tap on the words still reaches the picture.
  AddImage(go, picture)->raycastTarget = true;
  go->AddComponent<UITouchElement>();
  auto* button = go->AddComponent<host::ui::Button>();
  // Asking for captionText makes the label even when the caption is empty, so a caller can fill it
  // in later.
  if (!caption.empty() || captionText) {
    host::ui::Text* t = AddText(Stretch(scene, name + "Label", go), caption, captionSize);
    if (captionText) *captionText = t;
  }
  return button;
}

void MarkStillWindow(host::GameObject* window) {
  window->AddComponentWith<WindowUIPopUp>([](WindowUIPopUp& w) { w.triggerOnAwake = false; });
}

// Builds shade, panel, title and close button under one root, in that order, so the panel lies
// over the shade. The caller opens the window by activating the root.
Window AddWindow(host::Scene& scene, const std::string& rootName, const std::string& prefix,
                 host::GameObject* canvas, const WindowLook& look, const std::string& title,
                 const std::string& closeName) {
  Window w;
  w.root = Stretch(scene, rootName, canvas);
  // Closed before its parts are made: a window made open would play its opening sound at build,
  // drawing from the game's random numbers, so every new window would move a seeded run.
  w.root->SetActive(false);
  host::GameObject* shade = Stretch(scene, prefix + "Shade", w.root);
  // The panel's picture is no raycast target, so a touch on the panel that misses its buttons also
  // ends here and not on the interface below.
  AddImage(shade, nullptr, kShade)->raycastTarget = true;
  shade->AddComponent<UITouchElement>();
  w.panel = Rect(scene, prefix + "Panel", w.root, look.panel);
  AddImage(w.panel, "sprites/panel.png", look.tint);
  // One WindowUIPopUp either way: on the panel when it grows in, on the root with its trigger off
  // when it does not.
  if (look.growsIn)
    w.panel->AddComponent<WindowUIPopUp>();
  else
    MarkStillWindow(w.root);
  w.title = AddText(Rect(scene, prefix + "Title", w.panel, look.title), title, 64);
  if (look.closeBacking) {
    // With a backing, the backing is the button's picture and the icon lies on top as a child;
    // without one, the icon itself is the button.
    w.close = AddButton(scene, closeName, w.panel, look.close, look.closeBacking);
    AddImage(Stretch(scene, closeName + "Icon", w.close->gameObject()), "sprites/icon_close.png");
  } else {
    w.close = AddButton(scene, closeName, w.panel, look.close, "sprites/icon_close.png");
  }
  host::GameObject* root = w.root;
  // Closing only hides the window, so its contents are kept for the next opening. The handler
  // captures the root pointer by value, because the local Window is gone once this function
  // returns.
  w.close->onClick.Add([root] { root->SetActive(false); });
  return w;
}

host::GameObject* RowList(host::Scene& scene, const std::string& name, host::GameObject* panel,
                          float spacing) {
  return RowListBelow(scene, name, panel, kListTop, spacing);
}

host::GameObject* RowListBelow(host::Scene& scene, const std::string& name, host::GameObject* panel,
                               float top, float spacing) {
  // Hung from the panel's top edge, with the height being the panel's less both margins. In a
  // panel 1000 units tall with top at 140, the list starts 140 down and is 1000 - 140 - 30 = 830
  // tall.
  host::GameObject* viewport =
      Rect(scene, name, panel, {{0, 0}, {1, 1}, {0.5f, 1}, {0, -top}, {0, -top - kListBottom}});
  AddImage(viewport, nullptr, {0, 0, 0, 0})->raycastTarget = true;  // drags on the gaps scroll too
  // Pinned to the viewport's top with no height of its own yet. It is made before the ScrollList,
  // which needs its rectangle.
  host::GameObject* content =
      Rect(scene, name + "Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  viewport->AddComponentWith<host::ui::ScrollList>([&](host::ui::ScrollList& l) {
    l.content = content->GetComponent<host::ui::RectTransform>();
    l.spacing = spacing;
  });
  return content;
}

// The ScrollList sits on the viewport, the parent of the content object, so rows must be what
// RowList or RowListBelow returned; a single row or the viewport would lead to the wrong parent.
// The settle rate is set on this list alone.
void FitToRows(host::GameObject* panel, host::GameObject* rows) {
  auto* list = rows->transform()->parent()->gameObject()->GetComponent<host::ui::ScrollList>();
  list->settleRate = kRowSettleRate;
  panel->AddComponentWith<FitPanelToList>([&](FitPanelToList& f) { f.list = list; });
}

host::GameObject* AddRow(host::Scene& scene, const std::string& name, host::GameObject* list, float height) {
  // The width comes from the anchors, 4 % to 96 %, so a row follows its list's width: in
  // kListWindow the panel is 0.9 × 1080 = 972 wide and a row about 894. Every row is made at the
  // top, and placing them is the list's work.
  host::GameObject* row = Rect(
      scene, name, list, {{kRowInset, 1.0f}, {1.0f - kRowInset, 1.0f}, {0.5f, 1.0f}, {0, 0}, {0, height}});
  AddImage(row, "sprites/panel_inner.png", kRowTint);
  return row;
}

host::ui::Text* InkLabel(host::Scene& scene, const std::string& name, host::GameObject* parent,
                         const Box& box, const std::string& text, int size) {
  host::ui::Text* t = Label(scene, name, parent, box, text, size);
  t->color = kInk;
  return t;
}

// The layout takes box.size.y as the button's height, so the box's top and bottom anchors must be
// equal; a box stretched vertically would give a wrong icon size.
PriceButton AddPriceButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                           const Box& box, const char* picture, const char* currencyIcon,
                           const std::string& priceName, const std::string& price, int size) {
  PriceButton b;
  b.button = AddButton(scene, name, parent, box, picture);
  // AddButton returns only the button, so its picture is fetched back from the same object.
  b.image = b.button->gameObject()->GetComponent<host::ui::Image>();
  // The icon a square of the button's height less its frame, the price in the rest.
  const float icon = box.size.y - 2 * kPriceIconInset;
  // A button 100 units tall gets an icon of 100 - 28 = 72, standing from 18 to 90 across.
  b.icon = AddImage(Rect(scene, name + "Icon", b.button->gameObject(),
                         {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kPriceIconInset + 4, 0}, {icon, icon}}),
                    currencyIcon);
  // The price starts just past the icon: 72 + 14 + 8 = 94 for that button. Its width is the
  // button's less 94 and a right margin of 14, so on a button 240 wide it runs from 94 to 226.
  const float left = icon + kPriceIconInset + 8;
  b.price = Label(scene, priceName, b.button->gameObject(),
                  {{0, 0}, {1, 1}, {0, 0.5f}, {left, 0}, {-left - 14, -8}}, price, size,
                  host::ui::TextAnchor::MiddleCenter);
  return b;
}

}  // namespace scene
