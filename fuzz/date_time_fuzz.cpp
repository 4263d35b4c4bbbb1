// The wall-clock text ("--clock", saved instants): a text that parses is the canonical form of its
// value (a leap second aside, which is the next minute), and printing any value of years 0-9999 parses
// back to it.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "host/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);
  if (auto t = host::DateTime::Parse(text)) {
    const std::string printed = t->ToString();
    auto back = host::DateTime::Parse(printed);
    fuzz::Check(back && *back == *t, "a printed date-time parses to the same value", printed);
    if (!text.ends_with(":60")) fuzz::Check(printed == text, "a parsed text is the canonical form", printed);
  }
  if (size >= 8) {
    int64_t raw;
    std::memcpy(&raw, data, 8);
    const int64_t first = host::DateTime::FromCivil(0, 1, 1).seconds;
    const int64_t last = host::DateTime::FromCivil(9999, 12, 31, 23, 59, 59).seconds;
    const uint64_t span = static_cast<uint64_t>(last - first) + 1;
    host::DateTime t{first + static_cast<int64_t>(static_cast<uint64_t>(raw) % span)};
    const std::string printed = t.ToString();
    auto back = host::DateTime::Parse(printed);
    fuzz::Check(back && *back == t, "any instant prints to a text that parses back", printed);
  }
  return 0;
}
