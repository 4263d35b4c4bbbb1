#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

std::string Why(const std::string& path, const std::string& what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

}  // namespace

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return "no file name to write";
  struct stat st {};
  // A replaced file keeps its permissions; a new one gets the usual ones.
  mode_t mode = 0;
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file; it is left as it is";
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Why(path, "cannot look at the file", errno);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".part.XXXXXX";
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with its terminating zero
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Why(path, "cannot create a file beside it", errno);
  std::string error;
  if (::fchmod(fd, mode) != 0) error = Why(path, "cannot set the file's permissions", errno);
  for (size_t done = 0; done < bytes.size() && error.empty();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      error = Why(path, "cannot write", errno);
  }
  // A full disk may only show when the data reaches it.
  if (error.empty() && ::fsync(fd) != 0) error = Why(path, "cannot write", errno);
  if (::close(fd) != 0 && error.empty()) error = Why(path, "cannot write", errno);
  if (error.empty() && ::rename(temp.data(), path.c_str()) != 0)
    error = Why(path, "cannot replace the file", errno);
  if (!error.empty()) ::unlink(temp.data());
  return error;
}

}  // namespace host
