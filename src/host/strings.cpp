/*
 * Fills numbered placeholders and prints floats through the charconv functions, so the results
 * don't depend on the locale.
 */
#include "host/strings.h"

#include <charconv>
#include <vector>

namespace host {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::vector<std::string_view> list(args);
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        size_t index = 0;
        auto r = std::from_chars(pattern.data() + i + 1, pattern.data() + close, index);
        // The whole text between the braces must be an index in range: with two arguments, "{2}"
        // and "{1x}" are copied as written.
        if (r.ec == std::errc() && r.ptr == pattern.data() + close && index < list.size()) {
          // Inserted text isn't scanned again, so an argument containing "{0}" stays literal.
          out += list[index];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string FloatToString(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminating null, so r.ptr marks the end.
  return std::string(buf, r.ptr);
}

}  // namespace host
