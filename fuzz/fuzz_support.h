#pragma once
// What every fuzz target shares: a quiet log, and a check that aborts (so libFuzzer keeps the input).
#include <cstdio>
#include <cstdlib>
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

}  // namespace fuzz
