#pragma once
// Counts heap allocations in the benchmark binary, those inside the libraries included, so a
// benchmark can report allocations per frame.
//
//   bench::AllocationWindow window;          // counting from here
//   for (auto _ : state) loop.Frame(dt);
//   state.counters["allocs/frame"] = window.PerIteration(frames);
//
// With PUX_ALLOC_TRACE=FILE[:N] in the environment, the last N allocations (2000 unless told) of
// each window are written to FILE with their size and call stack when the window closes (the
// benchmark library runs a benchmark several times: the last run's window is what stays). Frames are
// module(+offset); resolve ours with `addr2line -Cfpe build/release/pux_bench OFFSET`.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

class AllocationWindow {
 public:
  AllocationWindow();
  ~AllocationWindow();
  AllocationWindow(const AllocationWindow&) = delete;
  AllocationWindow& operator=(const AllocationWindow&) = delete;
  // Allocations since the window opened, per iteration; stops the tracing.
  double PerIteration(int64_t iterations);

 private:
  uint64_t start_;
};

}  // namespace bench
