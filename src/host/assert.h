#pragma once
// Two tiers of errors. Bad data at run time (a damaged file, an odd reply) logs and goes on with a
// usable value. A programmer mistake (a call the code should never make) is a PUX_ASSERT that names
// the likely cause:
//
//   if (!PUX_ASSERT(!clips_.empty(), "PopClip without a matching PushClip")) return;
//
// Debug builds and tests (no NDEBUG) write "file:line: assertion `cond` failed: cause" to the log and
// abort, so the mistake is found where it is made; tests check that with death tests. Release builds
// log the same line as an error and the expression yields false, so the caller's recovery runs and a
// player's game goes on. Define PUX_ASSERT_ABORTS=1 or 0 to choose either tier in any build.

namespace host {

// Logs the failure; aborts when asserts abort. Returns false (for the release tier).
bool AssertFailed(const char* condition, const char* cause, const char* file, int line);

}  // namespace host

#ifndef PUX_ASSERT_ABORTS
#ifdef NDEBUG
#define PUX_ASSERT_ABORTS 0
#else
#define PUX_ASSERT_ABORTS 1
#endif
#endif

// True when cond holds; otherwise reports the mistake (see above) and, when it returns, yields false.
#define PUX_ASSERT(cond, cause) \
  (static_cast<bool>(cond) || ::host::AssertFailed(#cond, cause, __FILE__, __LINE__))
