#pragma once
// The app shell: the window (or a headless or null stand-in), its events, the frame's drawing bracket
// and a real-clock run loop. Tests and automation use Headless (real pixels, no display) or Null (no
// pixels at all) and step the frame loop themselves with FrameLoop::RunFixed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform_backend.h"
#include "host/render.h"
#include "host/screen.h"

namespace host {

class FrameLoop;

enum class PlatformMode { Window, Headless, Null };

struct PlatformOptions {
  PlatformMode mode = PlatformMode::Window;
  int width = 540;  // portrait phone shape
  int height = 960;
  // Simulated notch: the part of the screen free for interface (pixels from the top-left).
  std::optional<Rect> safeArea;
  bool vsync = true;
  std::string title = "Pux";
};

// "540x960"; false for anything else (sizes 1..16384).
bool ParseSize(std::string_view text, int& width, int& height);
// "x,y,w,h" in pixels; false for anything else (negative origin or empty size included).
bool ParseSafeArea(std::string_view text, Rect& area);

// Keyboard text for the focused text field. Start is also the request for the on-screen keyboard on
// touch devices. The platform feeds typed text in; tests inject it.
class TextInput {
 public:
  // One keyboard action, in the order typed.
  struct Edit {
    enum class Kind { Text, Backspace, Submit };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, for Text
    bool operator==(const Edit&) const = default;
  };
  static void Start();
  static void Stop();
  static bool active();
  // Start calls so far (each one asked for the on-screen keyboard).
  static int keyboardRequests();
  // What was typed since the last Take.
  static std::vector<Edit> Take();
  static void InjectText(std::string_view utf8);
  static void InjectBackspace();
  static void InjectSubmit();
  static void Reset();
};

class Platform {
 public:
  static Platform* Current() { return current_; }
  // Null (with a log line) when the window or renderer cannot be made.
  static std::unique_ptr<Platform> Create(const PlatformOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  PlatformMode mode() const { return options_.mode; }
  Renderer& renderer() { return backend_->renderer(); }
  PlatformBackend& backend() { return *backend_; }

  // Hooks drawing into the loop: the frame begins (cleared with the main camera's background) and
  // the world is drawn in RenderWorld; the UI draws in RenderUi; the frame is presented in Flush.
  void Attach(FrameLoop& loop);
  void Detach();

  // Hands window, mouse, touch and keyboard events to Input and TextInput; false once quit was asked.
  bool PumpEvents();
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  void BeginFrame();
  // The world, unless the frame's interface hides it all (the first frame under the loading screen).
  void DrawWorld();
  void Present();
  // Off: frames are not drawn by themselves, only by DrawNow, which draws the scene as it stands
  // between two frames. A headless run that only keeps a few pictures then costs no drawing.
  void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  bool drawsEveryFrame() const { return drawEveryFrame_; }
  void DrawNow();
  bool Screenshot(const std::string& path) { return renderer().Screenshot(path); }

  // False when the driver refuses (or there is no window).
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }
  // Frames per second the run loop aims at; -1 = the platform's default (the display's rate with
  // vsync, else 60 in a window and as fast as possible headless).
  static inline int targetFrameRate = -1;

  struct RunOptions {
    int maxFrames = -1;      // -1 = until quit
    double maxSeconds = -1;  // of real time; -1 = until quit
    float maxDelta = 0.1f;   // a longer real frame counts as this (after a stall or a breakpoint)
  };
  // Runs frames on the real clock until quit or a limit; returns the number of frames.
  int Run(FrameLoop& loop, const RunOptions& options);
  int Run(FrameLoop& loop) { return Run(loop, RunOptions{}); }

  // How the last Run went: a frame's work is its time from the events to the drawn frame, without
  // the wait for the next one, so it tells how far the game is from missing a frame.
  struct RunStats {
    int frames = 0;
    double seconds = 0;        // of real time, the whole run
    double meanWorkMs = 0;     // after the first second (start-up and the first uploads)
    double slowestWorkMs = 0;  // likewise
    int framesOverBudget = 0;  // of those, the ones whose work took longer than a frame at 60 a second
  };
  const RunStats& lastRun() const { return lastRun_; }

 private:
  explicit Platform(const PlatformOptions& options);
  void ApplySize(int width, int height);
  void GoingAway();

  static inline Platform* current_ = nullptr;
  PlatformOptions options_;
  std::unique_ptr<PlatformBackend> backend_;
  FrameLoop* loop_ = nullptr;
  int hooks_[2] = {0, 0};
  bool quit_ = false;
  bool vsync_ = false;
  bool drawEveryFrame_ = true;
  RunStats lastRun_;
};

}  // namespace host
