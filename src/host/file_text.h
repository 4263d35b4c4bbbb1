#pragma once
// The whole text of a file anywhere on disk (content tables, scripts). The data folder has its own
// reads and atomic writes (data_folder.h); this is for files the game only reads.
//
//   std::optional<std::string> text = host::ReadFileText(folder + "/stages.json");
//   if (!text) { /* say which file could not be read */ }
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace host {

// Nothing when the path is a folder or cannot be opened or read, or when the file holds more than
// maxBytes (then tooLarge, when given, is set): a device or a pipe that never ends must not fill the
// memory. The file is read in pieces up to the bound.
std::optional<std::string> ReadFileText(const std::string& path,
                                        size_t maxBytes = std::numeric_limits<size_t>::max(),
                                        bool* tooLarge = nullptr);

}  // namespace host
