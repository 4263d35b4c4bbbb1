#pragma once
// The pux command line. Parsing is pure (no I/O) so it can be tested; main prints the error and the
// usage and exits with code 2.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ads_options.h"
#include "host/screen.h"

namespace app {

// Bounds of the run's length and step: beyond them a count of frames no longer fits, or a step
// rounds to nothing, and a run would end at once reporting success.
constexpr double kMaxRunSeconds = 1e6;  // about eleven and a half days of game time
constexpr double kMinStep = 1e-4;       // --dt, in seconds
constexpr double kMaxRunFrames = 2e9;   // frames of --seconds at --dt, or of one script wait
// The largest screen side: a phone screen is well inside, and the software renderer's buffers stay
// within what one allocation and its int arithmetic handle.
constexpr int kMaxScreenSide = 4096;

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;  // else PUX_DATA_DIR, else the platform's folder
  std::optional<uint64_t> seed;
  std::optional<double> seconds;  // run length; at most one of seconds and frames
  std::optional<int> frames;
  float dt = 1.0f / 60.0f;  // headless fixed step
  std::string script;
  std::string dump;
  std::string screenshot;
  int width = 540;
  int height = 960;
  std::optional<host::Rect> safeArea;
  bool realtime = false;  // headless: each fixed step waits for its moment on the real clock
  std::string soundLog;   // every sound started, with the audio output's clock
  std::optional<std::string>
      clock;  // "YYYY-MM-DD HH:MM:SS": pins the wall clock, which then moves with the run
  bool showcase = false;
  // Online services: one server for every address, a settings file, or no network at all.
  std::optional<std::string> servicesUrl;
  std::optional<std::string> servicesFile;
  bool offline = false;
  AdsOptions ads;                     // --ads
  std::optional<std::string> region;  // --region: the device's region code
  bool loadingScreen = false;         // headless: show the start-up loading screen (a window always does)
  bool help = false;
};

struct ParseResult {
  std::optional<Options> options;  // nullopt: error holds why
  std::string error;
};

// args excludes the program name.
ParseResult ParseOptions(std::span<const std::string_view> args);
ParseResult ParseOptions(int argc, char** argv);

std::string UsageText();

}  // namespace app
