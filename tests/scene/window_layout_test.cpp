// Every window of the game at the phone sizes we aim at, with and without a notch: no text runs out
// of its box (labels shrink to fit, down to their smallest size) and no element of a row or panel
// lies over another. A new window is one line in kWindows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../core/game_env.h"
#include "core/game_manager.h"
#include "economy/pux_buy_prices.h"
#include "host/render.h"
#include "host/screen.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "host/ui/ui_render.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "screen_shape.h"
#include "ui/pop_up_manager.h"

namespace {

using Shape = test::ScreenShape;

// The three phone sizes, each plain and with a notch and rounded corners (a band at the top, a
// smaller one at the bottom).
const Shape kShapes[] = {
    {"small", 540, 960, {0, 0, 540, 960}},     {"smallNotch", 540, 960, {0, 40, 540, 900}},
    {"tall", 720, 1600, {0, 0, 720, 1600}},    {"tallNotch", 720, 1600, {0, 80, 720, 1480}},
    {"large", 1080, 2400, {0, 0, 1080, 2400}}, {"largeNotch", 1080, 2400, {0, 120, 1080, 2220}},
};

// A window: the object that opens, and how to open it with something to show when it needs that.
struct WindowCase {
  const char* name;
  std::function<void(host::Scene&)> open;  // null: just activate the object
};
const WindowCase kWindows[] = {
    {"ShopWindow", nullptr},
    {"UpgradesWindow", nullptr},
    {"AchievementsWindow", nullptr},
    {scene::kSettingsWindowName, nullptr},
    {"LootboxWindow", nullptr},
    {scene::kCookieStoreWindow, nullptr},
    {scene::kCrateRainOffer, nullptr},
    {scene::kAdPermissionWindow, nullptr},
    {scene::kConsentForm, nullptr},
    {scene::kHouseAdPanel, nullptr},
    {scene::kAdPlaceholder, nullptr},
    {scene::kLoadingScreen, nullptr},
    {scene::kRouletteWindow, nullptr},
    {scene::kCustomizationWindow, nullptr},
    {scene::kPopUpName, [](host::Scene&) { PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Diamond); }},
    {"PopUpAreaFull",
     [](host::Scene&) {
       PopUpManager::Instance->ShowSimplePopUp(BuyPux_Slot::kAreaFullTitle,
                                               BuyPux_Slot::AreaFullMessage(0, 12), "OK", "error");
     }},
    {"PopUpCollector",
     [](host::Scene&) {
       PopUpManager::Instance->ShowSimplePopUp(
           "RECOLECTOR DE MONEDAS", "¡El recolector te trajo <color=yellow>123456789</color> monedas!", "ok",
           "newevolutionshow");
     }},
};

// Pictures drawn over each other on purpose: the lootbox's glow behind its box and the Pux it shows.
bool IsLayered(const std::string& name) {
  for (const char* n : {"LootboxGlow", "LootboxBox", "LootboxPux"})
    if (name == n) return true;
  return false;
}

