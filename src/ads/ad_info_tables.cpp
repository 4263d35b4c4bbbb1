#include "ads/ad_info_tables.h"

#include "host/ui/text_field.h"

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
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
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

std::string CutEcpm(std::string_view value) { return std::string(host::ui::TruncateUtf8(value, kEcpmChars)); }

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
