/*
 * Builds the game interface on several screen shapes and checks in pixels where its parts land,
 * how the row of area buttons closes up and marks the watched view, and how framed pictures are
 * sliced. The shared fixture sets the screen and its safe area first, then the preferences, then
 * builds and steps, so the rectangles are read from a laid-out scene. The picture test stands
 * apart and needs only a bare world and a renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/game_env.h"
#include "core/world_camera_position.h"
#include "host/render.h"
#include "host/screen.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "screen_shape.h"

namespace {

// The hundredth of a pixel allows for float rounding; a rectangle that touches the border from
// within counts as inside.
bool Inside(const host::Rect& inner, const host::Rect& outer) {
  const float e = 0.01f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

// The comparisons are strict, so neighbours that share an edge do not overlap: one ending at x 10
// and one starting there give 10 < 10, which is false.
bool Overlap(const host::Rect& a, const host::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

using Shape = test::ScreenShape;

class InterfaceLayout : public testing::TestWithParam<Shape> {
 protected:
  // The screen's size and safe area are set before the build because the layout depends on them. A
  // failed ASSERT in here leaves only this function, and the test that called it carries on.
  void Build() {
    host::Screen::SetSize(GetParam().width, GetParam().height);
    host::Screen::safeArea = GetParam().safe;
    renderer = host::CreateNullRenderer(GetParam().width, GetParam().height);
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetInt("lastEvolutionDiscovered", 12);  // every area open
    host::Prefs::SetInt("lastEtherealDiscovered", 0);    // and the ethereal view
    scene::Content content;
    std::string error;
    ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
    game = scene::BuildGameScene(w.scene(), content);
    w.Step(3);
  }
  // The screen size is static and outlives the test, so it goes back to 540 by 960 for whichever
  // test runs next.
  ~InterfaceLayout() override { host::Screen::SetSize(540, 960); }

  // A missing object fails the test but gives an empty rectangle in place of a crash, so the
  // remaining names are still checked.
  host::Rect ScreenRect(const std::string& name) {
    host::GameObject* go = w.scene().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<host::ui::RectTransform>()->ScreenRect() : host::Rect{};
  }

  test::GameEnv env;
  test::GameWorld w;
  std::unique_ptr<host::Renderer> renderer;
  scene::GameScene game;
};

TEST_P(InterfaceLayout, EverythingStaysInTheSafeAreaWithoutOverlapping) {
  Build();
  const host::Rect safe = GetParam().safe;
  std::vector<std::string> top;
  // What is measured is the slot that goes with each counter's text, found by adding a suffix to
  // the text's name.
  for (const char* name : scene::kCurrencyTextNames) top.push_back(std::string(name) + "Slot");
  top.push_back("BoxBar");
  top.push_back("PowerBoxBar");
  std::vector<std::string> all = top;
  for (const char* name : scene::kAreaButtonNames) {
    ASSERT_TRUE(w.scene().Find(name)->activeInHierarchy()) << name;
    all.push_back(name);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(Inside(ScreenRect(all[i]), safe)) << all[i];
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(Overlap(ScreenRect(all[i]), ScreenRect(all[j]))) << all[i] << " and " << all[j];
  }
  // The counters and bars hug the top of the safe area, the buttons its bottom.
  for (const std::string& name : top) EXPECT_LT(ScreenRect(name).y, safe.y + safe.height * 0.15f) << name;
  // Here y grows downwards. On the phone shape the lower edge of each button must lie below 0.9 *
  // 960 = 864, while the counters and bars start above 0.15 * 960 = 144.
  for (const char* name : scene::kAreaButtonNames) {
    const host::Rect r = ScreenRect(name);
    EXPECT_GT(r.y + r.height, safe.y + safe.height * 0.9f) << name;
  }
}

// The notch shape loses 60 pixels at the top and 960 - 60 - 860 = 40 at the bottom; the side notch
// loses 30 on the left and 30 on the right.
INSTANTIATE_TEST_SUITE_P(Shapes, InterfaceLayout,
                         testing::Values(Shape{"phone", 540, 960, {0, 0, 540, 960}},
                                         Shape{"large", 720, 1280, {0, 0, 720, 1280}},
                                         Shape{"narrow", 480, 1040, {0, 0, 480, 1040}},
                                         Shape{"notch", 540, 960, {0, 60, 540, 860}},
                                         Shape{"sideNotch", 540, 960, {30, 0, 480, 960}}),
                         test::ShapeName);

// Adds nothing to the fixture; a type of its own lets these tests run on a shorter list of shapes.
class InterfaceBehaviour : public InterfaceLayout {};

TEST_P(InterfaceBehaviour, TheAreaRowClosesUpAndMarksTheWatchedView) {
  Build();
  // Two buttons stand evenly round the middle when their centres add up to twice this value. Both
  // shapes give 270, the side notch as 30 + 240, so each pair must add up to 540.
  const float centre = GetParam().safe.x + GetParam().safe.width * 0.5f;
  auto middle = [&](const char* name) {
    const host::Rect r = ScreenRect(name);
    return r.x + r.width * 0.5f;
  };
  // Four buttons, evenly round the middle.
  EXPECT_NEAR(middle("Area0Button") + middle("EtherealButton"), 2 * centre, 0.5f);
  EXPECT_NEAR(middle("Area1Button") + middle("Area2Button"), 2 * centre, 0.5f);
  // Area 2 and the ethereal view closed: the other two move together round the middle.
  game.areaButtons[2]->gameObject()->SetActive(false);
  // Index 3, after the three areas, is the ethereal view.
  game.areaButtons[3]->gameObject()->SetActive(false);
  w.Step();
  EXPECT_NEAR(middle("Area0Button") + middle("Area1Button"), 2 * centre, 0.5f);

  // The picture is the mark: orange for the view being watched, green for the others.
  auto picture = [&](int view) {
    return game.areaButtons[static_cast<size_t>(view)]
        ->gameObject()
        ->GetComponent<host::ui::Image>()
        ->sprite->name();
  };
  EXPECT_EQ(picture(0), "sprites/button_orange.png");
  EXPECT_EQ(picture(1), "sprites/button_green.png");
  game.areaButtons[1]->Press();
  w.Step();
  EXPECT_EQ(picture(0), "sprites/button_green.png");
  EXPECT_EQ(picture(1), "sprites/button_orange.png");
  // The button was hidden above, so it is shown again before it is pressed.
  game.areaButtons[3]->gameObject()->SetActive(true);
  game.areaButtons[3]->Press();
  w.Step();
  EXPECT_EQ(picture(1), "sprites/button_green.png");
  EXPECT_EQ(picture(3), "sprites/button_orange.png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, InterfaceBehaviour,
                         testing::Values(Shape{"phone", 540, 960, {0, 0, 540, 960}},
                                         Shape{"sideNotch", 540, 960, {30, 0, 480, 960}}),
                         test::ShapeName);

TEST(InterfaceParts, FramedPicturesAreSlicedWithTheirBorders) {
  TestWorld w;
  auto renderer = host::CreateNullRenderer();
  struct Case {
    const char* picture;
    host::ui::ImageType type;
    float border;
  };
  for (Case c : {Case{"sprites/panel.png", host::ui::ImageType::Sliced, 40},
                 Case{"sprites/panel_inner.png", host::ui::ImageType::Sliced, 24},
                 Case{"sprites/button_red.png", host::ui::ImageType::Sliced, 32},
                 Case{"sprites/progress_bar_fill.png", host::ui::ImageType::Sliced, 18},
                 Case{"sprites/icon_coin.png", host::ui::ImageType::Simple, 0}}) {
    // Only the picture's name is passed, so AddImage has to find the type and the border by
    // itself. The border is the same on all four sides, and an icon without a frame gets none.
    host::ui::Image* image = scene::AddImage(w.Create(c.picture), c.picture);
    EXPECT_EQ(image->type, c.type) << c.picture;
    EXPECT_EQ(image->border, host::Vector4(c.border)) << c.picture;
  }
}

}  // namespace
