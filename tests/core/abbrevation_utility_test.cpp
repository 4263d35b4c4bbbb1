/*
 * Checks the shortening of whole-number text: amounts stay as they are up to 99999, and shorter
 * forms cut digits instead of rounding, so 12345678 gives 12.34M and 1005000 loses its zero
 * decimals to give 1M.
 */
#include "core/abbrevation_utility.h"

#include <gtest/gtest.h>

namespace {

TEST(AbbrevationUtility, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},
      {"99999", "99999"},
      {"100000", "100K"},
      {"999999", "999K"},
      {"1000000", "1M"},
      {"1234567", "1.23M"},
      {"1005000", "1M"},
      {"1050000", "1.05M"},
      {"12345678", "12.34M"},
      {"999999999", "999.99M"},
      {"1000000000", "1B"},
      {"1234567890123", "1.23T"},
      {"1234567890123456", "1234.56T"},
      {"18446744073709551615", "18446744.07T"},
  };
  for (auto [number, shown] : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(number), shown) << number;
}

}  // namespace
