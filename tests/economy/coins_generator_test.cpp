// Coin production: the weighted pick, the game-time clock, payouts off screen, the cookie state and
// the flying amount's short numbers.
#include <gtest/gtest.h>

#include <array>

#include "economy_env.h"
#include "host/time.h"

namespace {

using test::EconomyGame;

TEST(CoinsGeneratorPick, EachEntryGetsItsShareAndTheLastTheRest) {
  TestWorld w(7);
  CoinReward r[4];
  CoinsGenerator* g = w.Create()->AddComponentWith<CoinsGenerator>([&](CoinsGenerator& c) {
    c.probabilityMaster = 0.5f;
    for (auto& x : r) c.rewardProbability.push_back({&x});
  });
  std::array<int, 4> counts{};
  const int draws = 16000;
  for (int i = 0; i < draws; ++i) {
    const CoinReward* picked = g->GetRandomCoinReward();
    ++counts[static_cast<size_t>(picked - r)];
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(counts[static_cast<size_t>(i)] / double(draws), 1.0 / 8, 0.015) << i;
  EXPECT_NEAR(counts[3] / double(draws), 5.0 / 8, 0.015);
}

TEST(CoinsGeneratorPick, MasterOneIsUniformAndASingleEntryIsAlwaysPicked) {
  TestWorld w(3);
  CoinReward r[2];
  CoinsGenerator* g = w.Create()->AddComponentWith<CoinsGenerator>([&](CoinsGenerator& c) {
    c.rewardProbability = {{&r[0]}, {&r[1]}};
  });
  int first = 0;
  for (int i = 0; i < 4000; ++i) first += g->GetRandomCoinReward() == &r[0];
  EXPECT_NEAR(first / 4000.0, 0.5, 0.03);
  g->rewardProbability = {{&r[1]}};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(g->GetRandomCoinReward(), &r[1]);
}

TEST_F(EconomyGame, ProductionStandsStillWhileTheGameIsPaused) {
  b.gm->SpawnNewPux(0, 0);
  host::Time::timeScale = 0.0f;
  const uint64_t before = b.gm->Coins();
  w.Step(60 * 30);
  EXPECT_EQ(b.gm->Coins(), before);
  host::Time::timeScale = 1.0f;
  w.Step(60 * 7);  // at most 1 s of spread, then one 5 s cycle
  EXPECT_GT(b.gm->Coins(), before);
  EXPECT_LE(b.gm->Coins(), before + 3);
}

TEST_F(EconomyGame, APuxOffScreenPaysWithoutVisualsAndOneOnScreenShowsTheAmount) {
  b.gm->SpawnNewPux(0, 6);  // area 1, the camera watches area 0
  const uint64_t before = b.gm->Coins();
  w.Step(60 * 7);
  EXPECT_GE(b.gm->Coins(), before + 7);
  auto& coinTexts = *PoolManagerProps::Instance->propsToPool[PROP_COIN_INDICATOR].objPool;
  EXPECT_EQ(coinTexts.CountAll(), 0);

  host::GameObject* near = b.gm->SpawnNewPux(0, 0);
  Generator(near)->SpawnReward(assets.rewards[1].get());
  ASSERT_EQ(coinTexts.CountAll(), 1);
  host::GameObject* text = w.scene().Find("CoinText");
  ASSERT_TRUE(text && text->activeSelf());
  EXPECT_EQ(text->GetComponent<TweenCoin>()->shownText(), "+2");
  w.Step(60);  // the text lasts 0.5 s, then goes back
  EXPECT_FALSE(text->activeSelf());
  EXPECT_EQ(coinTexts.CountInactive(), 1);
}

TEST_F(EconomyGame, TheCookieShortensTheRunningCycleAndAddsItsBonus) {
  CoinsGenerator* g = Generator(b.gm->SpawnNewPux(0, 0));
  g->rewardProbability = {{assets.rewards[9].get()}};  // always 10 coins
  w.Step(60 * 2);                                      // past the spread, into a 5 s cycle
  const uint64_t before = b.gm->Coins();
  ASSERT_TRUE(g->TryApplyNasheCookie());
  EXPECT_FALSE(g->TryApplyNasheCookie());  // a second cookie is refused and changes nothing
  w.Step(61);                              // the cookie interval is 1 s
  EXPECT_EQ(b.gm->Coins(), before + 11);
  EXPECT_TRUE(g->isCurrentlyHoldingPowerUp());
  g->EndNasheCookieCoroutine();
  EXPECT_FALSE(g->isCurrentlyHoldingPowerUp());
  EXPECT_EQ(g->_currentExtraCoinReward, 0);
}

TEST_F(EconomyGame, AnInheritedCookieLastsOnlyWhatIsLeftOfItsDuration) {
  CoinsGenerator* g = Generator(b.gm->SpawnNewPux(0, 0));  // cookieTime level 0: holder says 30 s
  g->InheritTranscurredPowerUpSeconds(10.0f);
  w.Step(60 * 19);
  EXPECT_TRUE(g->isCurrentlyHoldingPowerUp());
  w.Step(60 * 2);
  EXPECT_FALSE(g->isCurrentlyHoldingPowerUp());
  EXPECT_FALSE(g->nasheCookieActive);
}

// A merge at the very frame a parent's effect runs out hands over all of its duration or more: the
// effect is over at once, and the Pux takes a cookie again.
TEST_F(EconomyGame, AnInheritedCookieWithNoTimeLeftEndsAtOnce) {
  for (float elapsed : {30.0f, 31.5f}) {
    CoinsGenerator* g = Generator(b.gm->SpawnNewPux(0, 0));  // cookieTime level 0: holder says 30 s
    g->InheritTranscurredPowerUpSeconds(elapsed);
    EXPECT_FALSE(g->isCurrentlyHoldingPowerUp()) << elapsed;
    EXPECT_FALSE(g->nasheCookieActive) << elapsed;
    EXPECT_TRUE(g->TryApplyNasheCookie()) << elapsed;
    EXPECT_TRUE(g->isCurrentlyHoldingPowerUp()) << elapsed;
    w.Step();
    EXPECT_TRUE(g->nasheCookieActive) << elapsed;
  }
}

TEST(TweenCoinText, ShortensLikeTheFlyingAmountShowsIt) {
  struct Case {
    double number;
    const char* text;
  };
  const Case cases[] = {{0, "0"},          {899, "899"},    {900, "0.90K"},      {999, "0.90K"},
                        {1000, "1K"},      {1250, "1.20K"}, {899999, "899.90K"}, {900000, "0.90M"},
                        {999999, "0.90M"}, {1000000, "1M"}, {2500000, "2.50M"},  {2147483647, "2.10B"}};
  for (const Case& c : cases) EXPECT_EQ(TweenCoin::CreateSimplifiedText(c.number), c.text) << c.number;
}

}  // namespace
