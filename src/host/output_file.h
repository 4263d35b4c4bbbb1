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

// The same, for bytes made piece by piece (a screenshot's encoder), so that they are never all in
// memory at once. A writer that is not finished leaves nothing behind.
//
//   host::OutputFileWriter out(path);
//   while (...) if (!out.Write(piece)) break;
//   if (std::string e = out.Finish(); !e.empty()) Report(e);
class OutputFileWriter {
 public:
  explicit OutputFileWriter(const std::string& path);
  ~OutputFileWriter();
  OutputFileWriter(const OutputFileWriter&) = delete;
  OutputFileWriter& operator=(const OutputFileWriter&) = delete;

  // False once anything has failed (Finish says what).
  bool Write(std::string_view bytes);
  // Puts the file in place; empty on success, else what failed. Once.
  std::string Finish();

 private:
  bool Flush();
  bool WriteAll(std::string_view bytes);
  std::string path_;
  std::string temp_;
  std::string error_;
  std::string pending_;  // small pieces, written together
  int fd_ = -1;
};

}  // namespace host
