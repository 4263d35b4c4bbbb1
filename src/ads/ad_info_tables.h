#pragma once
// Readers of the game-data server's three tables: comma-separated lines (LF, CR or CR LF), no
// quoting, no header, fields compared exactly. Each returns the entries in file order; a line that
// does not fit is skipped. Any bytes are safe: nothing here throws or reads past the text.
//
//   for (const AdEntry& e : ReadCpmReport(body, "pux")) table.Add(e.key, e.value);
#include <string>
#include <string_view>
#include <vector>

struct AdEntry {
  std::string key;
  std::string value;
};

// Every line of the text; CR, LF and CR LF each end one. A last line without an end counts.
std::vector<std::string_view> SplitLines(std::string_view text);
// Split at every comma.
std::vector<std::string_view> SplitFields(std::string_view line);

// The first n characters: each a whole UTF-8 sequence, or one byte that is not part of a valid one
// (as a decoder would make it one replacement character).
std::string_view CutCharacters(std::string_view text, int n);

// The first 5 characters (code points; the whole text when shorter): 12.3456 → "12.34".
std::string CutEcpm(std::string_view value);

// "/AdData.csv": key = field 1, value = field 2; lines with fewer than 2 fields are skipped.
std::vector<AdEntry> ReadAdData(std::string_view text);
// "cpm_report.csv": game, platform "ANDROID", type, eCPM, and two more; key = type + "_ecpm".
std::vector<AdEntry> ReadCpmReport(std::string_view text, std::string_view gameTag);
// "country_cpm_report.csv": game, "ANDROID", country, type, eCPM, and two more;
// key = type + "_" + country + "_ecpm".
std::vector<AdEntry> ReadCountryCpmReport(std::string_view text, std::string_view gameTag,
                                          std::string_view country);