bool Overlap(const host::Rect& a, const host::Rect& b) {
  const float e = 0.5f;  // shared edges are fine
  return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
         b.y + e < a.y + a.height;
}
bool Inside(const host::Rect& inner, const host::Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

class WindowLayout : public testing::TestWithParam<Shape> {
 protected:
  void Build() {
    host::Screen::SetSize(GetParam().width, GetParam().height);
    host::Screen::safeArea = GetParam().safe;
    renderer = host::CreateSoftwareRenderer(GetParam().width, GetParam().height);
    painter = std::make_unique<host::ui::RendererPainter>(*renderer);
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetInt("lastEvolutionDiscovered", 17);  // every row of every list
    host::Prefs::SetString("coins", "123456789");
    scene::Content content;
    std::string error;
    ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
    game = scene::BuildGameScene(w.scene(), content);
    w.Step(3);
  }
  ~WindowLayout() override { host::Screen::SetSize(540, 960); }

  // Every fault in the open window: a text wider or taller than its box, two elements of one parent
  // over each other, a part of the panel outside the safe area.
  std::vector<std::string> Faults(host::GameObject* root) {
    std::vector<std::string> faults;
    Walk(root, faults);
    return faults;
  }

  // Where a text's letters are: its lines as laid out, at their alignment.
  host::Rect Ink(const host::ui::Text& t) {
    const host::ui::TextLayout& layout = t.Layout(*painter);
    if (layout.lines.empty()) return {};
    float left = 1e30f, right = -1e30f;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const host::Vector2 o = t.LineOrigin(layout, i);
      left = std::min(left, o.x);
      right = std::max(right, o.x + layout.lines[i].width);
    }
    const float top = t.LineOrigin(layout, 0).y;
    return {left, top, right - left, layout.height};
  }

  void Walk(host::GameObject* go, std::vector<std::string>& faults) {
    if (!go->activeInHierarchy()) return;
    if (auto* t = go->GetComponent<host::ui::Text>(); t && !t->text().empty() && t->Overflows(*painter))
      faults.push_back("text " + go->name + " \"" + t->text() + "\" does not fit its box");
    // The parts laid side by side under one parent: texts, buttons and pictures that do not just
    // fill their parent (a caption, an icon on a button) or the whole of a list.
    std::vector<std::pair<std::string, host::Rect>> parts;
    auto* own = go->GetComponent<host::ui::RectTransform>();
    const host::Rect mine = own ? own->ScreenRect() : host::Rect{};
    for (host::Transform* c : go->transform()->children()) {
      host::GameObject* child = c->gameObject();
      if (!child->activeInHierarchy()) continue;
      auto* rt = child->GetComponent<host::ui::RectTransform>();
      const bool drawn = child->GetComponent<host::ui::Text>() || child->GetComponent<host::ui::Button>() ||
                         child->GetComponent<host::ui::Image>();
      if (!rt || !drawn || IsLayered(child->name)) continue;
      host::Rect r = rt->ScreenRect();
      if (auto* t = child->GetComponent<host::ui::Text>(); t && !child->GetComponent<host::ui::Button>())
        r = Ink(*t);
      if (r.width <= 0 || r.height <= 0) continue;
      if (own && Overlap(r, mine) && r.width >= mine.width - 1 && r.height >= mine.height - 1) continue;
      if (auto* t = child->GetComponent<host::ui::Text>(); t && t->text().empty()) continue;
      parts.emplace_back(child->name, r);
    }
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        if (Overlap(parts[i].second, parts[j].second))
          faults.push_back(parts[i].first + " lies over " + parts[j].first);
    for (host::Transform* c : go->transform()->children()) Walk(c->gameObject(), faults);
  }

  test::GameEnv env;
  test::GameWorld w;
  std::unique_ptr<host::Renderer> renderer;
  std::unique_ptr<host::ui::RendererPainter> painter;
  scene::GameScene game;
};

TEST_P(WindowLayout, EveryWindowFitsItsTextsAndKeepsItsPartsApart) {
  Build();
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(window.name);
    host::GameObject* root = w.scene().Find(window.open ? scene::kPopUpName : window.name);
    ASSERT_NE(root, nullptr);
    if (window.open) {
      window.open(w.scene());
    } else {
      root->SetActive(true);
    }
    w.Step(60);  // past the grow-in
    for (const std::string& fault : Faults(root)) ADD_FAILURE() << fault;
    // The panel stays on the screen's safe part.
    for (host::Transform* c : root->transform()->children()) {
      auto* rt = c->gameObject()->GetComponent<host::ui::RectTransform>();
      if (rt && c->gameObject()->name.find("Panel") != std::string::npos) {
        EXPECT_TRUE(Inside(rt->ScreenRect(), GetParam().safe)) << c->gameObject()->name;
      }
    }
    root->SetActive(false);
    if (PopUpManager::Instance) PopUpManager::Instance->ClosePopUp();
    w.Step();
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, WindowLayout, testing::ValuesIn(kShapes), test::ShapeName);

}  // namespace
