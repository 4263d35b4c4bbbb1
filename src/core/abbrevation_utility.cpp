/*
 * Shortens a decimal text by cutting digits, with the longest key that fits choosing the suffix.
 */
#include "core/abbrevation_utility.h"

std::string AbbrevationUtility::AbbreviateNumber(std::string_view number) {
  if (number.size() < 6) return std::string(number);
  for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it) {
    const size_t k = it->first.size();
    if (k > number.size()) continue;
    // Seven digits against "1000000" keep 7 - 7 + 1 = 1 leading digit; "123456" against "1000"
    // keeps three and becomes "123K".
    std::string head(number.substr(0, number.size() - k + 1));
    if (number.size() >= 7) {
      std::string_view two = number.substr(head.size(), 2);
      if (two != "00") head += "." + std::string(two);
    }
    return head + it->second;
  }
  return std::string(number);
}
