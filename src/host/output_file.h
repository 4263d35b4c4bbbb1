#pragma once
// Files written at a path someone gave on the command line or in a script (dumps, screenshots).
//
//   if (std::string e = host::WriteOutputFile("out/end.json", text); !e.empty()) Report(e);
//
// Only a regular file is created or replaced: a device, a folder, a pipe or a link at the path is
// left as it is and the write is refused. The bytes go to a temporary file beside the target, are
// flushed to disk and renamed over it, so a reader never sees half a file and a full disk is
// reported instead of leaving an empty one behind.
#include <string>
#include <string_view>

namespace host {

// Empty on success, else what failed (the path and the system's reason).
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace host
