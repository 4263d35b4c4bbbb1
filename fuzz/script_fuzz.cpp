// Automation scripts (--script FILE): any text either parses into commands that keep the runner's
// promises, or fails with a message that names the file and line.
#include <cmath>
#include <cstdint>

#include "fuzz_support.h"
#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);
  app::ScriptParse parsed = app::ParseScript(text, "fuzz.txt");
  if (!parsed.script) {
    fuzz::Check(parsed.error.starts_with("fuzz.txt:"), "a script error names the file", parsed.error);
    return 0;
  }
  fuzz::Check(parsed.error.empty(), "a parsed script has no error", parsed.error);
  // Text without a newline is still one line, so the count starts at 1 and is the highest line
  // number a command can carry.
  int lines = 1;
  for (char c : text) lines += c == '\n';
  // Starting at 0 with a strict comparison makes the first command's line at least 1 and allows no
  // two commands on the same line.
  int previous = 0;
  using K = app::ScriptCommand::Kind;
  for (const app::ScriptCommand& c : parsed.script->commands) {
    fuzz::Check(c.line > previous && c.line <= lines, "commands keep their line order");
    previous = c.line;
    switch (c.kind) {
      case K::Wait:
        fuzz::Check(std::isfinite(c.seconds) && c.seconds >= 0, "a wait is 0 s or more");
        break;
      case K::Frames:
        fuzz::Check(c.frames >= 0, "frames are 0 or more");
        break;
      case K::Move:
        // A move also has a point, so it falls through to the test shared with press and tap.
        fuzz::Check(c.frames >= 1, "a move takes a frame or more");
        [[fallthrough]];
      case K::Press:
      case K::Tap:
        // Only NaN is ruled out; a point off the screen or at infinity passes.
        fuzz::Check(!std::isnan(c.point.x) && !std::isnan(c.point.y), "a point is not NaN");
        break;
      case K::Click:
      case K::Screenshot:
      case K::Dump:
        fuzz::Check(!c.text.empty(), "a name is not empty");
        break;
      // A release has no field to check beyond its line.
      case K::Release:
        break;
    }
  }
  return 0;
}
