// The shop: square-law coin prices, fixed diamond prices, the full-area refusal and the fallback for a
// price text that is not a whole number.
#include "economy/pux_buy_prices.h"

#include <gtest/gtest.h>

#include <limits>

#include "economy_env.h"
#include "host/log.h"
#include "host/ui/text.h"

namespace {

using test::EconomyGame;

class ShopTest : public EconomyGame {
 protected:
  void SetUp() override {
    EconomyGame::SetUp();
    host::GameObject* panel = w.Create("Shop");
    // The panel stays off while its rows are made, so the shop is first enabled with all three
    // slots in its list.
    panel->SetActive(false);
    shop = panel->AddComponent<PuxBuyPrices>();
    for (int s = 0; s < 3; ++s) {
      host::GameObject* row = w.Create("Row" + std::to_string(s), panel->transform());
      host::ui::Text* coin = w.Create("Coin", row->transform())->AddComponent<host::ui::Text>();
      host::ui::Text* gem = w.Create("Gem", row->transform())->AddComponent<host::ui::Text>();
      // Row 2 gets a text that isn't a whole number, which puts the fallback beside two ordinary
      // rows.
      coin->SetText(s == 2 ? "1.5K" : "50");
      gem->SetText("3");
      shop->slot.push_back(row->AddComponentWith<BuyPux_Slot>([&](BuyPux_Slot& r) {
        r.puxToSpawn = s;
        r.puxArea = 0;
        r.priceInCoin = coin;
        r.priceInDiamonds = gem;
      }));
    }
    // Catches what row 2 logs while the panel is switched on, up to the end of SetUp.
    host::LogCapture quiet;
    panel->SetActive(true);
    w.Step();
  }
  PuxBuyPrices* shop = nullptr;
};

// The price is 50 times the square of a count that starts at 1: 50, 200, 450, 800. Three purchases
// cost 700 together, and slot 1 keeps its own count and stays at 50.
TEST_F(ShopTest, ThePriceGrowsWithTheSquareOfThePurchases) {
  b.gm->AddGameCurrency(coinType::Coin, "10000");
  const uint64_t start = b.gm->Coins();
  EXPECT_EQ(shop->slot[0]->currentPrice, "50");
  shop->slot[0]->Buy(0);
  EXPECT_EQ(shop->slot[0]->currentPrice, "200");
  shop->slot[0]->Buy(0);
  EXPECT_EQ(shop->slot[0]->currentPrice, "450");
  shop->slot[0]->Buy(0);
  EXPECT_EQ(shop->slot[0]->currentPrice, "800");
  EXPECT_EQ(b.gm->Coins(), start - 50 - 200 - 450);
  EXPECT_EQ(StoredIn(0), 3);
  EXPECT_EQ(shop->slot[1]->currentPrice, "50");
  EXPECT_EQ(achievements->GetAchievementProgress(Achievement::BuyPux, 0), 3);
}

TEST_F(ShopTest, DiamondsPayTheFixedPriceAndStillRaiseTheCoinPrice) {
  const uint64_t coins = b.gm->Coins();
  const int diamonds = b.gm->Diamonds();
  // Argument 1 pays in diamonds and 0 in coins. The diamond price stays at 3, but the purchase
  // raises the same count, so the coin price goes to 50 * 4.
  shop->slot[1]->Buy(1);
  EXPECT_EQ(b.gm->Diamonds(), diamonds - 3);
  EXPECT_EQ(b.gm->Coins(), coins);
  EXPECT_EQ(shop->slot[1]->currentPrice, "200");
  EXPECT_EQ(shop->slot[0]->currentPrice, "50");
}

TEST_F(ShopTest, AFullAreaRefusesBothWays) {
  while (StoredIn(0) < b.gm->puxLimitPerArea) b.gm->SpawnNewPux(0, 0);
  // Enough money for either way of paying, so the full area is the one reason left for a refusal.
  b.gm->AddGameCurrency(coinType::Coin, "10000");
  const uint64_t coins = b.gm->Coins();
  const int diamonds = b.gm->Diamonds();
  shop->slot[0]->Buy(0);
  shop->slot[0]->Buy(1);
  EXPECT_EQ(b.gm->Coins(), coins);
  EXPECT_EQ(b.gm->Diamonds(), diamonds);
  EXPECT_EQ(StoredIn(0), b.gm->puxLimitPerArea);
  // The default of 1 stands for a count never written, so this holds as long as no refused
  // purchase was counted.
  EXPECT_EQ(host::Prefs::GetInt("PUX0BOUGHT", 1), 1);
}

TEST_F(ShopTest, AnAbbreviatedBasePriceFallsBackEveryTime) {
  // The suffix is cut off and the rest is still not a whole number, so the row keeps its text and
  // logs the failure at each update.
  EXPECT_EQ(shop->slot[2]->initialPrice, "1.5");
  host::LogCapture log;
  shop->UpdatePrices();
  EXPECT_TRUE(log.Has("Failed to update price on slot 2"));
  EXPECT_EQ(shop->slot[2]->priceInCoin->text(), "1.5K");
  EXPECT_EQ(shop->slot[2]->initialPrice, "1.5");
}

TEST_F(ShopTest, TheLargestStoredCountNeitherWrapsNorGivesAFreePux) {
  // Squared and multiplied by 50 this count is about 2.3e20, beyond the 64-bit limit of about
  // 1.8e19. A wrapped product could come out small enough to pay, so the price stops at the limit
  // instead.
  host::Prefs::SetInt("PUX0BOUGHT", std::numeric_limits<int>::max());
  b.gm->AddGameCurrency(coinType::Coin, "1000000000");
  const uint64_t coins = b.gm->Coins();
  shop->UpdatePrices();
  EXPECT_EQ(shop->slot[0]->currentPrice, std::to_string(std::numeric_limits<uint64_t>::max()));
  shop->slot[0]->Buy(0);
  EXPECT_EQ(b.gm->Coins(), coins);
  EXPECT_EQ(StoredIn(0), 0);
  // A purchase paid in diamonds still counts, and the count stops at the top.
  shop->slot[0]->Buy(1);
  EXPECT_EQ(StoredIn(0), 1);
  EXPECT_EQ(host::Prefs::GetInt("PUX0BOUGHT"), std::numeric_limits<int>::max());
}

// A count starts at 1 and grows, so -7 can't be real. Taken as it is it would give 49 * 50 = 2450;
// it is reset to 1, and the old value is kept under its own key.
TEST_F(ShopTest, AStoredCountTheGameCannotHaveWrittenIsRepairedAndKeptAside) {
  host::Prefs::SetInt("PUX1BOUGHT", -7);
  host::LogCapture log;
  shop->UpdatePrices();
  EXPECT_EQ(shop->slot[1]->currentPrice, "50");
  EXPECT_EQ(host::Prefs::GetInt("PUX1BOUGHT"), 1);
  EXPECT_EQ(host::Prefs::GetInt("PUX1BOUGHT.invalid"), -7);
  EXPECT_TRUE(log.HasError("stored \"PUX1BOUGHT\" = -7 (int)"));
}

TEST(ShopPrice, SquareOfTheCountTimesTheBase) {
  EXPECT_EQ(PuxBuyPrices::PriceFor(1, 50), 50u);
  EXPECT_EQ(PuxBuyPrices::PriceFor(4, 50), 800u);
  EXPECT_EQ(PuxBuyPrices::PriceFor(10000, 2000000000), 100000000ull * 2000000000ull);
  // Beyond 64 bits the price stops at the largest balance instead of wrapping.
  EXPECT_EQ(PuxBuyPrices::PriceFor(std::numeric_limits<int>::max(), 50),
            std::numeric_limits<uint64_t>::max());
  // 1e10 times 2e9 is 2e19, just above the limit, whereas the third check above, 2e17, still fits.
  EXPECT_EQ(PuxBuyPrices::PriceFor(100000, 2000000000), std::numeric_limits<uint64_t>::max());
}

}  // namespace
