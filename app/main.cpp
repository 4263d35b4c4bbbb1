// The pux executable: the game in a window, or headless for automation (see README).
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "options.h"
#include "run.h"
#include "showcase.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures, their backend copies and a frame's buffers are large and many are short-lived: from
  // 128 KiB up, memory comes from the system and goes back to it when freed. glibc would raise that
  // threshold after the first such free and keep the memory of the later ones for good.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
