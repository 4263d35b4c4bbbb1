/*
 * Counts durable write steps and, following a plan read from the environment, ends the process
 * before a chosen step or reports a full disk for a range of steps. Plan and counter share one
 * static object, built on first use.
 */
#include "host/write_points.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace host {
namespace {

struct Plan {
  long passed = 0;
  long killAt = 0;     // 0: never
  long fullFrom = 0;   // 0: never
  long fullCount = 1;  // 0: for ever
};

long ReadLong(const char* text, const char** end) {
  char* e = nullptr;
  long v = std::strtol(text, &e, 10);
  if (end) *end = e;
  // Zero, negative or unreadable text becomes 0, which switches that setting off.
  return v > 0 ? v : 0;
}

Plan ReadPlan() {
  Plan p;
  if (const char* kill = std::getenv("PUX_KILL_AT_WRITE")) p.killAt = ReadLong(kill, nullptr);
  if (const char* full = std::getenv("PUX_FULL_AT_WRITE")) {
    const char* rest = nullptr;
    p.fullFrom = ReadLong(full, &rest);
    if (rest && *rest == ':') {
      char* e = nullptr;
      long count = std::strtol(rest + 1, &e, 10);
      p.fullCount = count >= 0 ? count : 1;
    }
  }
  return p;
}

Plan& Current() {
  static Plan plan = ReadPlan();
  return plan;
}

}  // namespace

WriteOutcome WritePoint(std::string_view what) {
  Plan& p = Current();
  const long step = ++p.passed;
  if (p.killAt == step) {
    // Written straight to stderr's descriptor, because _exit flushes no buffered output.
    std::string line =
        "killed before durable write step " + std::to_string(step) + " (" + std::string(what) + ")\n";
    (void)!::write(2, line.data(), line.size());
    ::_exit(86);
  }
  // With 3:2, fullFrom is 3 and fullCount 2, so steps 3 and 4 report Full and step 5 goes through.
  if (p.fullFrom > 0 && step >= p.fullFrom && (p.fullCount == 0 || step < p.fullFrom + p.fullCount))
    return WriteOutcome::Full;
  return WriteOutcome::Go;
}

long WritePointsPassed() {
  return Current().passed;
}

void ResetWritePoints() {
  // Replaces the whole plan, so the step count also restarts at 0.
  Current() = ReadPlan();
}

}  // namespace host
