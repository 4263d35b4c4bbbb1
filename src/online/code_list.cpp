/*
 * Turns the text of a gift-code list into a map keyed by code, and shapes what a player types so
 * that it can be looked up there. Reading goes line by line and ends at the first bad line,
 * keeping the entries before it beside the error. Typed input takes two steps: a length cut, then
 * normalizing just before the lookup.
 */
#include "online/code_list.h"

#include <charconv>

#include "ads/ad_info_tables.h"

std::string CodeData::GetRewardString() const {
  switch (type) {
    case CodeType::money:
      return data + " diamantes";
    case CodeType::tickets:
      return data + " tickets";
    case CodeType::skippers:
      return data + " skippers";
    case CodeType::skin:
      return "skin de " + data;
  }
  return "desconocido";
}

namespace {

std::string Shown(std::string_view text) {
  std::string s(CutCharacters(text, 40));
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
  // turn into spaces as well.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

}  // namespace

CodeListRead ReadCodeList(std::string_view text) {
  CodeListRead r;
  int number = 0;
  for (std::string_view line : SplitLines(text)) {
    ++number;
    // A list saved with a trailing blank line (or CR LF read as two ends) is not a broken list.
    if (line.empty()) continue;
    std::vector<std::string_view> f = SplitFields(line);
    std::string where = "code list line " + std::to_string(number) + ": ";
    if (f.size() < 3) {
      r.error = where + "needs code,type,data: '" + Shown(line) + "'";
      return r;
    }
    int type = 0;
    auto [ptr, ec] = std::from_chars(f[1].data(), f[1].data() + f[1].size(), type);
    // from_chars reads "2x" as 2 without an error; only the end pointer shows that something was
    // left over.
    if (ec != std::errc() || ptr != f[1].data() + f[1].size()) {
      r.error = where + "the type '" + Shown(f[1]) + "' is not a whole number";
      return r;
    }
    std::string code(f[0]);
    // Tested before the emplace, which would silently keep the first entry and drop the second.
    if (r.codes.count(code)) {
      r.error = where + "the code '" + Shown(code) + "' is listed twice";
      return r;
    }
    r.codes.emplace(code, CodeData(code, static_cast<CodeType>(type), std::string(f[2])));
  }
  r.ok = true;
  return r;
}

std::string CutCodeInput(std::string_view typed) {
  return std::string(CutCharacters(typed, kCodeMaxLength));
}

// Turns " lila7 " into "LILA7". The map is searched by exact match, so a listed code must itself
// be in upper case to be found.
std::string NormalizeCode(std::string_view typed) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  std::string s(typed);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
