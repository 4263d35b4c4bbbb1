/*
 * Turns script text into a list of checked commands and then plays that list between game frames.
 * Parsing goes line by line and stops at the first bad one, so a runner built from a parsed script
 * gets commands whose arguments have already been checked. While playing, a command either
 * completes at once or becomes the active one, which is asked before each further frame whether it
 * still needs it. The frame and step counters are shared by the kinds of command and hold only for
 * the active one, while the pointer position carries over from one command to the next.
 */
#include "script.h"

#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "host/file_text.h"
#include "host/input.h"
#include "host/platform.h"
#include "host/time.h"
#include "options.h"

namespace app {

namespace {

// A carriage return counts as blank because lines are split on '\n' alone: a file with CR LF
// endings parses the same as one with LF.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A '#' opens a comment at the start of a line or after a blank, so names and paths may contain one.
std::string_view StripComment(std::string_view line) {
  // "click A#1" stays whole, while "click A #1" is cut to "click A " and trimmed by the caller.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  return line;
}

// The words are views into s, so its text must outlive them. A run of blanks separates words
// without giving empty ones.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::optional<host::Vector2> Point(std::string_view x, std::string_view y) {
  auto px = ParseDouble(x), py = ParseDouble(y);
  if (!px || !py) return std::nullopt;
  return host::Vector2(static_cast<float>(*px), static_cast<float>(*py));
}

// The command of one non-empty line, or the reason it is not one.
std::optional<ScriptCommand> ParseLine(std::string_view line, std::string& error) {
  // The caller skips lines that are empty after trimming, so there is a first word to take as the
  // verb.
  std::vector<std::string_view> w = Words(line);
  std::string_view verb = w[0];
  std::vector<std::string_view> args(w.begin() + 1, w.end());
  // Taken from the line rather than from the words, so blanks inside a name survive: "click Play
  // Button" gives "Play Button".
  std::string_view rest = Trim(line.substr(verb.size()));
  auto bad = [&error](std::string why) {
    error = std::move(why);
    return std::nullopt;
  };
  ScriptCommand c;
  using K = ScriptCommand::Kind;
  if (verb == "wait") {
    auto s = args.size() == 1 ? ParseDouble(args[0]) : std::nullopt;
    if (!s || *s < 0 || *s > kMaxRunSeconds)
      return bad("wait takes one number of seconds, from 0 to 1000000");
    c.kind = K::Wait;
    c.seconds = *s;
  } else if (verb == "frames") {
    auto n = args.size() == 1 ? ParseInt(args[0]) : std::nullopt;
    if (!n || *n < 0) return bad("frames takes one whole number, 0 or more");
    c.kind = K::Frames;
    c.frames = *n;
  } else if (verb == "press" || verb == "tap") {
    auto p = args.size() == 2 ? Point(args[0], args[1]) : std::nullopt;
    if (!p) return bad(std::string(verb) + " takes a screen point: X Y");
    c.kind = verb == "press" ? K::Press : K::Tap;
    c.point = *p;
  } else if (verb == "move") {
    auto p = args.size() == 2 || args.size() == 3 ? Point(args[0], args[1]) : std::nullopt;
    auto n = args.size() == 3 ? ParseInt(args[2]) : std::optional<int>(1);
    // At least one frame, since Continue divides by this count. A wrong number of arguments ends
    // here too, through the missing point.
    if (!p || !n || *n < 1)
      return bad("move takes a screen point and a number of frames (1 or more): X Y [FRAMES]");
    c.kind = K::Move;
    c.point = *p;
    c.frames = *n;
  } else if (verb == "release") {
    if (!args.empty()) return bad("release takes nothing");
    c.kind = K::Release;
  } else if (verb == "click" || verb == "screenshot" || verb == "dump") {
    if (rest.empty())
      return bad(std::string(verb) + (verb == "click" ? " takes an object name" : " takes a file name"));
    c.kind = verb == "click" ? K::Click : verb == "screenshot" ? K::Screenshot : K::Dump;
    c.text = std::string(rest);
  } else if (verb == "type") {
    // Quotes keep the blanks round the text, which the line's own trimming would drop.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    // The quotes are gone by now, so type "" is refused as empty, while a lone quote character is
    // typed as it is.
    if (rest.empty()) return bad("type takes the text to type (in double quotes to keep blanks)");
    c.kind = K::Type;
    c.text = std::string(rest);
  } else if (verb == "key") {
    if (args.size() != 1 || (args[0] != "backspace" && args[0] != "return"))
      return bad("key takes backspace or return");
    c.kind = K::Key;
    c.text = std::string(args[0]);
  } else {
    return bad("unknown command '" + std::string(verb) +
               "' (wait, frames, press, move, release, tap, click, type, key, screenshot, dump)");
  }
  return c;
}

}  // namespace

ScriptParse ParseScript(std::string_view text, std::string_view fileName) {
  ScriptParse result;
  Script script;
  script.file = std::string(fileName);
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 after a last line with no newline, and the
    // loop would read that line for ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so messages give the line as an editor
    // shows it.
    ++lineNumber;
    line = Trim(StripComment(line));
    if (line.empty()) continue;
    std::string error;
    std::optional<ScriptCommand> c = ParseLine(line, error);
    if (!c) {
      result.error = script.file + ":" + std::to_string(lineNumber) + ": " + error;
      return result;
    }
    c->line = lineNumber;
    script.commands.push_back(std::move(*c));
  }
  result.script = std::move(script);
  return result;
}

