/*
 * Scans the data folder once, without entering subfolders, and removes files whose names fit the
 * pattern of Write's temporaries.
 */
#include <filesystem>
#include <string>

#include "host/data_folder.h"
#include "host/log.h"

namespace host {

namespace {

// Write's temporary names: the target's name, ".tmp." and the six characters mkstemp chose.
bool IsTemporaryName(const std::string& name) {
  // "save.tmp.Ab12Cd" has the marker at 4 and length 4 + 5 + 6 = 15, so it matches. The last
  // marker counts, and at > 0 demands a target name before it.
  const size_t at = name.rfind(".tmp.");
  return at != std::string::npos && at > 0 && name.size() == at + 5 + 6;
}

}  // namespace

int DataFolder::RemoveLeftoverTemporaries() {
  std::error_code ec;
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Path(), ec)) {
    const std::string name = entry.path().filename().string();
    // is_regular_file follows links, so links need their own test to be left alone.
    if (!IsTemporaryName(name) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    // False without an error means the file was already gone: neither counted nor logged.
    if (std::filesystem::remove(entry.path(), ec)) {
      ++removed;
    } else if (ec) {
      Log::Error("cannot remove the leftover temporary file " + entry.path().string() + ": " + ec.message());
    }
  }
  if (removed > 0)
    Log::Info("removed " + std::to_string(removed) + " temporary file(s) left by an interrupted write in " +
              Path());
  return removed;
}

}  // namespace host
