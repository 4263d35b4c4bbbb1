/*
 * Runs one table of texts through the parsers that return an optional and those that fill an
 * output argument, and requires both styles to accept the same texts. A row holds one expected
 * result per target type, so 2.5 can be a valid double and still be refused as an integer.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TextCase {
  const char* text;
  std::optional<double> asDouble;
  std::optional<int> asInt;
  std::optional<uint64_t> asU64;
};

class NumberText : public testing::TestWithParam<TextCase> {};

// Every reader of numbers (amounts, content prices, options, scripts) takes the same texts.
TEST_P(NumberText, TheWholeTextIsTheNumberOrNothing) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ParseDouble(c.text), c.asDouble) << c.text;
  EXPECT_EQ(ParseInt(c.text), c.asInt) << c.text;
  EXPECT_EQ(ParseU64(c.text), c.asU64) << c.text;
  // No row expects -7, so a match below shows that ParseInt32 really wrote its output.
  int whole = -7;
  EXPECT_EQ(ParseInt32(c.text, whole), c.asInt.has_value()) << c.text;
  if (c.asInt) {
    EXPECT_EQ(whole, *c.asInt);
  }
  uint64_t amount = 0;
  EXPECT_EQ(ParseUInt64(c.text, amount), c.asU64.has_value()) << c.text;
}

constexpr auto kNone = std::nullopt;

// The last two rows straddle the 64-bit limit: 2^64 - 1 fits uint64_t, one more does not, yet both
// read as doubles. 1e400 is beyond double and gives nothing rather than infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberText,
    testing::Values(TextCase{"42", 42.0, 42, 42u}, TextCase{"+42", 42.0, 42, 42u},
                    TextCase{"-3", -3.0, -3, kNone}, TextCase{"2.5", 2.5, kNone, kNone},
                    TextCase{"1e3", 1000.0, kNone, kNone}, TextCase{"", kNone, kNone, kNone},
                    TextCase{"+", kNone, kNone, kNone}, TextCase{"++1", kNone, kNone, kNone},
                    TextCase{"+-1", kNone, kNone, kNone}, TextCase{" 1", kNone, kNone, kNone},
                    TextCase{"1 ", kNone, kNone, kNone}, TextCase{"12abc", kNone, kNone, kNone},
                    TextCase{"nan", kNone, kNone, kNone}, TextCase{"inf", kNone, kNone, kNone},
                    TextCase{"1e400", kNone, kNone, kNone},
                    TextCase{"18446744073709551615", 18446744073709551615.0, kNone,
                             std::numeric_limits<uint64_t>::max()},
                    TextCase{"18446744073709551616", 18446744073709551616.0, kNone, kNone}));

}  // namespace
