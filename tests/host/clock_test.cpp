/*
 * Checks the DateTime text form, its calendar arithmetic and the clock override. Text and value
 * must match one to one: what ToString writes, Parse reads back to the same value, and other
 * spellings are refused.
 */
#include "host/clock.h"

#include <gtest/gtest.h>

using host::DateTime;

TEST(DateTime, TextRoundTripsAndRejectsGarbage) {
  DateTime t = DateTime::FromCivil(2024, 2, 29, 23, 59, 58);
  EXPECT_EQ(t.ToString(), "2024-02-29 23:59:58");
  ASSERT_TRUE(DateTime::Parse(t.ToString()));
  EXPECT_EQ(*DateTime::Parse(t.ToString()), t);
  // Covers impossible dates, a missing time, trailing text, a wrong separator, signs inside fields
  // and a negative year with too few digits.
  for (const char* bad :
       {"", "yesterday", "2024-02-30 10:00:00", "2024-13-01 00:00:00", "2024-01-01", "2024-01-01 10:00:00x",
        "2024-01-01,10:00:00", "2026-12-22 21:05:-9", "2026-12-22 -1:00:00", "-123-01-01 00:00:00"})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTime, CalendarDatesAndDays) {
  DateTime late = DateTime::FromCivil(2026, 12, 31, 23, 59, 59);
  DateTime next = late.AddSeconds(1);
  EXPECT_FALSE(late.SameDate(next));
  EXPECT_EQ(next.ToString(), "2027-01-01 00:00:00");
  EXPECT_TRUE(late.SameDate(DateTime::FromCivil(2026, 12, 31)));
  // Noon on the day before 1970 is -43200 s from the epoch. Division that rounds towards zero
  // would put it on 1 January.
  EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 12).ToString(), "1969-12-31 12:00:00");
}

TEST(Clock, OverridePinsNow) {
  host::Clock::SetOverride(DateTime::FromCivil(2030, 1, 2, 3, 4, 5));
  EXPECT_EQ(host::Clock::Now().ToString(), "2030-01-02 03:04:05");
  // Gives back the real clock, for the next check and for later tests.
  host::Clock::SetOverride(std::nullopt);
  EXPECT_GT(host::Clock::Now().year(), 2020);
}

TEST(DateTime, AnyYearIsWrittenInTheFormItIsReadIn) {
  for (int year : {1, 999, 2026, 9999, 10000, 275760, 99999999, 0, -1, -2000}) {
    DateTime t = DateTime::FromCivil(year, 3, 1, 12, 30, 5);
    std::optional<DateTime> back = DateTime::Parse(t.ToString());
    ASSERT_TRUE(back) << t.ToString();
    EXPECT_EQ(*back, t) << t.ToString();
    EXPECT_EQ(back->year(), year);
  }
  EXPECT_EQ(DateTime::FromCivil(12026, 1, 2, 3, 4, 5).ToString(), "12026-01-02 03:04:05");
  // The sign comes before a year padded to four digits.
  EXPECT_EQ(DateTime::FromCivil(-5, 1, 2).ToString(), "-0005-01-02 00:00:00");
  EXPECT_FALSE(DateTime::Parse("1234567890-01-01 00:00:00")) << "more digits than a year can hold";
  // Texts ToString never writes would name a value whose canonical text is another one.
  for (const char* other : {"062226-12-22 21:05:00", "-0000-01-01 00:00:00", "00001-01-01 00:00:00"})
    EXPECT_FALSE(DateTime::Parse(other)) << other;
}
