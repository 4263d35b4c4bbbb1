/*
 * Exercises the controls as a user would, by pressing, moving, releasing and typing, then checks
 * their state and the calls their listeners received. The fixture puts one control in the middle
 * of a shared canvas, where a tap at the centre hits it. Pointer results are read straight after
 * the gesture, while injected text and a disabled tint are read after a world step. The last test
 * checks UTF-8 truncation on its own.
 */
#include <string>
#include <vector>

#include "host/platform.h"
#include "host/ui/button.h"
#include "host/ui/scroll_list.h"
#include "host/ui/slider.h"
#include "host/ui/text_field.h"
#include "host/ui/toggle.h"
#include "ui_fixture.h"

using host::Vector2;
using namespace host::ui;

namespace {

class Controls : public UiTest {
 protected:
  // Adds the control to an object that already has an Image, centred on the canvas. The canvas is
  // made on first use, so this and canvas() return parts of the same one in whichever order they
  // are called.
  template <class T>
  T* Control(Vector2 size = {200, 100}) {
    if (!canvas_) canvas_ = MakeCanvas();
    Image* img = MakeImage(canvas_->transform(), {0, 0}, size, "control");
    return img->gameObject()->AddComponent<T>();
  }
  Canvas* canvas() {
    if (!canvas_) canvas_ = MakeCanvas();
    return canvas_;
  }
  const Vector2 centre{270, 480};

 private:
  Canvas* canvas_ = nullptr;
};

}  // namespace

TEST_F(Controls, ButtonListenersCanBeRemovedOneByOneOrAllAtOnce) {
  auto* b = Control<Button>();
  std::vector<int> calls;
  host::EventToken first = b->onClick.Add([&] { calls.push_back(1); });
  b->onClick.Add([&] { calls.push_back(2); });
  Tap(centre);
  // Listeners run in the order they were added.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  b->onClick.Remove(first);
  Tap(centre);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  b->onClick.Clear();
  Tap(centre);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Controls, ButtonDoesNothingWhileNotInteractable) {
  auto* b = Control<Button>();
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  b->interactable = false;
  Tap(centre);
  EXPECT_EQ(clicks, 0);
  // Enabled again first, so the next tap is blocked by the group alone.
  b->interactable = true;
  auto* group = canvas()->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(centre);
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
  auto* b = Control<Button>();
  Press(centre);
  EXPECT_EQ(b->targetGraphic->tint, b->pressedColor);
  // The control spans x 170 to 370 and y 430 to 530, so this point is well outside it.
  Move({5, 5});  // sliding off releases the look, not the press
  EXPECT_EQ(b->targetGraphic->tint, b->normalColor);
  Release({5, 5});
  b->interactable = false;
  // Setting the field alone does not repaint; the tint is read after a frame.
  world.Step();
  EXPECT_EQ(b->targetGraphic->tint, b->disabledColor);
}

