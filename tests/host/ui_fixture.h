/*
 * Gives each test a screen of known size and puts the earlier one back, because the screen is
 * static state shared by the whole test program. Everything built goes into the test's own world,
 * and images are rectangles with one more component. The event system is made on first use with
 * platform input switched off, so the frames a test sends are its only pointer input.
 */
#pragma once
// Interface tests: a 540×960 screen, a world, and builders for canvases and rectangles. Pointer input
// goes straight to the event system, frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "host/screen.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "test_world.h"

class UiTest : public ::testing::Test {
 protected:
  // The old values must be read before SetSize replaces them.
  UiTest() {
    savedW_ = host::Screen::width;
    savedH_ = host::Screen::height;
    savedSafe_ = host::Screen::safeArea;
    host::Screen::SetSize(540, 960);
  }
  ~UiTest() override {
    host::Screen::SetSize(savedW_, savedH_, false);
    // Written after the resize, so the saved area is what remains.
    host::Screen::safeArea = savedSafe_;
  }

  host::ui::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    host::GameObject* o = world.Create(name);
    auto* c = o->AddComponent<host::ui::Canvas>();
    c->sortingOrder = order;
    return c;
  }

  // Anchors and pivot keep their defaults, which put {0, 0} at the middle of the parent.
  host::ui::RectTransform* MakeRect(host::Transform* parent, host::Vector2 anchoredPosition,
                                    host::Vector2 size, const std::string& name = "rect") {
    host::GameObject* o = world.Create(name, parent);
    auto* rt = o->AddComponent<host::ui::RectTransform>();
    rt->anchoredPosition = anchoredPosition;
    rt->sizeDelta = size;
    return rt;
  }

  host::ui::Image* MakeImage(host::Transform* parent, host::Vector2 anchoredPosition, host::Vector2 size,
                             const std::string& name = "image") {
    return MakeRect(parent, anchoredPosition, size, name)->gameObject()->AddComponent<host::ui::Image>();
  }

  // The pointer is kept, so all helpers in a test share one press and hover state.
  host::ui::EventSystem* Events() {
    if (!events_) {
      events_ =
          world.Create("EventSystem")->AddComponentWith<host::ui::EventSystem>([](host::ui::EventSystem& e) {
            e.readPlatformInput = false;
          });
    }
    return events_;
  }

  // One frame of pointer input each.
  void Press(host::Vector2 p) { Events()->Process({p, true, true, false, false}); }
  void Move(host::Vector2 p) { Events()->Process({p, false, true, false, false}); }
  void Release(host::Vector2 p) { Events()->Process({p, false, false, true, false}); }
  void Hover(host::Vector2 p) { Events()->Process({p, false, false, false, false}); }
  // Two frames at one point, with no move between them that could start a drag.
  void Tap(host::Vector2 p) {
    Press(p);
    Release(p);
  }

  TestWorld world;

 private:
  int savedW_, savedH_;
  host::Rect savedSafe_;
  host::ui::EventSystem* events_ = nullptr;
};
