/*
 * Turns comma-separated text into key and value entries in two steps: the text is split into
 * lines, then each line into fields, and lines that do not match are dropped. The splitters return
 * views into the caller's text, so that text must outlive them, while the entries own copies.
 * Entries with the same key are all kept, in order.
 */
#include "ads/ad_info_tables.h"

namespace {
constexpr int kEcpmChars = 5;
constexpr std::string_view kPlatform = "ANDROID";
}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Stepping over the LF keeps CR LF from producing an extra empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text that ends in a line end gets no empty last line, and empty text gives no lines.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // There is always one field more than commas, so an empty line gives one empty field and f[0]
  // exists for every line.
  while (true) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

namespace {

// Bytes of the character at the front of text (at least 1).
size_t CharacterLength(std::string_view text) {
  // The text must not be empty; CutCharacters ensures this by stopping at its end.
  auto c = static_cast<unsigned char>(text[0]);
  size_t need = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
  // A sequence cut off by the end of the text counts as a single byte, which also keeps the loop
  // below inside the text.
  if (need == 0 || text.size() <= need) return 1;
  for (size_t i = 1; i <= need; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  return need + 1;
}

}  // namespace

std::string_view CutCharacters(std::string_view text, int n) {
  size_t at = 0;
  for (int kept = 0; kept < n && at < text.size(); ++kept) at += CharacterLength(text.substr(at));
  return text.substr(0, at);
}

std::string CutEcpm(std::string_view value) {
  return std::string(CutCharacters(value, kEcpmChars));
}

std::vector<AdEntry> ReadAdData(std::string_view text) {
  std::vector<AdEntry> entries;
  for (std::string_view line : SplitLines(text)) {
    std::vector<std::string_view> f = SplitFields(line);
    if (f.size() < 2) continue;
    entries.push_back({std::string(f[0]), std::string(f[1])});
  }
  return entries;
}

std::vector<AdEntry> ReadCpmReport(std::string_view text, std::string_view gameTag) {
  std::vector<AdEntry> entries;
  for (std::string_view line : SplitLines(text)) {
    std::vector<std::string_view> f = SplitFields(line);
    // The size test comes first because the later ones index the fields. With the tag "pux", the
    // line "pux,ANDROID,banner,12.3456,1,2" gives "banner_ecpm" with "12.34".
    if (f.size() < 6 || f[0] != gameTag || f[1] != kPlatform) continue;
    entries.push_back({std::string(f[2]) + "_ecpm", CutEcpm(f[3])});
  }
  return entries;
}

std::vector<AdEntry> ReadCountryCpmReport(std::string_view text, std::string_view gameTag,
                                          std::string_view country) {
  std::vector<AdEntry> entries;
  for (std::string_view line : SplitLines(text)) {
    std::vector<std::string_view> f = SplitFields(line);
    if (f.size() < 7 || f[0] != gameTag || f[1] != kPlatform || f[2] != country) continue;
    entries.push_back({std::string(f[3]) + "_" + std::string(f[2]) + "_ecpm", CutEcpm(f[4])});
  }
  return entries;
}
