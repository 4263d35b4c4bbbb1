#pragma once
// Two-level diagnostic log: stderr, the in-game console and, in tests, a capture.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct LogLine {
  bool error = false;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Sinks see every line after stderr; the token removes them.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  // Tests silence stderr; lines still reach the sinks.
  static void SetEcho(bool toStderr);
  // Creates the log now rather than at its first line. Statics are destroyed in the reverse order of
  // their creation, so a static that logs from its destructor calls this before it is built itself.
  static void Create();
  // Logs lines kept by a LogDeferral, in their order, as if they were logged now.
  static void Replay(const std::vector<LogLine>& lines);
};

// Keeps what its thread logs while it lives instead of logging it: work done on a thread of its own
// hands its lines to the frame thread, which replays them (sinks such as the console are the frame
// thread's).
//
//   std::async(std::launch::async, [] { host::LogDeferral kept; Work(); return kept.Take(); });
class LogDeferral {
 public:
  LogDeferral();
  ~LogDeferral();
  LogDeferral(const LogDeferral&) = delete;
  LogDeferral& operator=(const LogDeferral&) = delete;

  std::vector<LogLine> Take() { return std::exchange(lines_, {}); }

 private:
  std::vector<LogLine> lines_;
  std::vector<LogLine>* previous_;
};

// Collects log lines while alive (tests assert on them).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Has(std::string_view fragment) const;
  bool HasError(std::string_view fragment) const;
  int ErrorCount() const;
  void Clear() { lines_.clear(); }

 private:
  int token_;
  std::vector<LogLine> lines_;
};

}  // namespace host
