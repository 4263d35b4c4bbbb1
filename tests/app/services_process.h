#pragma once
// pux-services as a child process on a free port, the way a deployment runs it, and reading back
// what its analytics database holds; shared by the end-to-end tests of the online features.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"

namespace test {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// pux-services as a child process; the port it prints is read from its output.
class ServicesProcess {
 public:
  ServicesProcess(const std::string& dataDir, const std::string& db) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(PUX_BINARY_DIR "/pux-services", "pux-services", "--port", "0", "--data", dataDir.c_str(), "--db",
            db.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (line.starts_with("listening on ")) url_ = line.substr(13);
  }
  ~ServicesProcess() { Kill(SIGTERM); }
  void Kill(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  const std::string& url() const { return url_; }
  int port() const { return std::stoi(url_.substr(url_.rfind(':') + 1)); }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

inline std::vector<std::string> Column(const std::string& db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &q, nullptr);
  while (q && sqlite3_step(q) == SQLITE_ROW) {
    auto* t = sqlite3_column_text(q, 0);
    out.push_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  sqlite3_finalize(q);
  sqlite3_close(h);
  return out;
}

}  // namespace test
