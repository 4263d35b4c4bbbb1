// The customization window: the edited stage's name and preview between the arrows, the hue slider,
// the gold look on / off, and one row per cosmetic with its picture, name, price and currency icon
// and its buy / apply / remove buttons.
#include <string>
#include <vector>

#include "creatures/pux.h"
#include "creatures/pux_dummy_prefs.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "progression/customization_manager.h"
#include "scene/build_progression.h"
#include "scene/content.h"
#include "scene/kit.h"
#include "scene/progression_content.h"
#include "scene/screens.h"
#include "ui/pux_preview_image.h"

namespace scene {
namespace {

// From the panel's top: the name, the preview square with an arrow either side, the hue and gold
// rows, then the list of cosmetics to the bottom.
constexpr float kNameY = -160.0f;
constexpr float kPreviewY = -420.0f;
// From the panel's middle to each arrow's centre. An arrow 130 wide starts 285 from the middle, so
// the preview square stays clear of both while it is under 570 wide.
constexpr float kArrowApart = 350.0f;
constexpr host::Vector2 kArrowSize{130, 130};
constexpr float kHueY = -710.0f;
constexpr float kGoldY = -820.0f;
// A positive distance down from the panel's top, unlike the negative y values above. The gold
// buttons are 100 high around -820 and end at 870, which leaves 30 before the list.
constexpr float kRowsTop = 900.0f;
constexpr float kRowHeight = 130.0f;
constexpr host::Color kPreviewBackdrop{0.55f, 0.78f, 0.5f, 1.0f};
constexpr host::Color kHueFill{1.0f, 0.6f, 0.9f, 1.0f};

// The pivot is the box's centre, so the position names the centre and not the top edge: the name,
// 80 high at -160, covers 120 to 200 below the panel's top.
constexpr Box Top(host::Vector2 position, host::Vector2 size) {
  return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, position, size};
}
// A box of its own size on the row's vertical middle, `x` from its left (or, negative, right) edge.
constexpr Box InRow(float x, host::Vector2 size) {
  // The sign of x picks the edge, and x then measures to the box's centre. InRow(75, {110, 110})
  // covers 20 to 130 from the left; InRow(-130, {230, 100}) covers 15 to 245 from the right. Zero
  // counts as left.
  const float side = x < 0 ? 1.0f : 0.0f;
  return {{side, 0.5f}, {side, 0.5f}, {0.5f, 0.5f}, {x, 0}, size};
}

// Used for object names only. Any place other than 0 reads as "Hand", so a third place would share
// the hand's names.
const char* PlaceName(int place) {
  return place == 0 ? "Head" : "Hand";
}

// The preview model of a stage: its picture in the stage's hue, a disabled Pux that names the
// stage for the rows and holders (never on the board), and the cosmetics of both places.
host::GameObject* PreviewModel(host::Scene& scene, const Content& content, size_t stage,
                               host::GameObject* frame, Pux*& pux) {
  // Each stage's model is stretched over the same frame, so they lie on top of one another and
  // start hidden.
  host::GameObject* model = Stretch(scene, "PreviewPux" + std::to_string(stage), frame);
  model->SetActive(false);
  const host::Texture* picture = LoadTexture(content.stages[stage].sprite);
  host::ui::Image* image = AddImage(model, nullptr);
  model->AddComponentWith<PuxPreviewImage>([&](PuxPreviewImage& v) {
    v.image = image;
    v.picture = picture;
    v.stage = static_cast<int>(stage);
  });
  pux = model->AddComponentWith<Pux>([&](Pux& x) {
    x.evolutionIndex = static_cast<int>(stage);
    x.puxName = content.stages[stage].name;
  });
  pux->SetEnabled(false);
  // The place number does three jobs: it picks the holder type, indexes the progression's
  // cosmetics and is cast to CosmeticPlace. Those three orders must agree.
  for (int place = 0; place < 2; ++place) {
    host::GameObject* point = Stretch(scene, std::string(PlaceName(place)) + "Cosmetics", model);
    if (place == 0)
      point->AddComponent<HeadCosmeticsHolder>();
    else
      point->AddComponent<HandCosmeticsHolder>();
    // Both vectors follow the order of the cosmetics list. SlotRow numbers its rows from the same
    // list, so index i means the same cosmetic in a row and on each model.
    std::vector<host::GameObject*> items;
    std::vector<host::ui::RectTransform*> boxes;
    const auto& list = content.progression->cosmetics[static_cast<size_t>(place)];
    for (size_t i = 0; i < list.size(); ++i) {
      // Anchors and pivot are at the bottom-left, so positions count from that corner of the
      // preview. The size stays zero until placeItems sets it.
      host::GameObject* item = Rect(scene, std::string(PlaceName(place)) + "Item" + std::to_string(i), point,
                                    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
      AddImage(item, list[i].picture.c_str());
      item->SetActive(false);
      items.push_back(item);
      boxes.push_back(item->GetComponent<host::ui::RectTransform>());
    }
    model->AddComponentWith<CosmeticHolder>([&](CosmeticHolder& h) {
      h.cosmeticPlace = static_cast<CosmeticPlace>(place);
      h.puxScript = pux;
      h.puxCosmetics = items;
      // Nothing is placed here: the closure keeps the boxes and the picture's pointer and works
      // out the fit on each call. The boxes are moved into it, so they must not be used after this
      // point.
      h.placeItems = [picture, place, boxes = std::move(boxes)] {
        const CosmeticFit fit = FitCosmetic(picture, static_cast<CosmeticPlace>(place));
        // The fit is in fractions of the preview's side. The frame is built as a kPreviewSize
        // square, so one factor serves both axes; a frame of another size would put the items off
        // the picture.
        const float side = kPreviewSize;
        const float size = fit.size * side;
        // The grip lands on the anchor: the item's bottom-left is the anchor less the grip.
        const host::Vector2 grip = CosmeticGrip(static_cast<CosmeticPlace>(place));
        for (host::ui::RectTransform* box : boxes) {
          // Say the side is 400, fit.size 0.5, the anchor {0.5, 0.8} and the grip {0.5, 0.25}: the
          // item is 200 wide, and its corner goes to {200, 320} - {100, 50} = {100, 270}.
          box->anchoredPosition = fit.anchor * side - grip * size;
          box->sizeDelta = {size, size};
        }
      };
    });
  }
  return model;
}

// Returns the slider without a listener; BuildCustomization connects it once the manager exists.
// The caption ends at -260 and the bar starts at -220 from the middle, 40 apart.
host::ui::Slider* HueSlider(host::Scene& scene, host::GameObject* panel) {
  Label(scene, "CustomizationHueCaption", panel, Top({-360, kHueY}, {200, 70}), "Color", 44,
        host::ui::TextAnchor::MiddleCenter);
  host::GameObject* bar = Rect(scene, "CustomizationHue", panel, Top({90, kHueY}, {620, 44}));
  AddImage(bar, "sprites/progress_bar_bg.png")->raycastTarget = true;
  host::GameObject* fill = Stretch(scene, "CustomizationHueFill", bar);
  AddImage(fill, "sprites/progress_bar_fill.png", kHueFill);
  host::GameObject* handle =
      Rect(scene, "CustomizationHueHandle", bar, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 76}});
  AddImage(handle, "sprites/button_purple.png");
  return bar->AddComponentWith<host::ui::Slider>([&](host::ui::Slider& sl) {
    sl.fillRect = fill->GetComponent<host::ui::RectTransform>();
    sl.handleRect = handle->GetComponent<host::ui::RectTransform>();
  });
}

