// The side buttons that open the shop, the upgrades, the achievements, the daily wheel and the
// customization window.
#include <string>

#include "host/ui/button.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {

// A column on the right edge of the safe area, round the middle of the screen.
constexpr float kEdgeGap = 20.0f;
constexpr float kSize = 150.0f;
constexpr float kFirstY = 200.0f;  // above the screen's middle
constexpr float kStep = 170.0f;    // down to the next button

struct SideButton {
  const char* name;
  const char* window;
  const char* icon;
};
// In the order of SideButtonSlot.
constexpr SideButton kSideButtons[] = {
    {kShopButton, "ShopWindow", "sprites/icon_shop.png"},
    {kUpgradesButton, "UpgradesWindow", "sprites/icon_upgrades.png"},
    {kAchievementsButton, "AchievementsWindow", "sprites/icon_achievements.png"},
    {kRouletteButton, kRouletteWindow, "sprites/icon_roulette.png"},
    {kCustomizationButton, kCustomizationWindow, "sprites/icon_customization.png"}};

}  // namespace

host::ui::Button* AddSideButton(host::Scene& scene, const std::string& name, host::GameObject* safeArea,
                                SideButtonSlot slot) {
  const int index = static_cast<int>(slot);
  const float y = kFirstY - kStep * static_cast<float>(index);
  host::ui::Button* b =
      AddButton(scene, name, safeArea, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kEdgeGap, y}, {kSize, kSize}},
                "sprites/button_blue.png");
  AddImage(Stretch(scene, name + "Icon", b->gameObject()), kSideButtons[index].icon);
  return b;
}

void BuildSideButtons(host::Scene& scene, host::GameObject* gameplayCanvas) {
  // Clear of notches and rounded corners.
  host::GameObject* side = SafeArea(scene, gameplayCanvas);
  for (SideButtonSlot slot : {SideButtonSlot::shop, SideButtonSlot::upgrades, SideButtonSlot::achievements,
                              SideButtonSlot::roulette, SideButtonSlot::customization}) {
    const SideButton& s = kSideButtons[static_cast<int>(slot)];
    host::ui::Button* b = AddSideButton(scene, s.name, side, slot);
    // Found when pressed: a window may be built after the buttons (the progression windows are).
    b->onClick.Add([&scene, window = s.window] {
      if (host::GameObject* w = scene.Find(window)) w->SetActive(true);
    });
  }
}

}  // namespace scene
