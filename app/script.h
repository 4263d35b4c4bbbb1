#pragma once
// Automation scripts: one command per line, run between frames.
//
//   wait SECONDS        let time pass (whole frames, at least SECONDS)
//   frames N            let N frames run
//   press X Y           pointer down at a screen point (pixels from the top-left)
//   move X Y [FRAMES]   move the pointer there in a straight line over FRAMES frames (default 1);
//                       right after a press the pointer first rests for the press's own frame, as a
//                       finger touches down before it slides, so what was pressed is picked up
//   release             pointer up where it is
//   tap X Y             press, one frame, release, one frame
//   click NAME          click the active button on the object called NAME (a text field: focus it)
//   type TEXT           type TEXT into the focused text field (in double quotes to keep blanks)
//   key KEY             press backspace or return in the focused text field
//   screenshot FILE     write the last drawn frame as PNG
//   dump FILE           write the game state as JSON
//
// Blank lines and text from a '#' at the start of a line or after a blank are ignored. A script is at
// most kMaxScriptBytes long and a wait at most kMaxRunSeconds (app/options.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/math.h"

namespace app {

constexpr size_t kMaxScriptBytes = 1 << 20;

struct ScriptCommand {
  enum class Kind { Wait, Frames, Press, Move, Release, Tap, Click, Type, Key, Screenshot, Dump };
  Kind kind = Kind::Frames;
  double seconds = 0.0;       // Wait
  int frames = 0;             // Frames, Move
  host::Vector2 point{0.0f};  // Press, Move, Tap
  std::string text;           // Click: object name; Type: text; Key: key; Screenshot, Dump: file
  int line = 0;
};

struct Script {
  std::string file;  // for messages
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  std::optional<Script> script;
  std::string error;  // "file:line: what is wrong"
};

ScriptParse ParseScript(std::string_view text, std::string_view fileName);
// Reads and parses a file; a missing file is an error too.
ScriptParse LoadScript(const std::string& path);

// What the runner asks the app to do. Each returns an empty string on success, else what went wrong.
class ScriptActions {
 public:
  virtual ~ScriptActions() = default;
  virtual std::string Click(const std::string& objectName) = 0;
  virtual std::string Screenshot(const std::string& path) = 0;
  virtual std::string Dump(const std::string& path) = 0;
};

// Feeds a script to the game. Call BeforeFrame before every frame: it injects the frame's pointer
// events and runs the commands that are due, and says whether another frame is wanted.
class ScriptRunner {
 public:
  // fixedDt: the headless step, which turns waits into whole frames; without it waits follow the
  // real clock (host::Time::unscaledTime).
  ScriptRunner(Script script, ScriptActions& actions, std::optional<float> fixedDt);

  // True when a frame must run now; false once the script is over (finished or failed). Exactly one
  // frame is expected between two calls that returned true.
  bool BeforeFrame();

  bool finished() const { return finished_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // "file:line" of the command running or due next, for messages.
  std::string position() const;

 private:
  // Starts the command; false when it completed at once.
  bool Begin(const ScriptCommand& c);
  // The started command's work before one more frame; false when it is complete.
  bool Continue();
  void Fail(const ScriptCommand& c, const std::string& what);

  Script script_;
  ScriptActions& actions_;
  std::optional<float> fixedDt_;
  size_t next_ = 0;
  const ScriptCommand* active_ = nullptr;
  int framesLeft_ = 0;
  int step_ = 0;
  double waitUntil_ = 0.0;
  host::Vector2 from_{0.0f};
  host::Vector2 cursor_{0.0f};     // where the script last put the pointer
  bool pressedThisFrame_ = false;  // a press was injected for the coming frame
  bool restFirst_ = false;         // the move lets the press's frame run before moving
  bool finished_ = false;
  std::string error_;
};

}  // namespace app
