#pragma once
// Counts heap allocations in the benchmark binary, those inside the libraries included, so a
// benchmark can report allocations per frame.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