TEST_F(Controls, ToggleNotifiesUnlessSetWithoutNotify) {
  auto* t = Control<Toggle>();
  Image* check = MakeImage(t->transform(), {0, 0}, {20, 20}, "check");
  t->graphic = check;
  // Starts from off, so the first tap must turn it on.
  t->SetIsOnWithoutNotify(false);
  std::vector<bool> seen;
  t->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  Tap(centre);
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->enabled());
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->enabled());
  t->SetIsOn(false);  // no change, no call
  t->SetIsOn(true);
  // One call from the tap and one from SetIsOn(true). The silent change and the call that changed
  // nothing add none.
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(Controls, SliderFollowsThePointerAndRoundsToWholeNumbers) {
  auto* s = Control<Slider>({400, 40});  // from x 70 to 470
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  RectTransform* fill = MakeRect(s->transform(), {0, 0}, {0, 0}, "fill");
  s->fillRect = fill;
  std::vector<float> seen;
  s->onValueChanged.Add([&](float v) { seen.push_back(v); });
  Press({70 + 400 * 0.26f, 480});
  // 0.26 of the range 0 to 10 is 2.6, which rounds to 3.
  EXPECT_FLOAT_EQ(s->value(), 3.0f);
  Move({70 + 400 * 0.5f, 480});
  Move({900, 480});  // past the end: clamped
  Release({900, 480});
  EXPECT_FLOAT_EQ(s->value(), 10.0f);
  // Releasing at the end sends no further call, as the value is already 10.
  EXPECT_EQ(seen, (std::vector<float>{3, 5, 10}));
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  // Clamped to the minimum of 0 as well, but without a call.
  s->SetValueWithoutNotify(-4);
  EXPECT_FLOAT_EQ(s->value(), 0.0f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Controls, ScrollListStacksItsItemsAndClampsTheContent) {
  RectTransform* viewport = MakeRect(canvas()->transform(), {0, 0}, {300, 300}, "list");
  viewport->gameObject()->AddComponent<Image>();
  auto* list = viewport->gameObject()->AddComponentWith<ScrollList>([](ScrollList& l) {
    l.spacing = 10;
    l.padding = 5;
  });
  RectTransform* content = MakeRect(viewport->transform(), {0, 0}, {0, 0}, "content");
  list->content = content;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 5; ++i) items.push_back(MakeRect(content->transform(), {0, 0}, {0, 100}, "item"));
  // Lays out at once, so the sizes below can be read without stepping a frame.
  list->Layout();
  EXPECT_FLOAT_EQ(content->size().y, 5 + 5 * 100 + 4 * 10 + 5);
  // The content is 550 high in a viewport of 300, so it can scroll by the 250 that do not fit.
  EXPECT_FLOAT_EQ(list->maxScrollOffset(), 550.0f - 300.0f);
  // The third item starts 5 + 2 × 110 below the top of the list (top at y 330).
  EXPECT_NEAR(items[2]->ScreenRect().y, 330 + 225, 1e-3f);
  // The normalized position runs from 1 at the top to 0 at the bottom, opposite to the offset.
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.0f);
  Press(centre);
  Move(centre + Vector2(0, -400));  // pull far up: stops at the end
  Release(centre + Vector2(0, -400));
  EXPECT_FLOAT_EQ(list->scrollOffset(), 250.0f);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.0f);
  Press(centre);
  Move(centre + Vector2(0, 100));
  Release(centre + Vector2(0, 100));
  // Dragging down by 100 takes the offset from 250 back to 150.
  EXPECT_FLOAT_EQ(list->scrollOffset(), 150.0f);
  // Items scrolled out of the viewport are clipped away from the pointer too.
  Events()->Process({{270, 340}, false, false, false, false});
  EXPECT_EQ(Events()->RaycastTop({270, 320}), nullptr);
}

TEST_F(Controls, TextFieldTypesUpToItsLimitAndEndsTheEdit) {
  auto* field = Control<TextField>({300, 60});
  field->maxLength = 5;
  Text* label = MakeRect(field->transform(), {0, 0}, {300, 60}, "label")->gameObject()->AddComponent<Text>();
  field->textComponent = label;
  std::vector<std::string> changes, ends;
  field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });
  // The text input state is static, so earlier requests must be cleared for the count below to be
  // 1.
  host::TextInput::Reset();
  Tap(centre);
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(host::TextInput::keyboardRequests(), 1);  // the on-screen keyboard was asked for
  EXPECT_TRUE(host::TextInput::active());
  host::TextInput::InjectText("ño");
  host::TextInput::InjectText("ñería");  // only three more code points fit
  host::TextInput::InjectBackspace();    // removes a whole "ñ"... of "ñoñer" the "r"
  // The injected events are handled in this one frame, in order, and each gives its own change
  // call.
  world.Step();
  // The limit counts code points, not bytes: "ñoñer" has five code points but seven bytes.
  EXPECT_EQ(field->text(), "ñoñe");
  EXPECT_EQ(changes, (std::vector<std::string>{"ño", "ñoñer", "ñoñe"}));
  host::TextInput::InjectSubmit();
  world.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(host::TextInput::active());
  EXPECT_EQ(ends, (std::vector<std::string>{"ñoñe"}));
  // Typing without focus goes nowhere; a press elsewhere also ends an edit.
  host::TextInput::InjectText("x");
  world.Step();
  EXPECT_EQ(field->text(), "ñoñe");
  Tap(centre);
  Tap({5, 5});
  EXPECT_FALSE(field->isFocused());
  // The second edit ends with a call even though its text did not change.
  EXPECT_EQ(ends.size(), 2u);
}

TEST(TruncateUtf8, NeverCutsInsideACodePoint) {
  // The three code points kept take five bytes; cutting at three bytes would have stopped after
  // "¡a".
  EXPECT_EQ(TruncateUtf8("¡añá!", 3), "¡añ");
  // A limit of 0 means no limit, not an empty result.
  EXPECT_EQ(TruncateUtf8("abc", 0), "abc");
  EXPECT_EQ(TruncateUtf8("ab", 10), "ab");
}
