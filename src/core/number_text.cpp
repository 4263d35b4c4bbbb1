/*
 * Reads numbers with std::from_chars, which ignores the locale and skips no spaces. The signed,
 * unsigned and floating forms share one template that writes the result only on success.
 */
#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace {

template <class T>
bool ParseDecimal(std::string_view text, T& out) {
  if (text.empty()) return false;
  // from_chars takes a minus but no plus, so one plus is removed here. Without the second test
  // "+-5" would read as -5.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  }
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must also end at the text's end: "12a" yields 12 but stops early, so it fails.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseUInt64(std::string_view text, uint64_t& out) {
  if (!text.empty() && text.front() == '-') return false;  // from_chars would not wrap, but be plain
  return ParseDecimal(text, out);
}
bool ParseInt64(std::string_view text, int64_t& out) {
  return ParseDecimal(text, out);
}
bool ParseInt32(std::string_view text, int& out) {
  return ParseDecimal(text, out);
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  return ParseInt32(text, value) ? std::optional<int>(value) : std::nullopt;
}

std::optional<uint64_t> ParseU64(std::string_view text) {
  uint64_t value = 0;
  return ParseUInt64(text, value) ? std::optional<uint64_t>(value) : std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
  double value = 0.0;
  // from_chars accepts "inf" and "nan" as doubles, hence the extra test.
  if (!ParseDecimal(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}
