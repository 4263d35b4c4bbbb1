#pragma once
// The pux command line. Parsing is pure (no I/O) so it can be tested; main prints the error and the
// usage and exits with code 2.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/screen.h"

namespace app {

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
  std::optional<std::string> clock;  // "YYYY-MM-DD HH:MM:SS": pins the wall clock, which then moves with the run
  bool showcase = false;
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
