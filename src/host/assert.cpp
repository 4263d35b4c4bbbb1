#include "host/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/log.h"

namespace host {

bool AssertFailed(const char* condition, const char* cause, const char* file, int line) {
  std::string path(file);
  // Paths from the source folder, not the build machine's.
  if (const size_t src = path.rfind("/src/"); src != std::string::npos) path.erase(0, src + 1);
  const std::string text =
      path + ":" + std::to_string(line) + ": assertion `" + condition + "` failed: " + cause;
  Log::Error(text);
  if (PUX_ASSERT_ABORTS) {
    // The log may have stderr switched off in a test: the line must reach the death test's check.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
  return false;
}

}  // namespace host
