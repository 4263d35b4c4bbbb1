// The game-data server's tables (game values, global and country eCPM reports) from any bytes: lines
// never hold a line end, every entry comes from one line's fields, keys have their shape and eCPM
// values are at most five characters cut from the front of the field.
//
// Input: a first line "GAMETAG,COUNTRY", then the table text.
#include <string>

#include "ads/ad_info_tables.h"
#include "fuzz_support.h"

namespace {

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);
  size_t end = text.find('\n');
  std::string_view head = text.substr(0, end);
  std::string_view body = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  std::string_view gameTag = head.substr(0, head.find(','));
  std::string_view country = head.find(',') == std::string_view::npos ? "" : head.substr(head.find(',') + 1);

  std::vector<std::string_view> lines = SplitLines(body);
  size_t total = 0;
  for (std::string_view l : lines) {
    fuzz::Check(l.find_first_of("\r\n") == std::string_view::npos, "a line holds no line end", l);
    total += l.size();
  }
  fuzz::Check(total <= body.size(), "lines are parts of the text");

  std::vector<AdEntry> values = ReadAdData(body);
  fuzz::Check(values.size() <= lines.size(), "at most one game value a line");
  for (const AdEntry& e : values)
    fuzz::Check(e.key.find(',') == std::string::npos && e.value.find(',') == std::string::npos,
                "a game value's key and value are single fields", e.key);

  auto checkEcpm = [&](const AdEntry& e) {
    fuzz::Check(e.key.ends_with("_ecpm"), "an eCPM key ends in _ecpm", e.key);
    fuzz::Check(CodePoints(e.value) <= 5, "an eCPM value is at most five characters", e.value);
    fuzz::Check(e.value.find(',') == std::string::npos, "an eCPM value is part of one field", e.value);
  };
  std::vector<AdEntry> global = ReadCpmReport(body, gameTag);
  fuzz::Check(global.size() <= lines.size(), "at most one global eCPM a line");
  for (const AdEntry& e : global) checkEcpm(e);
  std::vector<AdEntry> local = ReadCountryCpmReport(body, gameTag, country);
  fuzz::Check(local.size() <= lines.size(), "at most one country eCPM a line");
  for (const AdEntry& e : local) {
    checkEcpm(e);
    fuzz::Check(e.key.find("_" + std::string(country) + "_ecpm") != std::string::npos,
                "a country eCPM key names the country", e.key);
  }
  return 0;
}
