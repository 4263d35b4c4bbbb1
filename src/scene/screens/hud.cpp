#include <string>
#include <vector>

#include "core/data_displayer.h"
#include "core/world_camera_position.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/area_tabs.h"
#include "ui/centred_row.h"

namespace scene {
namespace {

// Layout of the heads-up display, in canvas units of the 1080-wide reference screen.
constexpr float kMargin = 24.0f;      // from the safe area's edges
constexpr float kChipHeight = 84.0f;  // currency counters
static_assert(kMargin + kChipHeight == kCurrencyBarBottom, "the counters end where screens.h says");
constexpr float kChipGap = 16.0f;
constexpr float kIconSize = 104.0f;
constexpr float kBarTop = kMargin + kChipHeight + 44.0f;  // crate bars under the counters
constexpr float kBarHeight = 58.0f;
constexpr float kBarGap = 80.0f;
constexpr float kBarIconSize = 110.0f;
constexpr float kBarIconOverhang = 30.0f;          // of the crate picture, left of its bar
constexpr host::Vector2 kTabSize{236.0f, 116.0f};  // area buttons
constexpr float kTabGap = 18.0f;
constexpr host::Color kTextColour{1.0f, 0.98f, 0.92f, 1.0f};
constexpr host::Color kChipColour{1.0f, 1.0f, 1.0f, 0.92f};

// A currency counter in its share of the row: a dark rounded chip, its icon overlapping the left
// end, the amount beside it.
host::ui::Text* CurrencyChip(host::Scene& scene, host::GameObject* row, const char* name, const char* icon,
                             float from, float to) {
  host::GameObject* chip = Rect(scene, std::string(name) + "Slot", row,
                                {{from, 0.0f}, {to, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-kChipGap, 0.0f}});
  AddImage(chip, "sprites/progress_bar_bg.png", kChipColour);
  AddImage(Rect(scene, std::string(name) + "Icon", chip,
                {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {kIconSize * 0.3f, 0.0f}, {kIconSize, kIconSize}}),
           icon);
  host::GameObject* text = Rect(scene, name, chip,
                                {{0.0f, 0.0f},
                                 {1.0f, 1.0f},
                                 {0.0f, 0.5f},
                                 {kIconSize * 0.8f, 0.0f},
                                 {-kIconSize * 0.8f - 16.0f, 0.0f}});
  host::ui::Text* t = AddText(text, "0", 50);
  t->color = kTextColour;
  return t;
}

// A crate bar in its half of the row: its fill and the object shown when the bar is full.
void CrateBar(host::Scene& scene, host::GameObject* row, const std::string& name, float from, float to,
              const char* icon, host::ui::Image*& fill, host::GameObject*& full) {
  host::GameObject* bar = Rect(scene, name, row,
                               {{from, 0.0f},
                                {to, 1.0f},
                                {0.5f, 0.5f},
                                {kBarIconOverhang * 0.5f, 0.0f},
                                {-kBarGap - kBarIconOverhang, 0.0f}});
  AddImage(bar, "sprites/progress_bar_bg.png", kChipColour);
  // The fill starts right of the crate picture, so its first moments show.
  host::GameObject* fillObject = Rect(scene, name + "Fill", bar,
                                      {{0.0f, 0.0f},
                                       {1.0f, 1.0f},
                                       {0.0f, 0.5f},
                                       {kBarIconSize * 0.45f, 0.0f},
                                       {-kBarIconSize * 0.45f - 10.0f, -14.0f}});
  fill = AddImage(fillObject, "sprites/progress_bar_fill.png");
  fill->fillMethod = host::ui::FillMethod::Horizontal;
  fill->fillAmount = 0.0f;
  AddImage(Rect(scene, name + "Icon", bar,
                {{0.0f, 0.5f},
                 {0.0f, 0.5f},
                 {0.5f, 0.5f},
                 {kBarIconSize * 0.5f - kBarIconOverhang, 4.0f},
                 {kBarIconSize, kBarIconSize}}),
           icon);
  full = Rect(scene, name + "Full", bar,
              {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {kBarIconSize * 0.25f, 0.0f}, {0.0f, 0.0f}});
  AddText(full, "LLENO", 38)->color = kTextColour;
  full->SetActive(false);
}

// A row across the top of the safe area, `top` units down, inset by the margins.
host::GameObject* TopRow(host::Scene& scene, const std::string& name, host::GameObject* safe, float top,
                         float height, float leftInset) {
  return Rect(scene, name, safe,
              {{0.0f, 1.0f},
               {1.0f, 1.0f},
               {0.5f, 1.0f},
               {(leftInset - kMargin) * 0.5f, -top},
               {-kMargin - leftInset, height}});
}

}  // namespace

Interface BuildHud(host::Scene& scene, WorldCameraPosition* cameraRig) {
  Interface ui;
  ui.gameInterface = scene.CreateObject("GameInterface");

  // ---- currency counters and crate bars, under the top of the safe area
  host::GameObject* currencyCanvas = Canvas(scene, "CurrencyCanvas", ui.gameInterface, CanvasLayer::currency);
  host::GameObject* top = SafeArea(scene, currencyCanvas);
  // Coins get the widest share: they run to the longest numbers.
  host::GameObject* bar = TopRow(scene, "CurrencyBar", top, kMargin, kChipHeight, kMargin + kIconSize * 0.2f);
  const char* icons[4] = {"sprites/icon_coin.png", "sprites/icon_diamond.png", "sprites/icon_ticket.png",
                          "sprites/icon_skipper.png"};
  const float shares[5] = {0.0f, 0.31f, 0.54f, 0.77f, 1.0f};
  std::array<host::ui::Text*, 4> texts{};
  for (int i = 0; i < 4; ++i)
    texts[static_cast<size_t>(i)] = CurrencyChip(scene, bar, kCurrencyTextNames[static_cast<size_t>(i)],
                                                 icons[i], shares[i], shares[i + 1]);
  host::ui::Image* boxFill = nullptr;
  host::ui::Image* powerBoxFill = nullptr;
  host::GameObject* boxFull = nullptr;
  host::GameObject* powerBoxFull = nullptr;
  host::GameObject* bars = TopRow(scene, "CrateBars", top, kBarTop, kBarHeight, kMargin);
  CrateBar(scene, bars, "BoxBar", 0.0f, 0.5f, "sprites/crate_wood.png", boxFill, boxFull);
  CrateBar(scene, bars, "PowerBoxBar", 0.5f, 1.0f, "sprites/crate_metal.png", powerBoxFill, powerBoxFull);

  // ---- area buttons: one centred row over the bottom of the safe area
  host::GameObject* areaCanvas = Canvas(scene, "AreaCanvas", ui.gameInterface, CanvasLayer::areaTabs);
  host::GameObject* row =
      Rect(scene, "AreaButtons", SafeArea(scene, areaCanvas),
           {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kMargin + 12.0f}, {0.0f, kTabSize.y}});
  row->AddComponentWith<CentredRow>([](CentredRow& r) {
    r.spacing = kTabGap;
    r.childWidth = kTabSize.x;
    r.padding = kMargin;
  });
  const char* labels[4] = {"Área 1", "Área 2", "Área 3", "Etéreo"};
  const char* pictures[4] = {"sprites/button_green.png", "sprites/button_green.png",
                             "sprites/button_green.png", "sprites/button_purple.png"};
  std::vector<host::ui::Image*> tabImages;
  std::vector<const host::Texture*> tabPictures;
  for (int a = 0; a < 4; ++a) {
    host::GameObject* button = Rect(scene, kAreaButtonNames[static_cast<size_t>(a)], row,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kTabSize});
    host::ui::Image* image = AddImage(button, pictures[a]);
    image->raycastTarget = true;
    auto* b = button->AddComponent<host::ui::Button>();
    b->onClick.Add([cameraRig, a] {
      if (cameraRig) cameraRig->ChangeWorld0View(a);
    });
    AddText(Stretch(scene, std::string(kAreaButtonNames[static_cast<size_t>(a)]) + "Label", button),
            labels[a], 46)
        ->color = kTextColour;
    ui.areaButtons.push_back(b);
    tabImages.push_back(image);
    tabPictures.push_back(image->sprite);
  }
  row->AddComponentWith<AreaTabs>([&](AreaTabs& t) {
    t.rig = cameraRig;
    t.tabs = tabImages;
    t.normal = tabPictures;
    t.highlighted = LoadTexture("sprites/button_orange.png");
  });
  // ---- the tutorial's interface (its content comes with the tutorial)
  ui.tutorialInterface = scene.CreateObject("TutorialInterface");
  Canvas(scene, "TutorialCanvas", ui.tutorialInterface, CanvasLayer::tutorial);
  ui.tutorialInterface->SetActive(false);

  ui.dataDisplayer =
      scene.CreateObject("DataDisplayer")->AddComponentWith<DataDisplayer>([&](DataDisplayer& d) {
        d.displayText = texts;
        d.fillbar_box = boxFill;
        d.fillbar_powerbox = powerBoxFill;
        d.fullBox = boxFull;
        d.fullPowerBox = powerBoxFull;
        d.allCanvas = {currencyCanvas, areaCanvas};
      });
  ui.gameplayCanvas = currencyCanvas;
  return ui;
}

}  // namespace scene
