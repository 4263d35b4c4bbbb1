// The interface kit every screen is built with.
#include "scene/kit.h"

#include <gtest/gtest.h>

#include "host/render.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/text.h"
#include "test_world.h"
#include "ui/ui_touch_element.h"
#include "ui/window_ui_pop_up.h"

namespace {

using scene::CanvasLayer;

// Every canvas has its own order, in the table's order, so none ties with another.
TEST(Kit, CanvasOrdersRiseThroughTheTable) {
  // Comparing neighbours is enough, since a strict rise at each step rules out ties between layers
  // further apart. The loop ends one short of logConsole because it also reads l + 1.
  for (int l = static_cast<int>(CanvasLayer::coinText); l < static_cast<int>(CanvasLayer::logConsole); ++l)
    EXPECT_LT(scene::CanvasOrder(static_cast<CanvasLayer>(l)),
              scene::CanvasOrder(static_cast<CanvasLayer>(l + 1)))
        << l;
  // The splash's texts cover the windows, and the pop-up covers the splash.
  EXPECT_LT(scene::CanvasOrder(CanvasLayer::windows), scene::CanvasOrder(CanvasLayer::splash));
  EXPECT_LT(scene::CanvasOrder(CanvasLayer::splash), scene::CanvasOrder(CanvasLayer::popUp));
}

TEST(Kit, EveryButtonKeepsItsTouchFromTheWorld) {
  TestWorld w;
  auto renderer = host::CreateNullRenderer();
  host::GameObject* canvas = scene::Canvas(w.scene(), "Canvas", nullptr, CanvasLayer::windows);
  EXPECT_EQ(canvas->GetComponent<host::ui::Canvas>()->sortingOrder, scene::CanvasOrder(CanvasLayer::windows));
  // Filled in by AddButton through the last argument, and only the second button passes it.
  host::ui::Text* caption = nullptr;
  host::ui::Button* plain =
      scene::AddButton(w.scene(), "Plain", canvas, scene::kFill, "sprites/button_green.png");
  host::ui::Button* captioned = scene::AddButton(w.scene(), "Captioned", canvas, scene::kFill,
                                                 "sprites/button_green.png", "RECLAMAR", 48, &caption);
  for (host::ui::Button* b : {plain, captioned})
    EXPECT_NE(b->gameObject()->GetComponent<UITouchElement>(), nullptr);
  // A button made without a caption gets no label object at all, not an empty one.
  EXPECT_EQ(w.scene().Find("PlainLabel"), nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "RECLAMAR");
  EXPECT_EQ(caption->fontSize, 48);
}

// A window look and what it should produce: growsIn means the panel carries a WindowUIPopUp,
// iconOnBacking that the close button's icon is an object of its own.
struct LookCase {
  const char* name;
  scene::WindowLook look;
  bool growsIn;
  bool iconOnBacking;
};

class WindowLooks : public testing::TestWithParam<LookCase> {};

TEST_P(WindowLooks, AWindowStartsClosedAndItsCloseButtonClosesIt) {
  const LookCase& c = GetParam();
  TestWorld w;
  auto renderer = host::CreateNullRenderer();
  host::GameObject* canvas = scene::Canvas(w.scene(), "Canvas", nullptr, CanvasLayer::windows);
  scene::Window window = scene::AddWindow(w.scene(), "Shop", "Shop", canvas, c.look, "TIENDA", "ShopClose");
  // AddWindow leaves the root inactive, so opening a window is a matter of activating that one
  // object.
  EXPECT_FALSE(window.root->activeSelf());
  EXPECT_EQ(window.title->text(), "TIENDA");
  EXPECT_NE(w.scene().Find("ShopShade")->GetComponent<UITouchElement>(), nullptr);
  // Both sides are compared as booleans, so a part that should not be there fails as surely as one
  // that is missing.
  EXPECT_EQ(window.panel->GetComponent<WindowUIPopUp>() != nullptr, c.growsIn);
  EXPECT_EQ(w.scene().Find("ShopCloseIcon") != nullptr, c.iconOnBacking);
  window.root->SetActive(true);
  // AddWindow itself connects the button to the root; the test adds no handler and needs no step.
  window.close->Press();
  EXPECT_FALSE(window.root->activeSelf());
}

// The two looks have opposite flags, so each part is seen both present and absent.
INSTANTIATE_TEST_SUITE_P(Looks, WindowLooks,
                         testing::Values(LookCase{"list", scene::kListWindow, false, true},
                                         LookCase{"dialog", scene::DialogLook({820, 640}), true, false}),
                         [](const testing::TestParamInfo<LookCase>& i) { return i.param.name; });

}  // namespace
