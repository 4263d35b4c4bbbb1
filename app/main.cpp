// The pux executable: the game in a window, or headless for automation (see README).
#include <cstdio>

#include "options.h"
#include "run.h"
#include "showcase.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "pux: %s\n\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return app::kExitUsage;
  }
  const app::Options& options = *parsed.options;
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return app::kExitOk;
  }
  if (options.showcase) return app::RunShowcase(options);
  return app::Run(options);
}
