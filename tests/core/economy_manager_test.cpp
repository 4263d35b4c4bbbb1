/*
 * Checks paying and granting through the economy manager, which takes amounts as text and works on
 * the balances held by the game manager. The fixture has already run one frame, so tests begin
 * with the default 100 coins, 5 diamonds, 1 cookie, 1 ticket and no skippers, unless they set a
 * balance first.
 */
#include "core/economy_manager.h"

#include <gtest/gtest.h>

#include "game_env.h"
#include "host/log.h"

namespace {

using test::Board;
using test::BuildBoard;
using test::GameEnv;

using Economy = test::StartedGame;

TEST_F(Economy, BuyingPaysAndStores) {
  b.gm->SetGameCurrency(coinType::Coin, 300);
  EXPECT_TRUE(EconomyManager::Instance->BuyItem(coinType::Coin, "250"));
  EXPECT_EQ(b.gm->Coins(), 50u);
  EXPECT_EQ(host::Prefs::GetString("coins"), "50");
  EXPECT_TRUE(EconomyManager::Instance->BuyItem(coinType::Coin, "50"));  // the whole balance
  EXPECT_EQ(b.gm->Coins(), 0u);
}

TEST_F(Economy, NotEnoughChangesNothing) {
  // 9 against 10 must be compared as numbers; as text, "9" would rank above "10".
  b.gm->SetGameCurrency(coinType::Diamond, 9);
  EXPECT_FALSE(EconomyManager::Instance->BuyItem(coinType::Diamond, "10"));
  EXPECT_EQ(b.gm->Diamonds(), 9);
  EXPECT_FALSE(EconomyManager::Instance->BuyItem(coinType::Skipper, "1"));
  EXPECT_EQ(b.gm->Skippers(), 0);
}

TEST_F(Economy, EveryCurrencyIsCheckedAgainstItsOwnBalance) {
  b.gm->SetGameCurrency(coinType::Ticket, 2);
  b.gm->SetGameCurrency(coinType::Cookie, 1);
  EXPECT_TRUE(b.economy->CanBuyItem(coinType::Ticket, "2"));
  EXPECT_FALSE(b.economy->CanBuyItem(coinType::Ticket, "3"));
  EXPECT_TRUE(b.economy->CanBuyItem(coinType::Cookie, "1"));
  EXPECT_FALSE(b.economy->CanBuyItem(coinType::Cookie, "2"));
  // A value that is no known currency counts as a balance of 0: a cost of 0 is affordable and a
  // cost of 1 is not.
  EXPECT_TRUE(b.economy->CanBuyItem(static_cast<coinType>(7), "0"));
  EXPECT_FALSE(b.economy->CanBuyItem(static_cast<coinType>(7), "1"));
  EXPECT_EQ(b.economy->GetCurrentTickets(), 2);
}

TEST_F(Economy, CostsThatAreNotNumbersAreRefused) {
  host::LogCapture log;
  for (const char* cost : {"", "abc", "-5", "1e3", "12 "}) {
    EXPECT_FALSE(b.economy->BuyItem(coinType::Coin, cost)) << cost;
    EXPECT_FALSE(b.economy->BuyItem(coinType::Diamond, cost)) << cost;
  }
  EXPECT_EQ(b.gm->Coins(), 100u);
  EXPECT_EQ(b.gm->Diamonds(), 5);
  // Five bad costs, tried on two currencies, log one error each.
  EXPECT_EQ(log.ErrorCount(), 10);
}

TEST_F(Economy, HugeCoinCostIsPaidInFull) {
  b.gm->SetGameCurrency(coinType::Coin, 0);
  // The two grants add up to exactly 18446744073709551615, the largest unsigned 64-bit value. The
  // cost is beyond the signed range, so it must be parsed and subtracted as unsigned.
  b.economy->GiveMoneyQuantity(coinType::Coin, "9223372036854775807");
  b.economy->GiveMoneyQuantity(coinType::Coin, "9223372036854775808");
  EXPECT_EQ(b.gm->Coins(), std::numeric_limits<uint64_t>::max());
  EXPECT_TRUE(b.economy->BuyItem(coinType::Coin, "18446744073709551615"));
  EXPECT_EQ(b.gm->Coins(), 0u);
}

TEST_F(Economy, GrantsGoThroughTheGameManager) {
  b.economy->GiveMoneyQuantity(coinType::Diamond, "3");
  b.economy->GiveMoneyQuantity(coinType::Cookie, "2");
  EXPECT_EQ(host::Prefs::GetInt("diamonds"), 8);
  EXPECT_EQ(host::Prefs::GetInt("cookies"), 3);
}

}  // namespace
