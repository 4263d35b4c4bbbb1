/*
 * Sends each line through Emit, which either keeps it in the calling thread's deferral or prints
 * it and then hands it to the sinks. LogCapture is itself such a sink, while LogDeferral works by
 * redirecting the thread's pointer.
 */
#include "host/log.h"

#include <cstdio>
#include <utility>

namespace host {
namespace {

struct SinkEntry {
  int token;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextToken = 1;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

// Where this thread's lines go instead, while a LogDeferral lives on it.
thread_local std::vector<LogLine>* deferred = nullptr;

void Emit(bool error, std::string_view text) {
  if (deferred) {
    deferred->push_back({error, std::string(text)});
    return;
  }
  LogState& s = State();
  if (s.echo) {
    // The length is passed because a string_view need not end with a zero.
    std::fprintf(stderr, "%s%.*s\n", error ? "[error] " : "", static_cast<int>(text.size()), text.data());
  }
  if (s.sinks.empty()) return;
  LogLine line{error, std::string(text)};
  // A sink may remove itself while it runs: iterate over a copy.
  auto sinks = s.sinks;
  for (auto& e : sinks) e.sink(line);
}

}  // namespace

void Log::Info(std::string_view text) {
  Emit(false, text);
}
void Log::Error(std::string_view text) {
  Emit(true, text);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  // Tokens count up and are not handed out again, so removing an already removed sink cannot hit a
  // newer one.
  int token = s.nextToken++;
  s.sinks.push_back({token, std::move(sink)});
  return token;
}

void Log::RemoveSink(int token) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void Log::SetEcho(bool toStderr) {
  State().echo = toStderr;
}

void Log::Create() {
  State();
}

void Log::Replay(const std::vector<LogLine>& lines) {
  // Going through Emit means that a deferral on the replaying thread keeps these lines too.
  for (const LogLine& line : lines) Emit(line.error, line.text);
}

// Remembering the outer deferral lets them nest, provided they end in reverse order on the thread
// that made them.
LogDeferral::LogDeferral() : previous_(deferred) {
  deferred = &lines_;
}

LogDeferral::~LogDeferral() {
  deferred = previous_;
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so it must be removed before the object goes.
  token_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(token_);
}

bool LogCapture::Has(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::HasError(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.error && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::ErrorCount() const {
  int n = 0;
  for (auto& l : lines_) n += l.error ? 1 : 0;
  return n;
}

}  // namespace host
