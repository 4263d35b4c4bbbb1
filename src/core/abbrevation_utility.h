#pragma once
// Large coin amounts in short form: 1234567 → "1.23M". Cuts, never rounds.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AbbrevationUtility {
 public:
  // (key text, suffix), sorted by key.
  static inline const std::vector<std::pair<std::string, std::string>> abbrevations = {
      {"1000", "K"},
      {"1000000", "M"},
      {"1000000000", "B"},
      {"1000000000000", "T"},
  };

  // number: the decimal text of a non-negative integer, without separators.
  static std::string AbbreviateNumber(std::string_view number);
};
