// The online windows in the built game scene: reached by touch, laid out on the screens of phones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/game_env.h"
#include "core/game_manager.h"
#include "host/input.h"
#include "host/platform.h"
#include "host/render.h"
#include "host/screen.h"
#include "host/ui/button.h"
#include "host/ui/log_console.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text_field.h"
#include "online/request_codes.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/screens.h"

namespace {

// One screen size of the suite; the name becomes the last part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Shape {
  const char* name;
  int width, height;
};

// Builds the real scene anew for each test at the size given by the parameter. The tests then act
// on it by object name through Find, ScreenRect, Tap and Shown.
class OnlineScreens : public testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    // Size and safe area are set before the scene is built, because the layout is measured against
    // them. Here the safe area is the whole screen, with no notch.
    host::Screen::SetSize(GetParam().width, GetParam().height);
    host::Screen::safeArea = {0, 0, static_cast<float>(GetParam().width),
                              static_cast<float>(GetParam().height)};
    renderer = host::CreateNullRenderer(GetParam().width, GetParam().height);
    host::Prefs::SetInt("Tutorial", 1);
    host::TextInput::Reset();
    scene::Content content;
    std::string error;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that was
    // not built; TearDown still runs.
    ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
    game = scene::BuildGameScene(w.scene(), content);
    w.Step(3);
  }
  // The screen size and the text input are static and outlive the test, so they are put back for
  // whichever test runs next in this process.
  void TearDown() override {
    host::Screen::SetSize(540, 960);
    host::TextInput::Reset();
  }

  // A missing object is reported by name as a failure that does not stop the test, and null comes
  // back, so the caller has to allow for it.
  host::GameObject* Find(const char* name) {
    host::GameObject* go = w.scene().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  // An object that is not found gives an empty rectangle instead of a crash; one that is found
  // must carry a RectTransform.
  host::Rect ScreenRect(const char* name) {
    host::GameObject* go = Find(name);
    return go ? go->GetComponent<host::ui::RectTransform>()->ScreenRect() : host::Rect{};
  }
  // A finger on the middle of the object: down in one frame, up in the next.
  void Tap(const char* name) {
    // Measured afresh on every tap, so an object that has moved since the last one is still hit in
    // its middle: x 100 and width 40 press at 120.
    host::Rect r = ScreenRect(name);
    host::Input::InjectPress(r.x + r.width / 2, r.y + r.height / 2);
    w.Step(1);
    host::Input::InjectRelease();
    w.Step(1);
  }
  // Asks for activeInHierarchy, so an object that is itself on but sits under a closed window
  // counts as not shown.
  bool Shown(const char* name) { return Find(name) && Find(name)->activeInHierarchy(); }

  // Members are destroyed from the last to the first, so env is built before the others and
  // outlives them.
  test::GameEnv env;
  test::GameWorld w;
  std::unique_ptr<host::Renderer> renderer;
  scene::GameScene game;
};

TEST_P(OnlineScreens, TheCodesWindowIsReachedByTouchAndItsFieldCutsToFifteenCharacters) {
  ASSERT_NE(RequestCodes::instance, nullptr);
  // The list is filled by hand and marked as loaded, so the window can open without a download.
  // The next test leaves this step out and gets the pop-up instead.
  RequestCodes::instance->codeInfo["PUXREGALO"] = CodeData("PUXREGALO", CodeType::money, "50");
  RequestCodes::instance->initialized = true;
  Tap("SettingsButton");
  ASSERT_TRUE(Shown(scene::kSettingsWindowName));
  Tap(scene::kCodesButton);
  EXPECT_FALSE(Shown(scene::kSettingsWindowName));  // the codes window takes its place
  ASSERT_TRUE(Shown(scene::kCodesWindowName));
  // With nothing typed yet the OK button must refuse touches; the check after typing shows that
  // the text is what enables it.
  EXPECT_FALSE(Find(scene::kCodeOkButton)->GetComponent<host::ui::Button>()->IsInteractable());

  Tap(scene::kCodeInput);
  auto* field = Find(scene::kCodeInput)->GetComponent<host::ui::TextField>();
  ASSERT_TRUE(field->isFocused());
  // Twenty characters go in: the nine of "puxregalo" and eleven digits. The first fifteen stay,
  // which leaves six digits, "123456".
  host::TextInput::InjectText("puxregalo12345678901");
  w.Step(2);
  EXPECT_EQ(field->text(), "puxregalo123456");
  EXPECT_TRUE(Find(scene::kCodeOkButton)->GetComponent<host::ui::Button>()->IsInteractable());
}

TEST_P(OnlineScreens, WithoutTheListTheCodesButtonTellsThereIsNoInternet) {
  Tap("SettingsButton");
  Tap(scene::kCodesButton);
  EXPECT_FALSE(Shown(scene::kCodesWindowName));
  EXPECT_TRUE(Shown(scene::kPopUpName));
}

TEST_P(OnlineScreens, TheNewsButtonOpensTheNewsAndPutsOutTheBadge) {
  // Lit by hand first; otherwise the check that it is out could pass without the tap doing
  // anything.
  Find(scene::kNewsBadge)->SetActive(true);
  Tap(scene::kNewsButton);
  EXPECT_TRUE(Shown(scene::kNewsWindowName));
  EXPECT_FALSE(Shown(scene::kNewsBadge));
  w.Step(60);  // grown in
  Tap("NewsOkButton");
  EXPECT_FALSE(Shown(scene::kNewsWindowName));
}

TEST_P(OnlineScreens, TheNewsButtonSitsUnderTheGearClearOfTheSideButtons) {
  const host::Rect safe = host::Screen::safeArea;
  const char* names[] = {"SettingsButton", scene::kNewsButton, scene::kShopButton, scene::kUpgradesButton,
                         scene::kAchievementsButton};
  for (const char* a : names) {
    host::Rect r = ScreenRect(a);
    EXPECT_TRUE(r.x >= safe.x && r.y >= safe.y && r.x + r.width <= safe.x + safe.width &&
                r.y + r.height <= safe.y + safe.height)
        << a;
    // Two rectangles overlap when they cross on both axes. The comparisons are strict, so buttons
    // that share an edge pass: one ending at x 100 and one starting at 100 do not overlap.
    for (const char* b : names) {
      if (a == b) continue;
      host::Rect s = ScreenRect(b);
      EXPECT_FALSE(r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height && s.y < r.y + r.height)
          << a << " and " << b;
    }
  }
}

TEST_P(OnlineScreens, TheLogConsoleCollectsHiddenAndShowsWhileTheSwitchObjectIsActive) {
  ASSERT_NE(host::ui::LogConsole::Instance, nullptr);
  EXPECT_FALSE(host::ui::LogConsole::Instance->visible());
  // Logged while the console is hidden and looked for after it is shown, which proves that lines
  // are kept from before the switch.
  host::Log::Info("a line before the switch");
  Find(scene::kDebugConsoleName)->SetActive(true);
  EXPECT_TRUE(host::ui::LogConsole::Instance->visible());
  EXPECT_NE(host::ui::LogConsole::Instance->Markup().find("a line before the switch"), std::string::npos);
  Find(scene::kDebugConsoleName)->SetActive(false);
  EXPECT_FALSE(host::ui::LogConsole::Instance->visible());
}

INSTANTIATE_TEST_SUITE_P(Shapes, OnlineScreens,
                         testing::Values(Shape{"small", 540, 960}, Shape{"tall", 720, 1600},
                                         Shape{"large", 1080, 2400}),
                         [](const testing::TestParamInfo<Shape>& i) { return i.param.name; });

}  // namespace
