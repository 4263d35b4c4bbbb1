#pragma once
// One run of the game as the command line asks: in a window on the real clock, or headless at a
// fixed step with optional script, dump and screenshot.
#include "options.h"

namespace app {

// Exit codes of the pux executable.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Runs the game; returns the process exit code. Messages for the user go to stderr.
int Run(const Options& options);

}  // namespace app