ScriptParse LoadScript(const std::string& path) {
  // Read up to the bound: a device or a pipe that never ends must not fill the memory.
  bool tooLarge = false;
  std::optional<std::string> text = host::ReadFileText(path, kMaxScriptBytes, &tooLarge);
  if (tooLarge)
    return {std::nullopt, path + ": a script is at most " + std::to_string(kMaxScriptBytes) + " bytes"};
  if (!text) return {std::nullopt, path + ": cannot read the script"};
  return ParseScript(*text, path);
}

// active_ points into script_.commands, so that list must not change during a run. The actions are
// held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(Script script, ScriptActions& actions, std::optional<float> fixedDt)
    : script_(std::move(script)), actions_(actions), fixedDt_(fixedDt) {}

// Commands that complete at once run in the same call until one needs a frame. For press, frames
// 2, release, frames 1, the first call presses and returns true, the second returns true, and the
// third releases and returns true for the last frame.
bool ScriptRunner::BeforeFrame() {
  pressedThisFrame_ = false;
  while (!finished_ && !failed()) {
    if (active_) {
      if (Continue()) return true;
      active_ = nullptr;
      continue;
    }
    // Reached only without a failure, so a failed script never counts as finished.
    if (next_ >= script_.commands.size()) {
      finished_ = true;
      break;
    }
    const ScriptCommand& c = script_.commands[next_++];
    if (Begin(c)) active_ = &c;
  }
  return false;
}

bool ScriptRunner::Begin(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  step_ = 0;
  switch (c.kind) {
    // With a fixed step, 0.51 s at 1/60 s is 30.6 steps, hence 31 frames. The cap comes before the
    // cast because a double beyond int's range has no defined conversion: 1000000 s at 0.0001 s
    // would be 1e10 frames.
    case K::Wait:
      if (fixedDt_) {
        // Whole frames covering the time; the tolerance keeps 1.0 s at 1/60 s to 60 frames.
        framesLeft_ = static_cast<int>(std::min(std::ceil(c.seconds / *fixedDt_ - 1e-4), kMaxRunFrames));
      } else {
        // A negative count tells Continue to compare the clock instead.
        framesLeft_ = -1;
        waitUntil_ = host::Time::unscaledTime + c.seconds;
      }
      return true;
    case K::Frames:
      framesLeft_ = c.frames;
      return true;
    case K::Move:
      from_ = cursor_;
      // Set only if the press came in this same call. After press and frames 1, the press has had
      // its frame and the move starts at once.
      restFirst_ = pressedThisFrame_;
      return true;
    // The press and the release are left to Continue, as each needs a frame of its own.
    case K::Tap:
      return true;
    case K::Press:
      cursor_ = c.point;
      host::Input::InjectPress(c.point.x, c.point.y);
      pressedThisFrame_ = true;
      return false;
    case K::Release:
      host::Input::InjectRelease();
      return false;
    case K::Click:
      if (std::string e = actions_.Click(c.text); !e.empty()) Fail(c, e);
      return false;
    case K::Type:
    case K::Key:
      if (!host::TextInput::active()) {
        Fail(c, std::string(c.kind == K::Type ? "type" : "key") + ": no text field is focused");
        return false;
      }
      // Seen by the focused field in the next frame, as typing on a keyboard is.
      if (c.kind == K::Type)
        host::TextInput::InjectText(c.text);
      else if (c.text == "backspace")
        host::TextInput::InjectBackspace();
      else
        host::TextInput::InjectSubmit();
      return false;
    case K::Screenshot:
      if (std::string e = actions_.Screenshot(c.text); !e.empty()) Fail(c, e);
      return false;
    case K::Dump:
      if (std::string e = actions_.Dump(c.text); !e.empty()) Fail(c, e);
      return false;
  }
  return false;
}

bool ScriptRunner::Continue() {
  using K = ScriptCommand::Kind;
  const ScriptCommand& c = *active_;
  switch (c.kind) {
    case K::Wait:
      if (framesLeft_ < 0) return host::Time::unscaledTime < waitUntil_;
      [[fallthrough]];
    case K::Frames:
      // With frames 0 this is false straight away, and the next command begins in the same call.
      if (framesLeft_ <= 0) return false;
      --framesLeft_;
      return true;
    case K::Move: {
      if (restFirst_) {
        restFirst_ = false;
        return true;
      }
      // Each position is worked out from the starting point, so rounding does not build up: 0 to
      // 30 over 3 frames gives 10, 20, 30, and the fourth call ends the move.
      if (step_ >= c.frames) return false;
      ++step_;
      float t = static_cast<float>(step_) / static_cast<float>(c.frames);
      cursor_ = from_ + (c.point - from_) * t;
      host::Input::InjectMove(cursor_.x, cursor_.y);
      return true;
    }
    case K::Tap:
      if (step_ == 0) {
        cursor_ = c.point;
        host::Input::InjectPress(c.point.x, c.point.y);
      } else if (step_ == 1) {
        host::Input::InjectRelease();
      } else {
        return false;
      }
      ++step_;
      return true;
    default:
      return false;
  }
}

// Between commands, next_ already points at the one due; after the last one has completed, the
// position reads "end".
std::string ScriptRunner::position() const {
  const ScriptCommand* c = active_                           ? active_
                           : next_ < script_.commands.size() ? &script_.commands[next_]
                                                             : nullptr;
  return script_.file + ":" + (c ? std::to_string(c->line) : "end");
}

// Setting error_ is what makes failed() true, which stops the loop in BeforeFrame and keeps later
// calls returning false.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
  error_ = script_.file + ":" + std::to_string(c.line) + ": " + what;
}

}  // namespace app
