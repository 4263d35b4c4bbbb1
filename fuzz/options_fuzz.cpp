// The command line: the input is split at NUL bytes into arguments. Options that parse keep their
// documented ranges; anything else is an error message, never a crash.
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "host/clock.h"
#include "options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);
  // The arguments are views into the input, which outlives this call. "a", NUL, NUL, "b" gives
  // three arguments with an empty one in the middle, while a single NUL at the end adds none.
  std::vector<std::string_view> args;
  while (!text.empty()) {
    size_t end = text.find('\0');
    args.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  app::ParseResult r = app::ParseOptions(args);
  // Returning here also guards the dereference of r.options below.
  if (!r.options) {
    fuzz::Check(!r.error.empty(), "a refused command line says why");
    return 0;
  }
  const app::Options& o = *r.options;
  fuzz::Check(r.error.empty(), "accepted options carry no error", r.error);
  // NaN fails this too, since every ordered comparison with it is false.
  fuzz::Check(o.dt > 0 && o.dt <= 1, "the step is above 0 and at most 1");
  fuzz::Check(!(o.seconds && o.frames), "seconds and frames exclude each other");
  // Infinity would pass the comparison with 0, hence the separate finiteness test.
  if (o.seconds) fuzz::Check(std::isfinite(*o.seconds) && *o.seconds >= 0, "seconds are 0 or more");
  if (o.frames) fuzz::Check(*o.frames >= 0, "frames are 0 or more");
  fuzz::Check(o.width > 0 && o.height > 0, "the screen has a size");
  // The far edges are compared as well as the origin, so an area that starts on the screen but
  // runs past it fails. Touching the edge is allowed.
  if (o.safeArea)
    fuzz::Check(o.safeArea->x >= 0 && o.safeArea->y >= 0 && o.safeArea->width >= 0 &&
                    o.safeArea->height >= 0 &&
                    o.safeArea->x + o.safeArea->width <= static_cast<float>(o.width) &&
                    o.safeArea->y + o.safeArea->height <= static_cast<float>(o.height),
                "the safe area lies inside the screen");
  if (o.clock) fuzz::Check(host::DateTime::Parse(*o.clock).has_value(), "the clock text parses");
  if (o.dataDir) fuzz::Check(!o.dataDir->empty(), "the data folder is named");
  return 0;
}