void SlotRow(host::Scene& scene, host::GameObject* list, const CosmeticContent& c, int place, int index) {
  // Place and index together keep the names apart, as in "CosmeticHead0Buy" and
  // "CosmeticHand0Buy", since the index restarts for each place.
  const std::string n = std::string("Cosmetic") + PlaceName(place) + std::to_string(index);
  host::GameObject* row = AddRow(scene, n, list, kRowHeight);
  AddImage(Rect(scene, n + "Picture", row, InRow(75, {110, 110})), c.picture.c_str());
  host::ui::Text* name = InkLabel(scene, n + "Name", row, InRow(300, {310, 100}), c.name, 32);
  // Counted from the right edge, the price covers 335 to 445, the currency icon 263 to 327 and the
  // buttons 15 to 245. The name ends 455 from the left, so a row narrower than 900 would run it
  // into the price.
  host::ui::Text* price = InkLabel(scene, n + "Price", row, InRow(-390, {110, 90}), c.price, 36);
  price->alignment = host::ui::TextAnchor::MiddleRight;
  host::GameObject* coin = Rect(scene, n + "CoinIcon", row, InRow(-295, {64, 64}));
  AddImage(coin, "sprites/icon_coin.png");
  host::GameObject* gem = Rect(scene, n + "DiamondIcon", row, InRow(-295, {64, 64}));
  AddImage(gem, "sprites/icon_diamond.png");
  // One box for three buttons: they cover each other exactly, so the slot receives them all, just
  // as it receives both currency icons, which also share a box.
  const Box action = InRow(-130, {230, 100});
  host::ui::Button* buy = AddButton(scene, n + "Buy", row, action, "sprites/button_green.png", "COMPRAR", 34);
  host::ui::Button* apply =
      AddButton(scene, n + "Apply", row, action, "sprites/button_blue.png", "PONER", 34);
  host::ui::Button* remove =
      AddButton(scene, n + "Remove", row, action, "sprites/button_red.png", "QUITAR", 34);
  auto* slot = row->AddComponentWith<BuyPersonalizationSlot>([&](BuyPersonalizationSlot& s) {
    s.hatName = name;
    s.priceText = price;
    s.coinType = c.currency;
    s.spriteToUseMoney = {coin, gem};
    s.buttonBuy = buy;
    s.buttonApply = apply;
    s.buttonRemove = remove;
    s.cosmeticIndex = index;
    s.cosmeticPlace = static_cast<CosmeticPlace>(place);
  });
  // The handlers capture the slot's pointer, so they can be added only after the component is
  // created.
  buy->onClick.Add([slot] { slot->Buy(); });
  apply->onClick.Add([slot] { slot->ApplyPersonalization(); });
  remove->onClick.Add([slot] { slot->RemovePersonalization(); });
}

}  // namespace

