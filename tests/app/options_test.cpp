/*
 * Hands argument lists straight to app::ParseOptions, without starting a process, and checks the
 * result, which carries the parsed options or an error text. The longer accepting tests assert
 * that options are present before reading them and print the error otherwise, so an unexpected
 * refusal shows its reason. Refusals sit in one table that pairs a command line with a piece of
 * the message it must produce.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The views point at string literals, which live as long as the program, so their text stays valid
// after the vector is gone on return. A caller that passes views of temporary strings has to keep
// those strings alive itself.
app::ParseResult Parse(std::vector<std::string_view> args) {
  return app::ParseOptions(args);
}

TEST(Options, ReadsEveryOptionInBothSpellings) {
  // A value may follow as the next argument (--frames 600) or after an equals sign (--seed=42),
  // and the list mixes both forms. The clock contains a space yet is a single element, because no
  // shell splits the words here.
  app::ParseResult r =
      Parse({"--headless", "--data-dir", "/tmp/d", "--seed=42", "--frames", "600", "--dt", "0.05", "--script",
             "s.txt", "--dump=out.json", "--screenshot", "shot.png", "--size", "360x640", "--safe-area",
             "0,40,360,580", "--clock", "2026-12-22 21:05:09"});
  ASSERT_TRUE(r.options) << r.error;
  const app::Options& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.frames, 600);
  // Must stay unset: --frames already limits this run, and giving both limits is refused.
  EXPECT_FALSE(o.seconds);
  EXPECT_FLOAT_EQ(o.dt, 0.05f);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.dump, "out.json");
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.width, 360);
  EXPECT_EQ(o.height, 640);
  ASSERT_TRUE(o.safeArea);
  // The extra parentheses keep the commas inside the braces from being taken as separators of
  // macro arguments.
  EXPECT_EQ(*o.safeArea, (host::Rect{0, 40, 360, 580}));
  EXPECT_EQ(o.clock, "2026-12-22 21:05:09");
}

TEST(Options, ReadsTheOnlineServiceOptions) {
  app::ParseResult r =
      Parse({"--headless", "--frames", "1", "--realtime", "--services-url=http://127.0.0.1:8080"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->realtime);
  EXPECT_EQ(r.options->servicesUrl, "http://127.0.0.1:8080");
  EXPECT_FALSE(r.options->offline);
  EXPECT_TRUE(Parse({"--offline"}).options->offline);
  EXPECT_EQ(Parse({"--services-file", "s.json"}).options->servicesFile, "s.json");
}

TEST(Options, DefaultsToAWindowOnAPhoneSizedScreenAtSixtyFramesASecond) {
  app::ParseResult r = Parse({});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_FALSE(r.options->headless);
  // The refusal table relies on this default: its safe area of 0,0,600,960 comes without --size
  // and is too wide for 540 pixels.
  EXPECT_EQ(r.options->width, 540);
  EXPECT_EQ(r.options->height, 960);
  EXPECT_FLOAT_EQ(r.options->dt, 1.0f / 60.0f);
  EXPECT_FALSE(r.options->seed);
  EXPECT_FALSE(r.options->dataDir);
}

TEST(Options, AHeadlessRunMayPaceItselfOnTheRealClockAndLogItsSounds) {
  app::ParseResult r = Parse({"--headless", "--frames", "1", "--realtime", "--sound-log", "s.tsv"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->realtime);
  EXPECT_EQ(r.options->soundLog, "s.tsv");
  EXPECT_FALSE(Parse({"--headless", "--frames", "1"}).options->realtime);
}

TEST(Options, AHeadlessRunMayEndBySecondsOrByItsScript) {
  // 2.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(Parse({"--headless", "--seconds", "2.5"}).options->seconds, 2.5);
  EXPECT_EQ(Parse({"--headless", "--script", "s.txt"}).options->script, "s.txt");
  EXPECT_TRUE(Parse({"--frames", "10"}).options) << "a window may be limited too";
}

TEST(Options, RefusesBadCommandLinesWithAReason) {
  struct Case {
    std::vector<std::string_view> args;
    // Only a piece of the message, so a row can pin the part that matters and leave the rest free
    // to be reworded.
    std::string_view says;
  };
  // Apart from the mistake under test a row should be valid, or another check could answer first;
  // that is why many rows carry --headless with --frames 1. The row with 1000000 seconds and a
  // step of 0.0001 uses two values that are each within bounds, but together they make 10000000000
  // frames, five times the limit of 2000000000.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--headless"}, "--headless needs --frames, --seconds or --script"},
      {{"--headless", "--frames"}, "--frames needs a value"},
      {{"--headless", "--frames", "ten"}, "--frames wants a whole number"},
      {{"--headless", "--frames", "-1"}, "--frames wants"},
      {{"--headless", "--frames", "1", "--frames", "2"}, "--frames is given twice"},
      {{"--headless", "--frames", "1", "--seconds", "2"}, "cannot both be given"},
      {{"--headless", "--seconds", "nan"}, "--seconds wants"},
      {{"--headless", "--frames", "1", "--dt", "0"}, "--dt wants"},
      {{"--headless", "--frames", "1", "--dt", "2"}, "--dt wants"},
      {{"--frames", "1", "--dt", "0.1"}, "--dt needs --headless"},
      {{"--headless", "--frames", "1", "--seed", "-3"}, "--seed wants"},
      {{"--headless", "--frames", "1", "--size", "540"}, "--size wants"},
      {{"--headless", "--frames", "1", "--safe-area", "0,0,0,10"}, "--safe-area wants"},
      {{"--headless", "--frames", "1", "--safe-area", "0,0,600,960"}, "inside the screen"},
      {{"--headless", "--frames", "1", "--clock", "yesterday"}, "--clock wants"},
      {{"--headless", "--frames", "1", "--dump="}, "--dump needs a file name"},
      {{"--headless=yes"}, "--headless takes no value"},
      // Bounds: beyond them the frame count overflows or the step rounds to nothing.
      {{"--headless", "--seconds", "1e12"}, "--seconds wants a number of seconds from 0 to 1000000"},
      {{"--headless", "--frames", "1", "--dt", "1e-300"}, "--dt wants a step in seconds from 0.0001 to 1"},
      {{"--headless", "--seconds", "1000000", "--dt", "0.0001"}, "is more than 2000000000 frames"},
      {{"--headless", "--frames", "1", "--size", "6000x6000"},
       "--size wants WIDTHxHEIGHT in pixels, each from 1 to 4096"},
      {{"--frames", "1", "--realtime"}, "--realtime needs --headless"},
      {{"--headless", "--frames", "1", "--realtime=1"}, "--realtime takes no value"},
      {{"--headless", "--frames", "1", "--sound-log"}, "--sound-log needs a value"},
      {{"--offline", "--services-url", "http://127.0.0.1:1"}, "--offline cannot be given with"},
      {{"--services-url="}, "--services-url needs an address"},
  };
  for (const Case& c : cases) {
    app::ParseResult r = Parse(c.args);
    EXPECT_FALSE(r.options) << c.says;
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
    // received is printed beside it.
    EXPECT_NE(r.error.find(c.says), std::string::npos) << "got: " << r.error;
  }
}

}  // namespace
