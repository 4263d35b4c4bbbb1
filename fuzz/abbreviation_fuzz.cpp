// Short forms of amounts: any text must not crash; for the decimal text of an amount the short form
// cuts (never rounds) to the largest suffix that fits, keeping up to two decimals.
#include <cstdint>
#include <string>

#include "core/abbrevation_utility.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);
  const std::string shortForm = AbbrevationUtility::AbbreviateNumber(text);

  std::string number;  // the digits of the input, without leading zeros: a real amount
  for (char c : text)
    if (c >= '0' && c <= '9' && (c != '0' || !number.empty())) number += c;
  if (number.empty()) return 0;
  const std::string s = AbbrevationUtility::AbbreviateNumber(number);
  const size_t n = number.size();
  if (n < 6) {
    fuzz::Check(s == number, "small amounts are written in full", s);
    return 0;
  }
  size_t exponent = 3;
  const char* suffix = "K";
  if (n >= 13)
    exponent = 12, suffix = "T";
  else if (n >= 10)
    exponent = 9, suffix = "B";
  else if (n >= 7)
    exponent = 6, suffix = "M";
  fuzz::Check(s.ends_with(suffix), "the largest suffix that fits", s);
  const std::string whole = number.substr(0, n - exponent);
  std::string expected = whole;
  if (n >= 7) {
    const std::string two = number.substr(whole.size(), 2);
    if (two != "00") expected += "." + two;
  }
  fuzz::Check(s == expected + suffix, "cut to the suffix with two decimals", s + " for " + number);
  return 0;
}
