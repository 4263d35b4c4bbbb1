/*
 * Builds a fixed sample panel as a tree of scene objects under a given parent and hands back
 * pointers to the controls in it. Place and Stretch create an object with its rectangle; Picture,
 * Frame and Label add a graphic to such a rectangle. Apart from the wheel, a control sits on the
 * same object as its background picture. Parts that a control's initialiser points to are made
 * before that control. Pictures are optional: a null one gives a flat colour, a different inset or
 * no child at all.
 */
#include "host/ui/widget_gallery.h"

#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/scroll_list.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "host/ui/text_field.h"
#include "host/ui/toggle.h"
#include "host/ui/wheel_picker.h"

namespace host::ui {
namespace {

constexpr Color kPanel{0.10f, 0.12f, 0.22f, 0.88f};
constexpr Color kWidget{0.22f, 0.27f, 0.45f, 1.0f};
constexpr Color kAccent{1.0f, 0.78f, 0.20f, 1.0f};
constexpr Color kText{0.96f, 0.96f, 1.0f, 1.0f};

// A rectangle anchored at a point of its parent by its top-left corner.
RectTransform* Place(Scene& s, Transform* parent, const char* name, Vector2 anchor, Vector2 offset,
                     Vector2 size) {
  GameObject* o = s.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  // With both anchors on one point, sizeDelta is the size itself. Y grows upwards, so a top-left
  // anchor needs negative offsets: {40, -24} is 40 right of and 24 below the parent's corner.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0, 1};
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
  return rt;
}

RectTransform* Stretch(Scene& s, Transform* parent, const char* name, float inset = 0) {
  GameObject* o = s.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetStretch();
  // With stretched anchors sizeDelta is added to the parent's size, hence the minus: an inset of 8
  // makes the rectangle 16 smaller in width and height.
  rt->sizeDelta = {-2 * inset, -2 * inset};
  return rt;
}

Image* Picture(RectTransform* rt, Color c, const Texture* t = nullptr) {
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->color = c;
  img->sprite = t;
  return img;
}

// A frame picture drawn sliced, or the flat colour when there is no picture.
Image* Frame(RectTransform* rt, Color flat, const Texture* t, float border) {
  // White leaves the picture's own colours unchanged; the flat colour is used only when there is
  // no picture to tint.
  Image* img = Picture(rt, t ? Color::White() : flat, t);
  if (t) {
    img->type = ImageType::Sliced;
    img->border = Vector4(border);
  }
  return img;
}

Text* Label(RectTransform* rt, std::string_view text, int size, TextAnchor align, Color c = kText,
            bool bold = false) {
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = align;
  t->color = c;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  return t;
}

}  // namespace

WidgetGallery BuildWidgetGallery(Scene& s, Transform* parent, const GalleryPictures& pics) {
  WidgetGallery g;
  RectTransform* panel = Stretch(s, parent, "GalleryPanel");
  // Replaces the full stretch. On a 1080×1920 parent the panel is about 1015×816, and the fixed
  // offsets below count on that: the lowest controls end at 760 and the rightmost at 980.
  panel->anchorMin = {0.03f, 0.015f};
  panel->anchorMax = {0.97f, 0.44f};
  g.panel = panel->gameObject();
  Frame(panel, kPanel, pics.panel, pics.panelBorder);
  Transform* p = panel->transform();
  const Vector2 topLeft{0, 1};
  // Dark writing on a light panel picture, light writing on the flat dark panel.
  const Color ink = pics.panel ? Color{0.27f, 0.18f, 0.12f, 1} : kText;

  g.title = Label(Place(s, p, "Title", topLeft, {40, -24}, {940, 70}), "Panel de controles", 52,
                  TextAnchor::MiddleLeft, kAccent, true);
  // The accents, inverted marks and colour tag make a missing glyph or an unread tag visible here.
  g.spanish = Label(Place(s, p, "Spanish", topLeft, {40, -100}, {590, 140}),
                    "¡Hola! ¿Qué tal, niño? Año nuevo, <color=#e08a00>evolución dorada</color> y corazón.",
                    34, TextAnchor::UpperLeft, ink);

  // Button with an icon and a label.
  RectTransform* b = Place(s, p, "BuyButton", topLeft, {40, -250}, {290, 100});
  Frame(b, {0.25f, 0.66f, 0.35f, 1}, pics.button, pics.buttonBorder);
  g.button = b->gameObject()->AddComponent<Button>();
  // The anchor is the middle of the left edge and the pivot the top corner, so an offset of 36,
  // half of 72, centres the icon vertically. It takes no raycasts, which leaves the press to the
  // button's background.
  if (pics.icon)
    Picture(Place(s, b->transform(), "Icon", {0, 0.5f}, {14, 36}, {72, 72}), Color::White(), pics.icon)
        ->raycastTarget = false;
  // Beside an icon the label starts at 92 (14 + 72 and a gap of 6) and ends at 282 of 290; without
  // one it takes the full width.
  g.buttonLabel = Label(Place(s, b->transform(), "Label", {0, 0.5f}, {pics.icon ? 92.0f : 0.0f, 50},
                              {pics.icon ? 190.0f : 290.0f, 100}),
                        "Comprar", 38, TextAnchor::MiddleCenter, kText, true);
  g.buttonLabel->horizontalOverflow = HorizontalWrapMode::Overflow;

  // Toggle: a box with a check, and its caption.
  RectTransform* t = Place(s, p, "MusicToggle", topLeft, {360, -260}, {80, 80});
  Picture(t, kWidget);
  // The check is 68 units wide with a picture and 52 without, so the flat mark leaves more of the
  // box visible around it.
  Image* check = Picture(Stretch(s, t->transform(), "Check", pics.check ? 6.0f : 14.0f),
                         pics.check ? Color::White() : kAccent, pics.check);
  check->raycastTarget = false;
  g.toggle = t->gameObject()->AddComponentWith<Toggle>([check](Toggle& tg) { tg.graphic = check; });
  // Sets the starting state without raising a change event.
  g.toggle->SetIsOnWithoutNotify(true);
  Label(Place(s, p, "ToggleCaption", topLeft, {456, -260}, {180, 80}), "Música", 36, TextAnchor::MiddleLeft,
        ink);

  // Slider with fill and handle.
  RectTransform* sl = Place(s, p, "VolumeSlider", topLeft, {40, -385}, {590, 36});
  Picture(sl, kWidget);
  RectTransform* fill = Stretch(s, sl->transform(), "Fill");
  Picture(fill, kAccent)->raycastTarget = false;
  RectTransform* handle = Place(s, sl->transform(), "Handle", {0, 0.5f}, {0, 0}, {48, 64});
  // Replaces the corner pivot from Place, so that the handle's middle, not its top-left corner,
  // sits on the anchor point.
  handle->pivot = {0.5f, 0.5f};
  Picture(handle, kText)->raycastTarget = false;
  g.slider = sl->gameObject()->AddComponentWith<Slider>([&](Slider& x) {
    x.fillRect = fill;
    x.handleRect = handle;
  });
  g.slider->SetValueWithoutNotify(0.65f);
  Label(Place(s, p, "SliderCaption", topLeft, {40, -430}, {590, 44}), "Volumen", 30, TextAnchor::UpperLeft,
        ink);

  // Progress bar (horizontal fill) and a cooldown ring (radial fill).
  RectTransform* bar = Place(s, p, "ProgressBack", topLeft, {40, -485}, {590, 40});
  // The border is 12 and not insetBorder because the bar is only 40 high: two default borders of
  // 24 would need 48.
  Frame(bar, {0.05f, 0.05f, 0.1f, 1}, pics.inset, 12);
  g.progress = Picture(Stretch(s, bar->transform(), "Progress", 4), {0.35f, 0.8f, 1.0f, 1});
  g.progress->fillMethod = FillMethod::Horizontal;
  g.progress->fillAmount = 0.7f;
  RectTransform* ring = Place(s, p, "Cooldown", topLeft, {665, -350}, {120, 120});
  // The dimmed picture, and the same picture uncovered by a clockwise sweep from the top.
  Picture(ring, pics.icon ? Color{0.12f, 0.12f, 0.18f, 0.85f} : Color{0.05f, 0.05f, 0.1f, 1}, pics.icon);
  // With an icon the inset is 0, so the bright picture lies exactly over the dimmed one; the flat
  // version leaves a dark rim of 8.
  g.cooldown = Picture(Stretch(s, ring->transform(), "CooldownFill", pics.icon ? 0.0f : 8.0f),
                       pics.icon ? Color::White() : kAccent, pics.icon);
  g.cooldown->fillMethod = FillMethod::Radial360;
  g.cooldown->fillOrigin = Origin360Top;
  // The caption below repeats this value as fixed text, so change both together.
  g.cooldown->fillAmount = 0.62f;
  Label(Place(s, p, "CooldownCaption", topLeft, {800, -350}, {180, 120}), "Recarga\n62 %", 30,
        TextAnchor::MiddleLeft, ink);

  // Text field with a placeholder.
  RectTransform* f = Place(s, p, "CodeField", topLeft, {40, -545}, {590, 80});
  Picture(f, {0.95f, 0.95f, 0.98f, 1});
  // The typed text and the placeholder share one rectangle, so the hint stands exactly where
  // typing will appear.
  Text* typed =
      Label(Stretch(s, f->transform(), "Typed", 12), "", 34, TextAnchor::MiddleLeft, {0.1f, 0.1f, 0.15f, 1});
  Text* hint = Label(Stretch(s, f->transform(), "Placeholder", 12), "Código de regalo", 34,
                     TextAnchor::MiddleLeft, {0.45f, 0.45f, 0.5f, 1});
  g.field = f->gameObject()->AddComponentWith<TextField>([&](TextField& x) {
    x.textComponent = typed;
    x.placeholder = hint;
    x.maxLength = 12;
  });

  // A locked group: faded, and nothing in it can be pressed.
  RectTransform* locked = Place(s, p, "LockedGroup", topLeft, {40, -650}, {590, 110});
  g.lockedGroup = locked->gameObject()->AddComponentWith<CanvasGroup>([](CanvasGroup& cg) {
    cg.alpha = 0.45f;
    cg.interactable = false;
  });
  Picture(locked, kWidget);
  RectTransform* lb = Place(s, locked->transform(), "LockedButton", topLeft, {20, -15}, {550, 80});
  Frame(lb, {0.8f, 0.3f, 0.3f, 1}, pics.lockedButton, pics.buttonBorder);
  // An ordinary button with no setting of its own changed; the lock comes from the CanvasGroup on
  // its parent.
  lb->gameObject()->AddComponent<Button>();
  Label(Stretch(s, lb->transform(), "Label"), "Bloqueado hasta mañana", 34, TextAnchor::MiddleCenter, kText,
        true);

  // Scroll list of achievements.
  RectTransform* viewport = Place(s, p, "Achievements", topLeft, {665, -490}, {310, 270});
  Frame(viewport, {0.05f, 0.05f, 0.1f, 1}, pics.inset, pics.insetBorder);
  RectTransform* content = Stretch(s, viewport->transform(), "Content");
  g.list = viewport->gameObject()->AddComponentWith<ScrollList>([&](ScrollList& x) {
    x.content = content;
    x.spacing = 10;
    x.padding = 10;
  });
  // Rows start with no offset and no width, all on one spot, and rely on the Layout call after the
  // loop. Their heights alone add up to 8 × 70 = 560 against a viewport of 270, so the list has
  // something to scroll.
  for (int i = 1; i <= 8; ++i) {
    RectTransform* item = Place(s, content->transform(), "Item", topLeft, {0, 0}, {0, 70});
    Picture(item, kWidget);
    Label(Stretch(s, item->transform(), "Caption", 8), "Logro " + std::to_string(i), 30,
          TextAnchor::MiddleLeft);
  }
  g.list->Layout();

  // The prize wheel and its pointer.
  RectTransform* wheel = Place(s, p, "Wheel", topLeft, {665, -40}, {310, 310});
  wheel->pivot = {0.5f, 0.5f};  // it turns about its centre
  // Moving the pivot to the centre would shift the wheel, so the position moves by half its size,
  // to (820, -195), which keeps its top-left corner at (665, -40).
  wheel->anchoredPosition = {665 + 155, -40 - 155};
  g.wheel = wheel->gameObject()->AddComponentWith<WheelPicker>([&](WheelPicker& w) {
    static const Color colours[8] = {{0.95f, 0.40f, 0.35f, 1}, {1.0f, 0.75f, 0.30f, 1},
                                     {0.55f, 0.85f, 0.40f, 1}, {0.35f, 0.75f, 0.95f, 1},
                                     {0.65f, 0.50f, 0.95f, 1}, {0.95f, 0.55f, 0.80f, 1},
                                     {0.40f, 0.90f, 0.80f, 1}, {0.95f, 0.90f, 0.50f, 1}};
    static const char* labels[8] = {"25", "1", "50", "2", "100", "3", "10", "5"};
    for (int i = 0; i < 8; ++i) {
      // wheelIcons may hold fewer than eight entries; the remaining pieces get no icon.
      const Texture* icon = i < static_cast<int>(pics.wheelIcons.size()) ? pics.wheelIcons[i] : nullptr;
      // The values follow WheelPiece's field order. Weights run from 8 down to 1, 36 in all, so
      // the first piece wins 8 in 36 draws on average and the last 1 in 36.
      w.pieces.push_back({labels[i], icon, "", static_cast<float>(8 - i), colours[i]});
    }
    w.labelFontSize = 34;
  });
  // A child of the panel, not of the wheel, so it stays still while the wheel turns. Its middle is
  // at 805 + 15 = 820, the wheel's centre, and it reaches 26 units below the wheel's top edge.
  RectTransform* pointer = Place(s, p, "WheelPointer", topLeft, {805, -22}, {30, 44});
  Picture(pointer, Color::White())->raycastTarget = false;
  return g;
}

}  // namespace host::ui
