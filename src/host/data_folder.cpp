/*
 * Keeps named files in one folder, chosen from an override or the environment and held in a single
 * static that all calls share. Init sets that path, and Path runs Init when nothing has done so
 * yet. Calls that take a file name build its path through FullPath, whose empty result for a bad
 * name becomes the caller's own failure value. Write fills a temporary file and renames it over
 * the target, while MoveAside uses a rename that refuses an existing target. There is no locking
 * around the shared path, so Init must not run while another thread uses it.
 */
#include "host/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/log.h"

namespace host {
namespace {

// An empty optional means Init has not run yet, which is what Path tests. As a function-local
// static it is built on first use, so static initializers elsewhere may call in.
std::optional<std::string>& Folder() {
  static std::optional<std::string> folder;
  return folder;
}

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// A variable set to an empty string counts as unset, so the callers move on to their next choice.
const char* NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

std::string HomeFolder() {
  if (const char* home = NonEmptyEnv("HOME")) return home;
  // No HOME (a service or a bare container): ask the user database.
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

// The size test keeps the root: "/data//" becomes "/data", but "/" stays "/".
std::string StripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// write() may take fewer bytes than asked, so this advances and repeats until nothing is left. On
// false, errno still belongs to the failed write and Write must read it before any other call.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal arrived before any byte was taken: repeat with the same position and count.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The rename itself is only durable once the folder's entry is on disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the callers have already put the file in place, so a folder that cannot be opened
  // is not reported.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const std::string& from, const std::string& to) {
  // Gives back 0 or the errno value itself, so MoveAside can compare the result with EEXIST.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean that the flag or the call is unsupported; others, EEXIST included,
  // are the answer. In the fallback below, link comes before unlink so that a crash between them
  // leaves the file under both names instead of neither.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without RENAME_NOREPLACE: a hard link also refuses an existing target.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::string DataFolder::DefaultPath() {
  // Taken as the folder itself: no "/pux" is added, and unlike XDG_DATA_HOME it may be relative.
  if (const char* env = NonEmptyEnv("PUX_DATA_DIR")) return StripTrailingSlashes(env);
  // XDG asks to ignore a relative XDG_DATA_HOME.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return StripTrailingSlashes(xdg) + "/pux";
  std::string home = HomeFolder();
  // Last resort, relative to the working directory of the process.
  if (home.empty()) return "pux-data";
  return StripTrailingSlashes(home) + "/.local/share/pux";
}

bool DataFolder::Init(std::optional<std::string> overridePath) {
  std::string path =
      overridePath && !overridePath->empty() ? StripTrailingSlashes(*overridePath) : DefaultPath();
  // Stored before anything can fail, because Path dereferences it even after an unsuccessful Init.
  Folder() = path;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    Log::Error("cannot create the data folder " + path + ": " + ec.message());
    return false;
  }
  // is_directory follows symbolic links, so a link to a folder is accepted here.
  if (!std::filesystem::is_directory(path, ec)) {
    Log::Error("the data folder " + path + " exists but is not a folder");
    return false;
  }
  return true;
}

const std::string& DataFolder::Path() {
  // The result of Init can be ignored: the path is set either way, and later file calls fail with
  // their own errors.
  if (!Folder()) Init();
  return *Folder();
}

// A NUL is refused because c_str() callers would see the name cut short there. Dots are refused
// only as the whole name, so ".hidden" and "a..b" pass.
bool DataFolder::IsValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::string DataFolder::FullPath(std::string_view name) {
  if (!IsValidName(name)) return {};
  return Path() + "/" + std::string(name);
}

// A missing file gives nullopt without a log line, while an existing empty file gives an empty
// string; callers can tell the two apart.
std::optional<std::string> DataFolder::Read(std::string_view name) {
  std::string path = FullPath(name);
  if (path.empty()) {
    Log::Error("refusing to read \"" + std::string(name) + "\": not a plain file name of the data folder");
    return std::nullopt;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Error("cannot open " + path + ": " + ErrnoText(errno));
    return std::nullopt;
  }
  std::string data;
  struct stat st {};
  // The size is only a hint to save reallocations. The loop below reads to the end, so a file that
  // grew or reports size 0 is still read in full.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("cannot read " + path + ": " + ErrnoText(errno));
      ::close(fd);
      return std::nullopt;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

// The order is write, fsync, close, rename. The rename comes last, so a failure in an earlier step
// leaves the old file untouched, and the fsync before it keeps a power cut from leaving the new
// name on data that never reached the disk.
bool DataFolder::Write(std::string_view name, std::string_view bytes, bool durable) {
  std::string path = FullPath(name);
  if (path.empty()) {
    Log::Error("refusing to write \"" + std::string(name) + "\": not a plain file name of the data folder");
    return false;
  }
  // In the same folder as the target because rename() cannot cross file systems.
  // RemoveLeftoverTemporaries recognises this exact suffix, so change both together.
  std::string temp = path + ".tmp.XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0 && errno == ENOENT) {
    // The folder went away under us (or Init failed earlier): try once to bring it back.
    std::error_code ec;
    std::filesystem::create_directories(Path(), ec);
    // mkstemp needs the six X characters at the end and may have altered them in the failed call.
    temp = path + ".tmp.XXXXXX";
    fd = ::mkstemp(temp.data());
  }
  if (fd < 0) {
    Log::Error("cannot write " + path + ": cannot create a temporary file: " + ErrnoText(errno));
    return false;
  }
  ::fchmod(fd, 0644);
  bool ok = WriteAll(fd, bytes);
  // Saved at once, since the close and unlink below can overwrite errno.
  int err = ok ? 0 : errno;
  if (ok && durable && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  // close() can report a delayed write error. It is the left operand so that it runs even after a
  // failure, and the test of ok keeps the first error for the log.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Log::Error("cannot write " + path + ": " + ErrnoText(err) + " (the previous file is unchanged)");
    return false;
  }
  if (durable) SyncFolder(Path());
  return true;
}

// fsync works on the file, not on one descriptor's writes, so a fresh read-only descriptor also
// flushes what an earlier Write left pending.
bool DataFolder::Sync(std::string_view name) {
  std::string path = FullPath(name);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  bool ok = ::fsync(fd) == 0;
  if (!ok) Log::Error("cannot sync " + path + ": " + ErrnoText(errno));
  ::close(fd);
  SyncFolder(Path());
  return ok;
}

bool DataFolder::Exists(std::string_view name) {
  std::string path = FullPath(name);
  if (path.empty()) return false;
  struct stat st {};
  // Only a regular file counts, or a link to one; a folder of that name gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DataFolder::Delete(std::string_view name) {
  std::string path = FullPath(name);
  if (path.empty()) {
    Log::Error("refusing to delete \"" + std::string(name) + "\": not a plain file name of the data folder");
    return false;
  }
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("cannot delete " + path + ": " + ErrnoText(errno));
  return false;
}

std::optional<std::string> DataFolder::MoveAside(std::string_view name, std::string_view suffix) {
  std::string from = FullPath(name);
  std::string base = std::string(name) + std::string(suffix);
  // The name with its suffix is checked too, so a suffix holding a slash is refused.
  if (from.empty() || !IsValidName(base)) {
    Log::Error("refusing to move \"" + std::string(name) +
               "\" aside: not a plain file name of the data folder");
    return std::nullopt;
  }
  // For "save" and ".bad" this tries save.bad, save.bad.1 and so on up to save.bad.9999. The
  // rename itself detects a taken name, which leaves no gap between a check and the move.
  for (int n = 0; n < 10000; ++n) {
    std::string target = n == 0 ? base : base + "." + std::to_string(n);
    int err = RenameNoReplace(from, FullPath(target));
    if (err == 0) {
      SyncFolder(Path());
      return target;
    }
    if (err == EEXIST) continue;
    // A missing source is an ordinary outcome for the caller and is not logged.
    if (err != ENOENT) Log::Error("cannot move " + from + " aside: " + ErrnoText(err));
    return std::nullopt;
  }
  Log::Error("cannot move " + from + " aside: too many earlier copies");
  return std::nullopt;
}

}  // namespace host
