// A price button out of reach is dimmed and says how long the present income takes to pay it.
#include "economy/price_tag.h"

#include <gtest/gtest.h>

#include "economy_env.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace {

struct WaitCase {
  const char* name;
  double missing, perSecond;
  const char* text;
};

class WaitTexts : public testing::TestWithParam<WaitCase> {};

// The wait is missing divided by perSecond, rounded up: 100 / 3 gives 34 s, 1000 / 10 is 100 s and
// gives 2 min, and 1e6 / 100 is 10000 s and gives 3 h. Sixty seconds already read as 1 min. With
// no income, nothing missing or a wait of 1e12 s there is no text.
TEST_P(WaitTexts, RoundUpToTheUnitThatReads) {
  EXPECT_EQ(PriceTag::WaitText(GetParam().missing, GetParam().perSecond), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTexts,
    testing::Values(WaitCase{"seconds", 100, 3, "en 34 s"}, WaitCase{"minutes", 1000, 10, "en 2 min"},
                    WaitCase{"exactMinute", 600, 10, "en 1 min"}, WaitCase{"hours", 1e6, 100, "en 3 h"},
                    WaitCase{"noIncome", 100, 0, ""}, WaitCase{"nothingMissing", 0, 5, ""},
                    WaitCase{"tooFar", 1e12, 1, ""}),
    [](const testing::TestParamInfo<WaitCase>& i) { return i.param.name; });

class PriceTags : public test::EconomyGame {};

TEST_F(PriceTags, DimsAPriceOutOfReachAndLightsItOnceItIsPaid) {
  host::GameObject* row = w.Create("Row");
  auto* image = w.Create("Button", row->transform())->AddComponent<host::ui::Image>();
  auto* wait = w.Create("Wait", row->transform())->AddComponent<host::ui::Text>();
  // Built from the live balance, so exactly 500 coins are missing whatever the game starts with.
  std::string price = std::to_string(b.gm->Coins() + 500);
  auto* tag = row->AddComponentWith<PriceTag>([&](PriceTag& t) {
    t.currency = coinType::Coin;
    // The tag keeps a pointer to the string, so a later change of price is seen at the next
    // Refresh.
    t.price = &price;
    t.dimmed = {image};
    t.waitText = wait;
  });
  w.Step();
  EXPECT_FALSE(tag->affordable());
  EXPECT_LT(image->color.r, 1.0f);
  // The balance now equals the price, and equal counts as enough.
  b.gm->AddGameCurrency(coinType::Coin, "500");
  tag->Refresh();
  EXPECT_TRUE(tag->affordable());
  EXPECT_EQ(image->color.r, 1.0f);
  EXPECT_EQ(wait->text(), "");
  price = "MAX";  // not a price: never dimmed
  tag->Refresh();
  EXPECT_TRUE(tag->affordable());
}

}  // namespace
