#pragma once
// Wall-clock date-times, for the few features that compare real instants across runs (offline
// earnings, the daily wheel). Gameplay timing uses host::Time, never this.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// A local civil date-time with one-second resolution, stored as seconds since 1970-01-01 00:00:00 of
// the local calendar (so differences ignore daylight-saving jumps, as a wall clock does).
struct DateTime {
  int64_t seconds = 0;

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(((seconds % 86400) + 86400) % 86400 / 3600); }
  int minute() const { return static_cast<int>(((seconds % 3600) + 3600) % 3600 / 60); }
  int second() const { return static_cast<int>(((seconds % 60) + 60) % 60); }
  // Days since 1970-01-01 of the local calendar: equal values are the same calendar date.
  int64_t dayNumber() const;
  bool SameDate(DateTime other) const { return dayNumber() == other.dayNumber(); }

  DateTime AddSeconds(int64_t s) const { return {seconds + s}; }
  DateTime AddDays(int64_t d) const { return {seconds + d * 86400}; }

  // "2026-12-22 21:05:09": no comma, parsed back by Parse.
  std::string ToString() const;
  // The same text into the caller's buffer, for a time written on every frame.
  static constexpr size_t kTextSize = 48;
  std::string_view Write(char (&out)[kTextSize]) const;
  static std::optional<DateTime> Parse(std::string_view text);

  auto operator<=>(const DateTime&) const = default;
};

class Clock {
 public:
  // The current local date-time (or the test override).
  static DateTime Now();
  // Tests and automation pin the clock; nullopt returns to the real one.
  static void SetOverride(std::optional<DateTime> now);
};

}  // namespace host
