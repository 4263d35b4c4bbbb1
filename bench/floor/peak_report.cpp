// Preloaded into a process the benchmarks run: at exit it writes the process's own peak resident
// memory (VmHWM, kB) to $PUX_PEAK_FILE. The parent cannot tell it from wait4: the kernel carries the
// spawning process's peak across exec.
#include <cstdio>
#include <cstdlib>
#include <cstring>

__attribute__((destructor)) static void ReportPeak() {
  const char* target = std::getenv("PUX_PEAK_FILE");
  if (!target) return;
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return;
  char line[256];
  long peak = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  if (FILE* out = std::fopen(target, "w")) {
    std::fprintf(out, "%ld\n", peak);
    std::fclose(out);
  }
}
