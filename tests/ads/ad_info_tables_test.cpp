// The three tables of the game-data server read line by line: field counts, the game and platform
// filters, the 5-character cut and every kind of line end.
#include "ads/ad_info_tables.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries Flat(const std::vector<AdEntry>& v) {
  Entries out;
  for (const AdEntry& e : v) out.emplace_back(e.key, e.value);
  return out;
}

TEST(AdInfoTables, EcpmIsCutToFiveCharactersWithoutRounding) {
  const std::pair<const char*, const char*> cases[] = {
      {"3.14159", "3.141"},   {"12.3456", "12.34"}, {"0.123456", "0.123"},
      {"1234567.5", "12345"}, {"1.5", "1.5"},       {"", ""},
      {"ñañañaña", "ñañañ"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(CutEcpm(in), out) << in;
  // A byte that starts no valid sequence is one character, and does not swallow the next ones.
  EXPECT_EQ(CutEcpm(std::string("14\xf1\0al", 6)), std::string("14\xf1\0a", 5));
  EXPECT_EQ(CutEcpm("\xc3\xb1\xe2\x82"), "\xc3\xb1\xe2\x82");
}

TEST(AdInfoTables, LinesEndAtLfCrOrBoth) {
  EXPECT_EQ(SplitLines("a\nb\rc\r\nd"), (std::vector<std::string_view>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb\n"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(AdInfoTables, GameValuesNeedTwoFieldsAndIgnoreTheRest) {
  EXPECT_EQ(Flat(ReadAdData("FakeAdFrequency,5,a comment\nOnlyAKey\nCurrentVer,13\r\n,\n")),
            (Entries{{"FakeAdFrequency", "5"}, {"CurrentVer", "13"}, {"", ""}}));
}

TEST(AdInfoTables, GlobalReportKeepsOnlyThisGameOnAndroidWithSixFields) {
  const char* text =
      "game,platform,type,ecpm,a,b\n"  // a header is a line like any other: another game
      "pux,ANDROID,rewarded,3.14159,1,2\n"
      "other,ANDROID,interstitial,9,1,2\n"  // another game
      "pux,IOS,interstitial,9,1,2\n"        // another platform
      "pux,android,interstitial,9,1,2\n"    // compared exactly
      "pux,ANDROID,interstitial,4.2,1\n"    // five fields
      "pux,ANDROID,interstitial,12.3456,1,2,3\n";
  EXPECT_EQ(Flat(ReadCpmReport(text, "pux")),
            (Entries{{"rewarded_ecpm", "3.141"}, {"interstitial_ecpm", "12.34"}}));
}

TEST(AdInfoTables, CountryReportKeepsOnlyThePlayersCountry) {
  const char* text =
      "pux,ANDROID,AR,rewarded,1.5,x,y\n"
      "pux,ANDROID,MX,rewarded,2.5,x,y\n"
      "pux,ANDROID,AR,interstitial,0.123456,x\n"  // six fields
      "pux,ANDROID,AR,interstitial,0.123456,x,y";
  EXPECT_EQ(Flat(ReadCountryCpmReport(text, "pux", "AR")),
            (Entries{{"rewarded_AR_ecpm", "1.5"}, {"interstitial_AR_ecpm", "0.123"}}));
}

TEST(AdInfoTables, OddBytesAndLongLinesAreJustText) {
  std::string longLine(200000, 'x');
  std::string text = longLine + ",1\n\xff\xfe,\x80\n\0,2\n";
  text.push_back('\0');
  std::vector<AdEntry> e = ReadAdData(text);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].key.size(), longLine.size());
  EXPECT_EQ(e[1].key, "\xff\xfe");
}

}  // namespace
