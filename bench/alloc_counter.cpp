#include "alloc_counter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The C allocator itself is replaced (glibc's documented way: malloc, free, calloc, realloc and the
// aligned forms, forwarding to its own __libc_ entry points), so allocations made inside SDL, the
// font library, sqlite and the C++ runtime (operator new calls malloc) are counted as well as the
// game's own `new`.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<uint64_t> gAllocations{0};

// The tracer keeps the call stacks of the last allocations of a window in a ring, in memory taken
// from the C allocator underneath (not counted), and writes them out when the window closes. The
// benchmark library runs a benchmark several times; the last window's file is what is left.
constexpr int kDepth = 24;
struct Record {
  const char* what;
  size_t size;
  int depth;
  void* frames[kDepth];
};
Record* gRing = nullptr;
size_t gRingSize = 0;
std::atomic<uint64_t> gRecorded{0};
std::atomic<bool> gTracing{false};
thread_local bool tInside = false;
char gTracePath[512];

void Trace(const char* what, size_t size) {
  if (!gTracing.load(std::memory_order_relaxed) || tInside) return;
  tInside = true;  // backtrace may allocate on its first use
  Record& r = gRing[gRecorded.fetch_add(1, std::memory_order_relaxed) % gRingSize];
  r.what = what;
  r.size = size;
  r.depth = backtrace(r.frames, kDepth);
  tInside = false;
}

void Count(const char* what, size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace(what, size);
}

// Written with write(2) and backtrace_symbols_fd, which allocate nothing.
void WriteTrace() {
  const int fd = open(gTracePath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const uint64_t recorded = gRecorded.load();
  const uint64_t first = recorded > gRingSize ? recorded - gRingSize : 0;
  for (uint64_t i = first; i < recorded; ++i) {
    const Record& r = gRing[i % gRingSize];
    char line[96];
    const int n = std::snprintf(line, sizeof line, "== %s %zu bytes\n", r.what, r.size);
    if (n > 0) (void)!write(fd, line, static_cast<size_t>(n));
    // The first two frames are the tracer's own.
    if (r.depth > 2) backtrace_symbols_fd(r.frames + 2, r.depth - 2, fd);
  }
  close(fd);
}

void StopTrace() {
  if (!gTracing.exchange(false)) return;
  WriteTrace();
}

}  // namespace

uint64_t bench::AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}

bench::AllocationWindow::AllocationWindow() {
  // PUX_ALLOC_TRACE=FILE[:N]: the last N (default 2000) allocations of each window, into FILE.
  if (const char* env = std::getenv("PUX_ALLOC_TRACE"); env && *env) {
    std::snprintf(gTracePath, sizeof gTracePath, "%s", env);
    size_t count = 2000;
    if (char* colon = std::strrchr(gTracePath, ':')) {
      count = std::strtoul(colon + 1, nullptr, 10);
      *colon = '\0';
    }
    if (count > 0 && count != gRingSize) {
      __libc_free(gRing);
      gRing = static_cast<Record*>(__libc_malloc(count * sizeof(Record)));
      gRingSize = gRing ? count : 0;
    }
    if (gRing) {
      void* warm[1];
      tInside = true;
      backtrace(warm, 1);  // loads the unwinder now, not inside the window
      tInside = false;
      gRecorded.store(0);
      gTracing.store(true);
    }
  }
  start_ = AllocationCount();
}

bench::AllocationWindow::~AllocationWindow() {
  StopTrace();
}

double bench::AllocationWindow::PerIteration(int64_t iterations) {
  const uint64_t counted = AllocationCount() - start_;
  StopTrace();
  return iterations > 0 ? static_cast<double>(counted) / static_cast<double>(iterations) : 0.0;
}

extern "C" {
void* malloc(size_t size) {
  Count("malloc", size);
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  Count("calloc", n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  Count("realloc", size);
  return __libc_realloc(p, size);
}
void free(void* p) {
  __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
  Count("memalign", size);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count("aligned_alloc", size);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Count("posix_memalign", size);
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
