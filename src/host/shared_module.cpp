/*
 * Builds paths beside the executable and loads shared objects with dlopen; ModuleEntry goes
 * through OpenModule and returns an entry point only once the module's version matches.
 */
#include "host/shared_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace host {

std::string BesideTheExecutable(std::string_view file) {
  std::vector<char> self(4096);
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n <= 0) return std::string(file);
  // readlink writes no terminating null, so its count sets the length.
  std::string path(self.data(), static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // The slash is kept: "/opt/game/run" with "a.so" gives "/opt/game/a.so".
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + std::string(file);
}

void* OpenModule(const std::string& path, std::string& error) {
  // Bound now: a missing symbol is a failure here, not a crash in the middle of a frame.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : path + " cannot be loaded";
  }
  return handle;
}

void* ModuleEntry(const std::string& path, const char* versionFunction, int version, const char* entry,
                  std::string& error) {
  std::string why;
  void* handle = OpenModule(path, why);
  if (!handle) {
    error = "cannot be loaded (" + why + ")";
    return nullptr;
  }
  auto answer = reinterpret_cast<int (*)()>(dlsym(handle, versionFunction));
  void* found = dlsym(handle, entry);
  // dlsym gives null for a missing name, so both are tested before answer is called.
  if (!answer || !found || answer() != version) {
    error = path + " is from another build of the game";
    dlclose(handle);
    return nullptr;
  }
  // The handle stays open, since closing it could unmap what found points to.
  return found;
}

}  // namespace host
