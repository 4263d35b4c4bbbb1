#include "host/file_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

std::optional<std::string> ReadFileText(const std::string& path) {
  // A folder opens as a stream on Linux and reads as nothing: it is not a file to read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace host
