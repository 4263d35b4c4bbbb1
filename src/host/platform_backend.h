#pragma once
// What a platform backend provides to host::Platform: a surface to draw on with its renderer, the
// window's events, vsync, the on-screen keyboard and the system browser. docs/backends.md lists the
// contract of every backend interface; this is the one for windows and input.
//
//   auto backend = host::CreateWindowPlatformBackend(options);   // null (and a log line) on failure
//   host::PlatformEvents events;
//   backend->PumpEvents(events);   // pointer and keys go to Input and TextInput as they come
//   if (events.resized) Resize(events.width, events.height);
//
// Every call comes from the frame thread.
#include <memory>
#include <string>
#include <string_view>

namespace host {

class Renderer;
struct PlatformOptions;

// What the host must hear of one pump of events (pointer and keyboard go straight to Input and
// TextInput).
struct PlatformEvents {
  bool quit = false;     // the window was closed
  bool resized = false;  // the drawable changed size; the last size of the pump
  int width = 0;
  int height = 0;
  bool goingAway = false;  // the app goes to the background (or may be ended soon)
};

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  virtual std::string_view name() const = 0;
  // Draws into this backend's window or surface; lives as long as the backend.
  virtual Renderer& renderer() = 0;
  // The drawable size in pixels now (a window may be given another size than asked).
  virtual void DrawableSize(int& width, int& height) const = 0;
  // Pixels per inch of the display; 0 when unknown (no display).
  virtual float Dpi() const = 0;
  // Drains the pending events: presses, moves and releases of the mouse's left button or of the
  // first finger go to Input (a touch is never also seen as a mouse), typed text, backspace and
  // enter to TextInput while it is active; quit and resize into events. Never waits.
  virtual void PumpEvents(PlatformEvents& events) = 0;
  // False when there is no window or the driver refuses.
  virtual bool SetVsync(bool on) = 0;
  // Whether presenting a frame waits for the display (a software renderer's present never does,
  // vsync asked or not): the run loop then keeps the pace itself.
  virtual bool HasVsync() const { return false; }
  // Keyboard text on or off (on a touch device: the on-screen keyboard shown or hidden).
  virtual void SetTextInput(bool on) = 0;
  // Opens a link in the system browser or store; false with the reason when it cannot. The link is
  // checked by the caller (host::Device) before it gets here.
  virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
};

// A window of the options' size and title with a renderer that draws into it (vsync as asked).
std::unique_ptr<PlatformBackend> CreateWindowPlatformBackend(const PlatformOptions& options);
// No display: real pixels through a software renderer, events from a dummy video driver (none come
// but the injected ones).
std::unique_ptr<PlatformBackend> CreateHeadlessPlatformBackend(int width, int height);
// No display and no pixels: the null renderer; no events (host/backends/null/).
std::unique_ptr<PlatformBackend> CreateNullPlatformBackend(int width, int height);

}  // namespace host
