/*
 * Lays out three children through the row component and checks their centres and widths after a
 * world step. Positions are measured from the row's middle, so a symmetric row gives mirrored
 * values. The layout is expected to follow children being hidden and to shrink them when the
 * parent is too narrow.
 */
#include "ui/centred_row.h"

#include <gtest/gtest.h>

#include "../host/ui_fixture.h"

namespace {

class CentredRowTest : public UiTest {
 protected:
  // A row of three 200-wide children, 20 apart, in a parent of the given width.
  void Build(float parentWidth) {
    host::ui::Canvas* canvas = MakeCanvas();
    host::ui::RectTransform* parent = MakeRect(canvas->transform(), {0, 0}, {parentWidth, 100}, "Parent");
    host::ui::RectTransform* row = MakeRect(parent->transform(), {0, 0}, {0, 100}, "Row");
    // Children start 50 wide, so a width of 200 or 120 later can only come from the row.
    for (int i = 0; i < 3; ++i) children.push_back(MakeRect(row->transform(), {0, 0}, {50, 100}, "Child"));
    row->gameObject()->AddComponentWith<CentredRow>([](CentredRow& r) {
      r.spacing = 20.0f;
      r.childWidth = 200.0f;
    });
    world.Step();
  }
  std::vector<host::ui::RectTransform*> children;
};

TEST_F(CentredRowTest, CentresTheShownChildrenAndClosesUpWhenOneHides) {
  Build(1000.0f);
  // The row spans 3 * 200 + 2 * 20 = 640, so the first centre is -320 + 100 = -220.
  EXPECT_FLOAT_EQ(children[0]->anchoredPosition.x, -220.0f);
  EXPECT_FLOAT_EQ(children[1]->anchoredPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(children[2]->anchoredPosition.x, 220.0f);
  EXPECT_FLOAT_EQ(children[0]->sizeDelta.x, 200.0f);
  children[1]->gameObject()->SetActive(false);
  world.Step();
  // Two children span 420: -210 + 100 = -110.
  EXPECT_FLOAT_EQ(children[0]->anchoredPosition.x, -110.0f);
  EXPECT_FLOAT_EQ(children[2]->anchoredPosition.x, 110.0f);
}

TEST_F(CentredRowTest, NarrowsEvenlyWhenTheRowDoesNotFit) {
  Build(400.0f);  // three children and two gaps in 400 units: 120 each
  for (host::ui::RectTransform* c : children) EXPECT_FLOAT_EQ(c->sizeDelta.x, 120.0f);
  EXPECT_FLOAT_EQ(children[0]->anchoredPosition.x, -140.0f);
}

}  // namespace
