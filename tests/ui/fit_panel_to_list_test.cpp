// A list window sized to its rows: small for a few rows, capped and scrolling for many, and while it
// is open a row that appears lengthens it downwards without moving what the finger is on.
#include "ui/fit_panel_to_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "../host/ui_fixture.h"
#include "host/ui/scroll_list.h"

using host::Vector2;
using host::ui::RectTransform;
using host::ui::ScrollList;

namespace {

constexpr float kTitle = 100.0f;  // the panel above its list
constexpr float kRow = 100.0f, kSpacing = 10.0f, kPadding = 5.0f;

// A 540 × 960 canvas (one unit a pixel) with a panel, its list under a title and `rows` rows.
class FitPanel : public UiTest {
 protected:
  void Build(int rows) {
    canvas = MakeCanvas();
    auto* root = canvas->gameObject()->GetComponent<RectTransform>();
    panel = MakeRect(root->transform(), {0, 0}, {480, 800}, "panel");
    viewport = MakeRect(panel->transform(), {0, 0}, {0, 0}, "viewport");
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->pivot = {0.5f, 1};
    viewport->anchoredPosition = {0, -kTitle};
    viewport->sizeDelta = {0, -kTitle};
    list = viewport->gameObject()->AddComponentWith<ScrollList>([](ScrollList& l) {
      l.spacing = kSpacing;
      l.padding = kPadding;
      l.settleRate = 16.0f;
    });
    list->content = MakeRect(viewport->transform(), {0, 0}, {0, 0}, "content");
    for (int i = 0; i < rows; ++i)
      items.push_back(MakeRect(list->content->transform(), {0, 0}, {0, kRow}, "row"));
    fit = panel->gameObject()->AddComponentWith<FitPanelToList>([&](FitPanelToList& f) {
      f.list = list;
      f.growsIn = false;
    });
    world.Step();
  }
  static float Rows(int n) { return kPadding * 2 + n * kRow + (n - 1) * kSpacing; }
  float Top(RectTransform* rt) const { return rt->ScreenRect().y; }

  host::ui::Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* viewport = nullptr;
  ScrollList* list = nullptr;
  FitPanelToList* fit = nullptr;
  std::vector<RectTransform*> items;
};

}  // namespace

TEST_F(FitPanel, AFewRowsMakeASmallPanelInTheMiddle) {
  Build(3);
  EXPECT_FLOAT_EQ(panel->size().y, kTitle + Rows(3));
  const host::Rect r = panel->ScreenRect();
  EXPECT_NEAR(r.y + r.height * 0.5f, 480.0f, 0.5f);
  EXPECT_FLOAT_EQ(list->maxScrollOffset(), 0.0f);
}

TEST_F(FitPanel, ManyRowsStopAtTheShareOfTheScreenAndScroll) {
  Build(20);
  EXPECT_FLOAT_EQ(panel->size().y, 960.0f * 0.8f);
  EXPECT_GT(list->maxScrollOffset(), 0.0f);
}

TEST_F(FitPanel, ARowShownWhileOpenGrowsThePanelDownAndLeavesTheRowsAboveInPlace) {
  Build(4);
  items[2]->gameObject()->SetActive(false);  // the next tier, shown once the second row is claimed
  world.Step();
  fit->Fit();  // as it would open with three rows
  world.Step();
  const float panelTop = Top(panel), firstRow = Top(items[0]), secondRow = Top(items[1]);
  items[2]->gameObject()->SetActive(true);
  world.Step();
  EXPECT_FLOAT_EQ(Top(panel), panelTop);
  EXPECT_FLOAT_EQ(Top(items[0]), firstRow);
  EXPECT_FLOAT_EQ(Top(items[1]), secondRow);
  EXPECT_FLOAT_EQ(Top(items[2]), secondRow + kRow + kSpacing);  // the new row is in its place at once
  // The row under it glides down rather than jumping a whole row at once.
  const float lastAt = Top(items[3]);
  EXPECT_GT(lastAt, secondRow + kRow + kSpacing);
  EXPECT_LT(lastAt, secondRow + 2 * (kRow + kSpacing) - 1.0f);
  world.Step(60);
  EXPECT_NEAR(Top(items[3]), secondRow + 2 * (kRow + kSpacing), 0.5f);
  EXPECT_NEAR(panel->size().y, kTitle + Rows(4), 0.5f);
  EXPECT_FLOAT_EQ(Top(panel), panelTop);
}

TEST_F(FitPanel, ItGrowsInFromNothingAsItOpens) {
  Build(2);
  panel->gameObject()->SetActive(false);
  fit->growsIn = true;
  panel->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(panel->transform()->localScale.x, 0.0f);
  world.Step(60);
  EXPECT_FLOAT_EQ(panel->transform()->localScale.x, 1.0f);
}
