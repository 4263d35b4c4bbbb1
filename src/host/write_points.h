#pragma once
// The durable write steps of a frame's commit, counted so that a test can stop the game between two
// of them or make them fail as a full disk would.
//
//   PUX_KILL_AT_WRITE=N   the process ends at once (_exit, nothing flushed) just before step N (1 = the
//                         first step of the run)
//   PUX_FULL_AT_WRITE=N[:M]  steps N .. N+M-1 (M: 1 unless given; 0: every later one) fail with ENOSPC
//
// Without those variables a step costs one counter increment.
#include <string_view>

namespace host {

enum class WriteOutcome { Go, Full };

// Called by the code that is about to do a durable write step (what: for the log of a test run).
WriteOutcome WritePoint(std::string_view what);
// Steps counted so far in this process.
long WritePointsPassed();
// Reads the variables again (tests inside one process).
void ResetWritePoints();

}  // namespace host