void BuildCustomization(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  // Must stay ahead of the rest: the previews and the rows read content.progression without
  // checking it. Without it no window is created.
  if (!content.progression) return;
  Window w = AddWindow(scene, kCustomizationWindow, kCustomizationWindow, canvas, kListWindow, "PERSONALIZAR",
                       "CustomizationWindowClose");
  host::GameObject* panel = w.panel;
  host::ui::Text* name = Label(scene, "CustomizationPuxName", panel, Top({0, kNameY}, {700, 80}), "", 50,
                               host::ui::TextAnchor::MiddleCenter);

  host::GameObject* frame =
      Rect(scene, "CustomizationPreview", panel, Top({0, kPreviewY}, {kPreviewSize, kPreviewSize}));
  AddImage(frame, "sprites/panel_inner.png", kPreviewBackdrop);
  auto* dummies = frame->AddComponent<PuxDummyPrefs>();
  std::vector<Pux*> templates;
  // The dummies and the templates grow together in stage order, so position s in either list is
  // the Pux whose evolutionIndex is s.
  for (size_t s = 0; s < content.stages.size(); ++s) {
    Pux* pux = nullptr;
    dummies->dummies.push_back(PreviewModel(scene, content, s, frame, pux));
    templates.push_back(pux);
  }
  host::ui::Button* previous =
      AddButton(scene, "CustomizationPrevious", panel, Top({-kArrowApart, kPreviewY}, kArrowSize),
                "sprites/button_blue.png");
  AddImage(Stretch(scene, "CustomizationPreviousIcon", previous->gameObject()),
           "sprites/icon_arrow_left.png");
  host::ui::Button* next = AddButton(scene, "CustomizationNext", panel,
                                     Top({kArrowApart, kPreviewY}, kArrowSize), "sprites/button_blue.png");
  AddImage(Stretch(scene, "CustomizationNextIcon", next->gameObject()), "sprites/icon_arrow_right.png");
  host::ui::Slider* hue = HueSlider(scene, panel);
  // The gold look: one button to turn it on, shown while it is off, and one to turn it off.
  host::ui::Button* goldOn = AddButton(scene, "CustomizationGoldOn", panel, Top({0, kGoldY}, {460, 100}),
                                       "sprites/button_orange.png", "ACTIVAR ORO", 38);
  host::ui::Button* goldOff = AddButton(scene, "CustomizationGoldOff", panel, Top({0, kGoldY}, {460, 100}),
                                        "sprites/button_grey.png", "QUITAR ORO", 38);

  host::GameObject* rows = RowListBelow(scene, "CustomizationList", panel, kRowsTop);
  // Head cosmetics come first in the list, then those for the hand.
  for (int place = 0; place < 2; ++place) {
    const auto& list = content.progression->cosmetics[static_cast<size_t>(place)];
    for (size_t i = 0; i < list.size(); ++i) SlotRow(scene, rows, list[i], place, static_cast<int>(i));
  }

  // Added after the rows, previews and slider are complete, because its fields take pointers to
  // them and a copy of the finished template list.
  auto* manager = w.root->AddComponentWith<CustomizationManager>([&](CustomizationManager& m) {
    m.puxName = name;
    m.customizationSlotParent = rows;
    m.puxTemplates = templates;
    m.goldTurnOff = goldOff->gameObject();
    m.goldTurnOn = goldOn->gameObject();
    m.colorSlider = hue;
  });
  // The flag is the direction: false for the left arrow, true for the right.
  previous->onClick.Add([manager] { manager->ChangeModifiedPux(false); });
  next->onClick.Add([manager] { manager->ChangeModifiedPux(true); });
  hue->onValueChanged.Add([manager](float v) { manager->SetPuxColor(v); });
  goldOn->onClick.Add([manager] { manager->SetGoldMode(true); });
  goldOff->onClick.Add([manager] { manager->SetGoldMode(false); });
}

}  // namespace scene
