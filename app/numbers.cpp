/*
 * Reads numbers with std::from_chars through one template shared by the three public parsers, two
 * of which add refusals of their own.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  if (text.empty()) return std::nullopt;
  // from_chars takes no leading '+'; people write it.
  if (text.front() == '+') {
    text.remove_prefix(1);
    // Without the test for '-', "+-5" would lose its plus and be read as -5.
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow shows in ec, leftovers in end: "12x" stops at the x and is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(text); }

std::optional<uint64_t> ParseU64(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::nullopt;
  return ParseWhole<uint64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
  auto v = ParseWhole<double>(text);
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace app
