/*
 * Checks that numbers read from the preference store come back usable whatever was stored under
 * their key. Each table row puts one int, float or text in the store, reads it with ReadInt or
 * ReadCoins, and then compares the value, the Outcome and the store itself. Used means the value
 * was fine as it stood, Clamped that it was converted or moved into range, and Refused that the
 * fallback took its place. After the last two, the original stays under a key ending in .invalid
 * and one error is logged.
 */
#include "core/stored_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game_env.h"
#include "host/log.h"
#include "host/settings_store.h"

namespace {

using stored::Outcome;
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr uint64_t kMaxCoins = std::numeric_limits<uint64_t>::max();

// One stored value, put under the key with its own type.
struct Stored {
  // Put reads just the field that kind names, and the makers below leave the other two zero or
  // empty.
  enum Kind { Int, Float, Text } kind;
  int i = 0;
  float f = 0;
  std::string s;
  void Put(const std::string& key) const {
    if (kind == Int) host::Prefs::SetInt(key, i);
    if (kind == Float) host::Prefs::SetFloat(key, f);
    if (kind == Text) host::Prefs::SetString(key, s);
  }
};
Stored I(int v) {
  return {Stored::Int, v, 0, {}};
}
Stored F(float v) {
  return {Stored::Float, 0, v, {}};
}
Stored T(std::string v) {
  return {Stored::Text, 0, 0, std::move(v)};
}

struct IntCase {
  const char* name;
  Stored stored;
  int lo, hi, fallback;
  int expected;
  Outcome outcome;
};

class BadStoredInts : public testing::TestWithParam<IntCase> {};

TEST_P(BadStoredInts, AreRepairedAndTheOriginalKeptAside) {
  const IntCase& c = GetParam();
  test::GameEnv env;
  c.stored.Put("diamonds");
  host::LogCapture log;
  const stored::IntRead read = stored::ReadInt("diamonds", c.fallback, c.lo, c.hi);
  EXPECT_EQ(read.value, c.expected);
  EXPECT_EQ(read.outcome, c.outcome);
  // No row expects -12345, so the default returned for a missing key cannot pass for a repaired
  // value.
  EXPECT_EQ(host::Prefs::GetInt("diamonds", -12345), c.expected);  // written back as an int
  if (c.outcome == Outcome::Used) {
    EXPECT_FALSE(host::Prefs::HasKey("diamonds.invalid"));
    EXPECT_EQ(log.ErrorCount(), 0);
    return;
  }
  EXPECT_TRUE(log.Has("stored \"diamonds\" = ")) << "one line names the key";
  EXPECT_TRUE(log.Has("kept as \"diamonds.invalid\""));
  EXPECT_EQ(log.ErrorCount(), 1);
  // The original, with its own type.
  const host::PrefValue& aside = host::Prefs::Store().entries().find("diamonds.invalid")->second;
  // std::get throws if the variant holds another type, so these branches check the type of the
  // copy as well as its value.
  if (c.stored.kind == Stored::Int) {
    EXPECT_EQ(std::get<int>(aside), c.stored.i);
  } else if (c.stored.kind == Stored::Float) {
    // NaN is kept as NaN.
    EXPECT_TRUE(std::get<float>(aside) == c.stored.f ||
                (std::isnan(c.stored.f) && std::isnan(std::get<float>(aside))));
  } else {
    EXPECT_EQ(std::get<std::string>(aside), c.stored.s);
  }
}

// A whole float such as 12.0 counts as Clamped although its value stays 12, because the stored
// type had to change. 12.75 loses its fraction, and the text -4 is read as a number and raised to
// 0. NaN, words and empty text offer no number to move into range, so they give the fallback 5.
INSTANTIATE_TEST_SUITE_P(
    Table, BadStoredInts,
    testing::Values(
        IntCase{"inRange", I(7), 0, kMaxInt, 5, 7, Outcome::Used},
        IntCase{"negativeCount", I(-3), 0, kMaxInt, 5, 0, Outcome::Clamped},
        IntCase{"aboveTheTop", I(40), 1, 22, 1, 22, Outcome::Clamped},
        IntCase{"belowTheBottom", I(-9), -1, 15, -1, -1, Outcome::Clamped},
        IntCase{"boughtCountZero", I(0), 1, kMaxInt, 1, 1, Outcome::Clamped},
        IntCase{"floatWhole", F(12.0f), 0, kMaxInt, 5, 12, Outcome::Clamped},
        IntCase{"floatFraction", F(12.75f), 0, kMaxInt, 5, 12, Outcome::Clamped},
        IntCase{"floatHuge", F(1e30f), 0, kMaxInt, 5, kMaxInt, Outcome::Clamped},
        IntCase{"floatNaN", F(std::numeric_limits<float>::quiet_NaN()), 0, kMaxInt, 5, 5, Outcome::Refused},
        IntCase{"textNumber", T("42"), 0, kMaxInt, 5, 42, Outcome::Clamped},
        IntCase{"textHuge", T("99999999999999999999999"), 0, kMaxInt, 5, kMaxInt, Outcome::Clamped},
        IntCase{"textNegative", T("-4"), 0, kMaxInt, 5, 0, Outcome::Clamped},
        IntCase{"textWords", T("muchos"), 0, kMaxInt, 5, 5, Outcome::Refused},
        IntCase{"textEmpty", T(""), 0, kMaxInt, 5, 5, Outcome::Refused}),
    [](const testing::TestParamInfo<IntCase>& i) { return i.param.name; });

struct CoinsCase {
  const char* name;
  Stored stored;
  uint64_t expected;
  Outcome outcome;
};

class BadStoredCoins : public testing::TestWithParam<CoinsCase> {};

TEST_P(BadStoredCoins, AreRepairedAndTheOriginalKeptAside) {
  const CoinsCase& c = GetParam();
  test::GameEnv env;
  c.stored.Put("coins");
  host::LogCapture log;
  const stored::CoinsRead read = stored::ReadCoins("coins", 100);
  EXPECT_EQ(read.value, c.expected);
  EXPECT_EQ(read.outcome, c.outcome);
  // Coins are written back as decimal text, unlike the counts above, which are stored as ints.
  EXPECT_EQ(host::Prefs::GetString("coins"), std::to_string(c.expected));
  EXPECT_EQ(host::Prefs::HasKey("coins.invalid"), c.outcome != Outcome::Used);
  EXPECT_EQ(log.ErrorCount(), c.outcome != Outcome::Used ? 1 : 0);
}

// Text is held to a stricter rule than floats: 2^64 in digits is refused and gives 100, while
// 1e30f is cut to the maximum. Floats near 1.5e10 lie 1024 apart, so 1.5e10f is really
// 15000000512.
INSTANTIATE_TEST_SUITE_P(
    Table, BadStoredCoins,
    testing::Values(CoinsCase{"asWritten", T("123"), 123, Outcome::Used},
                    CoinsCase{"largest", T("18446744073709551615"), kMaxCoins, Outcome::Used},
                    CoinsCase{"beyond64Bits", T("18446744073709551616"), 100, Outcome::Refused},
                    CoinsCase{"leadingZero", T("0123"), 100, Outcome::Refused},
                    CoinsCase{"words", T("lots"), 100, Outcome::Refused},
                    CoinsCase{"storedAsInt", I(250), 250, Outcome::Clamped},
                    CoinsCase{"storedAsNegativeInt", I(-250), 0, Outcome::Clamped},
                    CoinsCase{"storedAsFloat", F(1.5e10f), 15000000512ull, Outcome::Clamped},
                    CoinsCase{"storedAsHugeFloat", F(1e30f), kMaxCoins, Outcome::Clamped}),
    [](const testing::TestParamInfo<CoinsCase>& i) { return i.param.name; });

TEST(StoredNumbers, AnEarlierCopyAsideIsNeverOverwritten) {
  test::GameEnv env;
  host::Prefs::SetString("coins", "first");
  stored::ReadCoins("coins", 100);
  // The first read repaired the key, so a new bad value is needed to cause a second repair. The
  // name coins.invalid is taken by then, and the copy goes to coins.invalid.1.
  host::Prefs::SetString("coins", "second");
  stored::ReadCoins("coins", 100);
  EXPECT_EQ(host::Prefs::GetString("coins.invalid"), "first");
  EXPECT_EQ(host::Prefs::GetString("coins.invalid.1"), "second");
}

TEST(StoredNumbers, CountersStopAtTheTop) {
  EXPECT_EQ(stored::SaturatingIncrement(1), 2);
  // Adding 1 to the largest int would be signed overflow, which is undefined in C++, so the
  // counter stays where it is.
  EXPECT_EQ(stored::SaturatingIncrement(kMaxInt), kMaxInt);
}

}  // namespace
