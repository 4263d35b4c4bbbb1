/*
 * Turns the command line into an Options value or a single error message, and holds the usage
 * text. One loop walks the arguments: it splits off an inline value, then a chain of names picks
 * the option, and small lambdas fetch the value and report what is wrong with it. The first error
 * ends the loop. Rules that involve several options are tested only after the loop, so the order
 * in which options are given does not matter.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/number_text.h"
#include "host/clock.h"
#include "host/platform.h"

namespace app {

namespace {

// The state of one pass over the arguments. The index lives here because an option that takes the
// next argument as its value moves it on as well.
struct Parser {
  std::span<const std::string_view> args;
  size_t i = 0;
  std::vector<std::string_view> seen;
  std::string error;

  // Keeps the first message and drops later ones. It returns false so that a caller can report and
  // give up in one return statement.
  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  // Refuses an option named before and records a new one. The recorded names also tell the final
  // checks whether an option was given at all.
  bool Once(std::string_view name) {
    for (std::string_view s : seen)
      if (s == name) return Fail(std::string(name) + " is given twice");
    seen.push_back(name);
    return true;
  }
};

}  // namespace

ParseResult ParseOptions(std::span<const std::string_view> args) {
  Options o;
  Parser p{args};
  for (; p.i < args.size() && p.error.empty(); ++p.i) {
    std::string_view arg = args[p.i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;  // --name=value
    // Splits at the first '=' only, so "--ads=house=50,fill=0" gives the name --ads and the value
    // "house=50,fill=0". An argument without the two dashes is never split.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    auto flag = [&](bool& target) {
      if (inlineValue) return p.Fail(std::string(name) + " takes no value");
      if (!p.Once(name)) return false;
      target = true;
      return true;
    };
    // The option's value: inline, or the next argument.
    auto value = [&]() -> std::optional<std::string_view> {
      if (!p.Once(name)) return std::nullopt;
      if (inlineValue) return inlineValue;
      if (p.i + 1 >= args.size()) {
        p.Fail(std::string(name) + " needs a value");
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like, so "--seed -5" reaches ParseU64 and is
      // refused there. Moving the index here keeps the loop from reading the value as an option.
      return args[++p.i];
    };
    auto bad = [&](std::string_view v, std::string_view expected) {
      return p.Fail(std::string(name) + " wants " + std::string(expected) + ", not '" + std::string(v) + "'");
    };
    // Leaves target alone on failure, with the error already recorded, so most callers ignore the
    // result.
    auto file = [&](std::string& target) {
      auto v = value();
      if (!v) return false;
      if (v->empty()) return p.Fail(std::string(name) + " needs a file name");
      target = std::string(*v);
      return true;
    };

    if (name == "--headless") {
      flag(o.headless);
    } else if (name == "--realtime") {
      flag(o.realtime);
    } else if (name == "--sound-log") {
      file(o.soundLog);
    } else if (name == "--showcase") {
      flag(o.showcase);
    } else if (name == "--offline") {
      flag(o.offline);
    } else if (name == "--services-url") {
      if (auto v = value()) {
        if (v->empty()) p.Fail("--services-url needs an address");
        o.servicesUrl = std::string(*v);
      }
    } else if (name == "--services-file") {
      std::string f;
      // Set only after a name was read, because the final checks and the services' start-up ask
      // whether this option holds anything.
      if (file(f)) o.servicesFile = f;
    } else if (name == "--ads") {
      if (auto v = value()) {
        std::string why;
        if (!ParseAdsOption(*v, o.ads, why)) p.Fail(why);
      }
    } else if (name == "--region") {
      if (auto v = value()) {
        // std::isalpha is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the casts.
        bool ok = v->size() == 2 && std::isalpha(static_cast<unsigned char>((*v)[0])) &&
                  std::isalpha(static_cast<unsigned char>((*v)[1]));
        if (ok)
          o.region = std::string(*v);
        else
          bad(*v, "a two-letter region code like ES");
      }
    } else if (name == "--loading-screen") {
      flag(o.loadingScreen);
    } else if (name == "--help" || name == "-h") {
      flag(o.help);
    } else if (name == "--data-dir") {
      if (auto v = value()) {
        if (v->empty()) p.Fail("--data-dir needs a folder");
        o.dataDir = std::string(*v);
      }
    } else if (name == "--seed") {
      if (auto v = value()) {
        o.seed = ParseU64(*v);
        // On failure the seed is left empty, just as if it had not been given; the recorded error
        // is what stops the run.
        if (!o.seed) bad(*v, "a whole number from 0 to 18446744073709551615");
      }
    } else if (name == "--seconds") {
      if (auto v = value()) {
        o.seconds = ParseDouble(*v);
        // The empty case must come first, since the comparisons read the value. ParseDouble has
        // already turned away infinities and NaN.
        if (!o.seconds || *o.seconds < 0 || *o.seconds > kMaxRunSeconds)
          bad(*v, "a number of seconds from 0 to " + std::to_string(static_cast<int64_t>(kMaxRunSeconds)));
      }
    } else if (name == "--frames") {
      if (auto v = value()) {
        o.frames = ParseInt(*v);
        if (!o.frames || *o.frames < 0) bad(*v, "a whole number of frames, 0 or more");
      }
    } else if (name == "--dt") {
      if (auto v = value()) {
        auto dt = ParseDouble(*v);
        // The range is tested on the double, before it is narrowed to the float that the options
        // hold.
        if (!dt || *dt < kMinStep || *dt > 1)
          bad(*v, "a step in seconds from 0.0001 to 1");
        else
          o.dt = static_cast<float>(*dt);
      }
    } else if (name == "--script") {
      file(o.script);
    } else if (name == "--dump") {
      file(o.dump);
    } else if (name == "--screenshot") {
      file(o.screenshot);
    } else if (name == "--size") {
      // ParseSize writes straight into the options, so a side that is too large is already stored
      // when it is refused. That does no harm, as an error discards the whole struct.
      if (auto v = value(); v && (!host::ParseSize(*v, o.width, o.height) || o.width > kMaxScreenSide ||
                                  o.height > kMaxScreenSide))
        bad(*v,
            "WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kMaxScreenSide) + ", like 540x960");
    } else if (name == "--safe-area") {
      host::Rect area;
      if (auto v = value()) {
        if (host::ParseSafeArea(*v, area))
          o.safeArea = area;
        else
          bad(*v, "x,y,width,height in pixels, like 0,40,540,880");
      }
    } else if (name == "--clock") {
      if (auto v = value()) {
        // Parsing serves only as a check here; the options keep the text itself.
        if (host::DateTime::Parse(*v))
          o.clock = std::string(*v);
        else
          bad(*v, "a date and time like \"2026-12-22 21:05:09\"");
      }
    } else {
      p.Fail("unknown option '" + std::string(arg) + "'");
    }
  }

  if (p.error.empty()) {
    // One chain, so a single conflict is reported. The frame count is seconds divided by step: 10
    // seconds at 0.5 make 20. --dt is looked up among the names seen because its field holds a
    // default either way. The safe area may touch the edges: 0,40,540,880 ends at 540 and 920,
    // which fits 540x960 but not 540x900.
    if (o.seconds && o.frames)
      p.Fail("--seconds and --frames cannot both be given");
    else if (o.seconds && o.headless && *o.seconds / o.dt > kMaxRunFrames)
      p.Fail("--seconds at that --dt is more than " + std::to_string(static_cast<int64_t>(kMaxRunFrames)) +
             " frames");
    else if (o.offline && (o.servicesUrl || o.servicesFile))
      p.Fail("--offline cannot be given with --services-url or --services-file");
    else if (!o.headless && p.seen.end() != std::find(p.seen.begin(), p.seen.end(), "--dt"))
      p.Fail("--dt needs --headless (a window runs on the real clock)");
    else if (o.realtime && !o.headless)
      p.Fail("--realtime needs --headless (a window runs on the real clock)");
    else if (o.headless && !o.seconds && !o.frames && o.script.empty() && !o.help && !o.showcase)
      p.Fail("--headless needs --frames, --seconds or --script to know when to stop");
    else if (o.safeArea && (o.safeArea->x + o.safeArea->width > static_cast<float>(o.width) ||
                            o.safeArea->y + o.safeArea->height > static_cast<float>(o.height)))
      p.Fail("--safe-area must lie inside the screen (" + std::to_string(o.width) + "x" +
             std::to_string(o.height) + ")");
  }
  // The result holds either options or an error; main tests the options to tell which.
  if (!p.error.empty()) return {std::nullopt, p.error};
  return {std::move(o), {}};
}

// Skips the program's name. The views point into argv, and the parser copies the text it keeps, so
// the result does not depend on this vector.
ParseResult ParseOptions(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseOptions(args);
}

// Shown on stdout for --help and on stderr after a bad command line. Limits and defaults are typed
// out here, while some error messages build theirs from constants such as kMaxScreenSide, so a
// changed constant needs a change here too.
std::string UsageText() {
  return "usage: pux [--headless] [--data-dir DIR] [--seed N] [--seconds S | --frames N] [--dt DT]\n"
         "           [--script FILE] [--dump FILE.json] [--screenshot FILE.png] [--size WxH]\n"
         "           [--safe-area x,y,w,h] [--clock \"YYYY-MM-DD HH:MM:SS\"] [--realtime]\n"
         "           [--sound-log FILE] [--showcase]\n"
         "           [--services-url URL | --services-file FILE | --offline]\n"
         "           [--ads SETTINGS] [--region CC] [--loading-screen]\n"
         "\n"
         "  --headless         no window: a fixed step of 1/60 s (or --dt), ends after --frames,\n"
         "                     --seconds or the script\n"
         "  --data-dir DIR     where the save file and settings live (else $PUX_DATA_DIR)\n"
         "  --seed N           seed of the game's random numbers (headless default 1)\n"
         "  --seconds S        run length in seconds, at most 1000000 (headless: whole steps of --dt)\n"
         "  --frames N         run length in frames\n"
         "  --dt DT            headless step in seconds, from 0.0001 to 1\n"
         "  --script FILE      pointer input and checks, one command a line (see README)\n"
         "  --dump FILE        write the game state as JSON at the end\n"
         "  --screenshot FILE  write the last frame as PNG at the end\n"
         "  --size WxH         screen size in pixels, each side at most 4096 (default 540x960)\n"
         "  --safe-area RECT   the part of the screen free of notches, x,y,w,h in pixels\n"
         "  --clock TIME       start the wall clock at TIME; it then moves with the run\n"
         "  --realtime         headless: run each step at its moment of real time, as a window\n"
         "                     would (for recordings of the sound, and for replies of real servers)\n"
         "  --sound-log FILE   write every sound started: output seconds, clip, mixer group\n"
         "  --showcase         the interface showcase instead of the game\n"
         "  --services-url URL every online service at this server (else $PUX_SERVICES_URL;\n"
         "                     none: the game starts its own on 127.0.0.1)\n"
         "  --services-file F  service addresses from a JSON file like content/services.json\n"
         "  --offline          no network at all (also $PUX_OFFLINE=1)\n"
         "  --ads SETTINGS     the simulated ad network and the ad paths: fill=0..1, latency=S, start=S,\n"
         "                     ad-seconds=S, show-fail, consent=required|not-required, seed=N,\n"
         "                     house=0..100, interstitial=yes|no (comma-separated)\n"
         "  --region CC        the device's region code (consent is asked in Europe)\n"
         "  --loading-screen   headless: run the 3-second start-up loading screen first\n";
}

}  // namespace app
