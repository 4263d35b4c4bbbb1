/*
 * Builds the widget gallery on a scaled canvas and taps its controls at their screen positions,
 * checking that the tapped controls respond and that the one in a locked group does not.
 */
#include "host/ui/button.h"
#include "host/ui/scroll_list.h"
#include "host/ui/slider.h"
#include "host/ui/text_field.h"
#include "host/ui/toggle.h"
#include "host/ui/wheel_picker.h"
#include "host/ui/widget_gallery.h"
#include "ui_fixture.h"

using namespace host::ui;

// The showcase panel works by hand: its controls answer the pointer where they are drawn.
TEST_F(UiTest, WidgetGalleryControlsAnswerThePointer) {
  Canvas* c = MakeCanvas();
  c->gameObject()->AddComponentWith<CanvasScaler>([](CanvasScaler& s) {
    s.referenceResolution = {1080, 1920};
  });
  WidgetGallery g = BuildWidgetGallery(world.scene(), c->transform());
  world.Step();
  // Reads the rect on screen, so a tap follows a control wherever the gallery places it.
  auto centreOf = [](host::Component* comp) {
    host::Rect r = comp->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    return host::Vector2(r.x + r.width / 2, r.y + r.height / 2);
  };
  int clicks = 0;
  g.button->onClick.Add([&] { ++clicks; });
  Tap(centreOf(g.button));
  EXPECT_EQ(clicks, 1);
  Tap(centreOf(g.toggle));
  // The toggle starts on, so one tap turns it off.
  EXPECT_FALSE(g.toggle->isOn());
  host::Rect slider = g.slider->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  Tap({slider.x + slider.width * 0.25f, slider.y + slider.height / 2});
  EXPECT_NEAR(g.slider->normalizedValue(), 0.25f, 0.01f);
  Tap(centreOf(g.field));
  EXPECT_TRUE(g.field->isFocused());
  // Above zero means the list has more content than its view shows.
  EXPECT_GT(g.list->maxScrollOffset(), 0.0f);
  // The locked group's button is drawn but does not react.
  host::GameObject* locked = world.scene().Find("LockedButton");
  ASSERT_NE(locked, nullptr);
  int lockedClicks = 0;
  // With a listener attached, a tap that got through would be counted.
  locked->GetComponent<Button>()->onClick.Add([&] { ++lockedClicks; });
  Tap(centreOf(locked->GetComponent<Button>()));
  EXPECT_EQ(lockedClicks, 0);
  EXPECT_EQ(g.wheel->pieces.size(), 8u);
}
