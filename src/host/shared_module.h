#pragma once
// Parts of the program that most runs need late or never live in shared objects of their own beside
// the executable, loaded when first needed: their libraries then cost the start nothing. A module is
// loaded once and never unloaded.
//
//   std::string error;
//   auto create = reinterpret_cast<Factory>(host::ModuleEntry(
//       host::BesideTheExecutable("pux-ffmpeg.so"), "PuxVideoModuleVersion", kVersion, "PuxCreate...",
//       error));
#include <string>
#include <string_view>

namespace host {

// The path of file in the folder of the running executable (file alone when that is unknown).
std::string BesideTheExecutable(std::string_view file);
// Loads a shared object (a path, or a library's name for the system's search); null with the
// reason in error.
void* OpenModule(const std::string& path, std::string& error);
// The entry point named entry of a module built with this very program: both are built from one
// tree by one compiler, so their boundary is a small C++ interface, and the module's versionFunction
// (an int function) must answer version. Null with the reason ("cannot be loaded (...)", or the path
// and "is from another build of the game") in error.
void* ModuleEntry(const std::string& path, const char* versionFunction, int version, const char* entry,
                  std::string& error);

}  // namespace host
