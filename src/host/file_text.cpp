#include "host/file_text.h"

#include <filesystem>
#include <fstream>

namespace host {

std::optional<std::string> ReadFileText(const std::string& path, size_t maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  // A folder opens as a stream on Linux and reads as nothing: it is not a file to read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char buffer[1 << 14];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      if (tooLarge) *tooLarge = true;
      return std::nullopt;
    }
  }
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace host
