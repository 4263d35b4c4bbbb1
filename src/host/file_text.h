#pragma once
// The whole text of a file anywhere on disk (content tables, scripts). The data folder has its own
// reads and atomic writes (data_folder.h); this is for files the game only reads.
//
//   std::optional<std::string> text = host::ReadFileText(folder + "/stages.json");
//   if (!text) { /* say which file could not be read */ }
#include <optional>
#include <string>

namespace host {

// Nothing when the file cannot be opened or read.
std::optional<std::string> ReadFileText(const std::string& path);

}  // namespace host
