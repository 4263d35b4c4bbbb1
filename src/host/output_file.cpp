/*
 * Fills a temporary file beside the target and renames it over the path at the end. The first
 * failure stays in error_ and stops later writes, so a caller may ignore Write's result and learn
 * the reason from Finish. An open fd_ means a temporary file still exists, which the destructor
 * then removes.
 */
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

// Small pieces (an encoder's) are gathered into writes of this size.
constexpr size_t kWriteBytes = 64 * 1024;

std::string Why(const std::string& path, const std::string& what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

}  // namespace

OutputFileWriter::OutputFileWriter(const std::string& path) : path_(path) {
  if (path.empty()) {
    error_ = "no file name to write";
    return;
  }
  struct stat st {};
  // A replaced file keeps its permissions; a new one gets the usual ones.
  mode_t mode = 0;
  // lstat looks at a link itself instead of following it, so a link fails the regular file test.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error_ = path + ": not a regular file; it is left as it is";
      return;
    }
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    error_ = Why(path, "cannot look at the file", errno);
    return;
  } else {
    // The mask can only be read by setting it, hence the second call that puts it back. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".part.XXXXXX";
  // mkstemp overwrites the X's in place, so it needs a writable buffer. Keeping the target's
  // folder lets the rename stay within one file system.
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with its terminating zero
  fd_ = ::mkstemp(temp.data());
  if (fd_ < 0) {
    error_ = Why(path, "cannot create a file beside it", errno);
    return;
  }
  temp_ = temp.data();
  // mkstemp creates the file for its owner only, so the mode has to be set explicitly.
  if (::fchmod(fd_, mode) != 0) error_ = Why(path, "cannot set the file's permissions", errno);
}

OutputFileWriter::~OutputFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

bool OutputFileWriter::Write(std::string_view bytes) {
  if (!error_.empty() || fd_ < 0) return false;
  if (pending_.size() + bytes.size() < kWriteBytes) {
    pending_.append(bytes);
    return true;
  }
  // Pending bytes go first to keep the order. With 65,500 pending, a piece of 100 reaches past
  // 65,536: the buffer is flushed and the piece written directly.
  return Flush() && WriteAll(bytes);
}

bool OutputFileWriter::Flush() {
  const bool ok = WriteAll(pending_);
  pending_.clear();
  return ok;
}

bool OutputFileWriter::WriteAll(std::string_view bytes) {
  for (size_t done = 0; done < bytes.size() && error_.empty();) {
    // write may take only part of the bytes, so the loop resumes after those taken; an interrupted
    // call is simply repeated.
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      error_ = Why(path_, "cannot write", errno);
  }
  return error_.empty();
}

std::string OutputFileWriter::Finish() {
  if (fd_ < 0) return error_.empty() ? path_ + ": already finished" : error_;
  if (error_.empty()) Flush();
  // A full disk may only show when the data reaches it.
  if (error_.empty() && ::fsync(fd_) != 0) error_ = Why(path_, "cannot write", errno);
  if (::close(fd_) != 0 && error_.empty()) error_ = Why(path_, "cannot write", errno);
  // Cleared even when close failed, so the destructor does not close the descriptor again.
  fd_ = -1;
  if (error_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0)
    error_ = Why(path_, "cannot replace the file", errno);
  if (!error_.empty()) ::unlink(temp_.c_str());
  return error_;
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
  OutputFileWriter out(path);
  out.Write(bytes);
  return out.Finish();
}

}  // namespace host
