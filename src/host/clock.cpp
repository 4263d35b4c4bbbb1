/*
 * Converts between calendar fields and a count of seconds, and reads and writes that count as
 * text. FromCivil turns the date into a day number and adds the time of day; year, month and day
 * go back through dayNumber and CivilFromDays. Parse and Clock::Now both build their result with
 * FromCivil.
 */
#include "host/clock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace host {
namespace {

std::optional<DateTime>& Override() {
  static std::optional<DateTime> value;
  return value;
}

// Howard Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so the leap day comes last; January and February belong to the year
  // before.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted to round down: -1 gives era -1
  // and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 has era 4 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing. The last term matters on the era's last day: 146096 -
  // 100 + 4 - 1 = 145999, which gives year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months 10 and 11 counted from March are January and February, so the year goes up by one
  // below.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

bool ReadInt(std::string_view& s, size_t digits, int& out) {
  // Digits only: from_chars would also take a minus sign ("21:05:-9").
  if (s.size() < digits || s.front() == '-') return false;
  // from_chars stops at the first non-digit, so the pointer check refuses "5:" where two digits
  // are due.
  auto r = std::from_chars(s.data(), s.data() + digits, out);
  if (r.ec != std::errc() || r.ptr != s.data() + digits) return false;
  s.remove_prefix(digits);
  return true;
}

bool Expect(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  return {DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
          hour * 3600 + minute * 60 + second};
}

int64_t DateTime::dayNumber() const {
  // Rounds down before 1970: second -1 gives -86400 / 86400 = -1, where plain division would give
  // day 0.
  return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
}

int DateTime::year() const {
  int y, m, d;
  CivilFromDays(dayNumber(), y, m, d);
  return y;
}
int DateTime::month() const {
  int y, m, d;
  CivilFromDays(dayNumber(), y, m, d);
  return m;
}
int DateTime::day() const {
  int y, m, d;
  CivilFromDays(dayNumber(), y, m, d);
  return d;
}

std::string_view DateTime::Write(char (&out)[kTextSize]) const {
  // At least four digits of year, more when the year needs them, a sign before the years before 0.
  const int n = std::snprintf(out, kTextSize, "%s%04d-%02d-%02d %02d:%02d:%02d", year() < 0 ? "-" : "",
                              year() < 0 ? -year() : year(), month(), day(), hour(), minute(), second());
  // snprintf returns the length it wanted to write, hence the clamp. The view points into the
  // caller's buffer.
  return {out, n > 0 ? std::min(static_cast<size_t>(n), kTextSize - 1) : 0};
}

std::string DateTime::ToString() const {
  char buf[kTextSize];
  return std::string(Write(buf));
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
  int y, mo, d, h, mi, se;
  // The year as ToString writes it: an optional minus, four to nine digits.
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  size_t yearDigits = 0;
  while (yearDigits < s.size() && s[yearDigits] >= '0' && s[yearDigits] <= '9') ++yearDigits;
  // Nine digits at most keep the year within an int.
  if (yearDigits < 4 || yearDigits > 9) return std::nullopt;
  // Beyond four digits a leading zero is not how ToString writes a year, so it is not the same text.
  if (yearDigits > 4 && s.front() == '0') return std::nullopt;
  if (!ReadInt(s, yearDigits, y)) return std::nullopt;
  if (negative && y == 0) return std::nullopt;  // ToString writes year 0 without a sign
  if (negative) y = -y;
  // Each call eats its part from the front of s, so the order matters and leftover text is
  // refused.
  if (!Expect(s, '-') || !ReadInt(s, 2, mo) || !Expect(s, '-') || !ReadInt(s, 2, d) || !Expect(s, ' ') ||
      !ReadInt(s, 2, h) || !Expect(s, ':') || !ReadInt(s, 2, mi) || !Expect(s, ':') || !ReadInt(s, 2, se) ||
      !s.empty())
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60) return std::nullopt;
  DateTime t = FromCivil(y, mo, d, h, mi, se);
  // FromCivil carries surplus days into the next month, so 31 April comes back as day 1.
  if (t.day() != d) return std::nullopt;  // 31 April and friends
  return t;
}

DateTime Clock::Now() {
  // A pinned time stands still until SetOverride is called again.
  if (Override()) return *Override();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
}

void Clock::SetOverride(std::optional<DateTime> now) {
  Override() = now;
}

}  // namespace host
