#pragma once
// What every fuzz target shares: a quiet log, and a check that aborts (so libFuzzer keeps the input).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/log.h"

namespace fuzz {

inline void Quiet() {
  static const bool once = [] {
    host::Log::SetEcho(false);
    return true;
  }();
  (void)once;
}

[[noreturn]] inline void Broken(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Broken(what, detail);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input written to a file of the target's own in the temporary folder (one per process, so
// parallel jobs do not share it); its path.
inline std::string InputFile(const char* target, const char* extension, const uint8_t* data, size_t size) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            (std::string("pux_") + target + "_fuzz_" + std::to_string(getpid()) + extension))
                               .string();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    Broken("cannot write the input file", path);
  }
  return path;
}

}  // namespace fuzz
