#include "alloc_counter.h"

#include <atomic>
#include <cstddef>

// The C allocator itself is replaced (glibc's documented way: malloc, free, calloc, realloc and the
// aligned forms, forwarding to its own __libc_ entry points), so allocations made inside SDL, the
// font library, sqlite and the C++ runtime are counted as well as the game's own `new`.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<uint64_t> gAllocations{0};
void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t bench::AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}

extern "C" {
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}
void free(void* p) {
  __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Count();
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
