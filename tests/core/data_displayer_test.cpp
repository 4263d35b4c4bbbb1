/*
 * Checks the currency texts, crate bars and canvases of the display. MakeBar builds a displayer
 * wired to plain scene objects, and the tests call it directly and then read those objects back.
 * One test connects it to a real game manager instead, to show that balance changes reach the
 * texts. Text order is coins, diamonds, tickets, skippers.
 */
#include "core/data_displayer.h"

#include <gtest/gtest.h>

#include "game_env.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace {

struct Bar {
  DataDisplayer* displayer = nullptr;
  std::array<host::ui::Text*, 4> texts{};
  host::ui::Image* box = nullptr;
  host::ui::Image* powerBox = nullptr;
  host::GameObject* fullBox = nullptr;
  host::GameObject* fullPowerBox = nullptr;
  std::vector<host::GameObject*> canvases;
};

// The widgets are created first and handed over in the AddComponentWith callback, so the displayer
// has its references as it is set up. The returned pointers belong to the world and are valid
// while it lives.
Bar MakeBar(TestWorld& w) {
  Bar bar;
  for (int i = 0; i < 4; ++i)
    bar.texts[static_cast<size_t>(i)] = w.Create("Text" + std::to_string(i))->AddComponent<host::ui::Text>();
  bar.box = w.Create("BoxBar")->AddComponent<host::ui::Image>();
  bar.powerBox = w.Create("PowerBoxBar")->AddComponent<host::ui::Image>();
  bar.fullBox = w.Create("FullBox");
  bar.fullPowerBox = w.Create("FullPowerBox");
  for (int i = 0; i < 3; ++i) bar.canvases.push_back(w.Create("Canvas" + std::to_string(i)));
  bar.displayer = w.Create("DataDisplayer")->AddComponentWith<DataDisplayer>([&](DataDisplayer& d) {
    d.displayText = bar.texts;
    d.fillbar_box = bar.box;
    d.fillbar_powerbox = bar.powerBox;
    d.fullBox = bar.fullBox;
    d.fullPowerBox = bar.fullPowerBox;
    d.allCanvas = bar.canvases;
  });
  return bar;
}

TEST(DataDisplayer, ShowsTheFourCurrenciesCoinsAbbreviated) {
  TestWorld w;
  Bar bar = MakeBar(w);
  bar.displayer->UpdateAllCurrencies(1234567, 5, 1, 0);
  EXPECT_EQ(bar.texts[0]->text(), "1.23M");
  EXPECT_EQ(bar.texts[1]->text(), "5");
  EXPECT_EQ(bar.texts[2]->text(), "1");
  EXPECT_EQ(bar.texts[3]->text(), "0");
}

TEST(DataDisplayer, GameManagerRefreshesAllTextsOnEveryChange) {
  test::GameEnv env;
  test::GameWorld w;
  Bar bar = MakeBar(w);
  test::Board b = test::BuildBoard(w);
  // Set before the first frame, because loading the balances in that frame is what fills the
  // texts.
  b.gm->dataDisplayer = bar.displayer;
  w.Step();
  EXPECT_EQ(bar.texts[0]->text(), "100");
  // Tickets and skippers are read without an event, and shown all the same.
  EXPECT_EQ(bar.texts[2]->text(), "1");
  b.gm->AddGameCurrency(coinType::Skipper, "2");
  EXPECT_EQ(bar.texts[3]->text(), "2");
  // The starting 100 coins plus 999900 make 1000000, shown as 1M.
  b.gm->AddGameCurrency(coinType::Coin, "999900");
  EXPECT_EQ(bar.texts[0]->text(), "1M");
}

TEST(DataDisplayer, CrateBarsAndCanvases) {
  TestWorld w;
  Bar bar = MakeBar(w);
  // The fill is current over needed, 3 / 6 = 0.5; the flag alone decides whether the "full" object
  // is shown.
  bar.displayer->UpdateBoxBar(3.0f, 6.0f, false);
  bar.displayer->UpdatePowerBoxBar(10.0f, 10.0f, true);
  EXPECT_FLOAT_EQ(bar.box->fillAmount, 0.5f);
  EXPECT_FALSE(bar.fullBox->activeSelf());
  EXPECT_FLOAT_EQ(bar.powerBox->fillAmount, 1.0f);
  EXPECT_TRUE(bar.fullPowerBox->activeSelf());
  // A needed amount of zero gives an empty bar instead of a division by zero.
  bar.displayer->UpdateBoxBar(1.0f, 0.0f, false);
  EXPECT_FLOAT_EQ(bar.box->fillAmount, 0.0f);

  bar.displayer->HideAllCanvas();
  for (auto* c : bar.canvases) EXPECT_FALSE(c->activeSelf());
  // Turns on the first two canvases; the third stays hidden.
  bar.displayer->ActivateGameplayCanvas();
  EXPECT_TRUE(bar.canvases[0]->activeSelf());
  EXPECT_TRUE(bar.canvases[1]->activeSelf());
  EXPECT_FALSE(bar.canvases[2]->activeSelf());
}

}  // namespace
