// SDL2 behind host::PlatformBackend: a window with its renderer, or the dummy video driver with the
// software renderer when headless; mouse, touch and keyboard events; the system browser.
#include <SDL.h>

#include <algorithm>

#include "host/backends/sdl/sdl_renderer.h"
#include "host/input.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/platform_backend.h"
#include "host/screen.h"

namespace host {
namespace {

// Ties SDL's video, an optional window and a renderer together behind one interface, and turns
// SDL's events into pointer and text input. One of the two Open calls must come first, since it
// makes the renderer the other methods use; a null window_ afterwards means headless. PumpEvents
// drains SDL's queue through Handle, which passes input on to Input and TextInput at once and
// notes quitting, resizing and going away in the caller's PlatformEvents. Mouse and touch share
// one pointer.
class SdlPlatformBackend final : public PlatformBackend {
 public:
  ~SdlPlatformBackend() override {
    renderer_.reset();  // before the window it draws into
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Headless: the dummy video driver gives events and text input without a display.
  bool OpenHeadless(int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Failure here is not fatal: the software renderer draws onto a surface of its own, so only
    // the events are lost.
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoStarted_) Log::Info(std::string("headless: no SDL video (") + SDL_GetError() + ")");
    renderer_ = CreateSoftwareRenderer(width, height);
    return renderer_->drawsPixels();
  }

  bool OpenWindow(const PlatformOptions& options) {
    // A touch is the pointer already; the mouse must not also pretend to be a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
      return false;
    }
    // Set before the window is made, so the destructor shuts video down even when that fails.
    videoStarted_ = true;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      Log::Error(std::string("cannot open the window: ") + SDL_GetError());
      return false;
    }
    renderer_ = CreateWindowRenderer(window_, options.vsync);
    // The renderer object exists even if SDL refused one; this tells whether it can draw.
    return renderer_->drawsPixels();
  }

  std::string_view name() const override { return window_ ? "sdl" : "sdl-headless"; }
  Renderer& renderer() override { return *renderer_; }

  void DrawableSize(int& width, int& height) const override {
    if (window_) {
      SDL_GetWindowSize(window_, &width, &height);
    } else {
      width = renderer_->width();
      height = renderer_->height();
    }
  }

  float Dpi() const override {
    float dpi = 0.0f;
    // Zero stands for unknown: headless, or a display that does not tell. Otherwise the horizontal
    // value is used.
    if (!window_ || SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), nullptr, &dpi, nullptr) != 0)
      return 0.0f;
    return dpi;
  }

  void PumpEvents(PlatformEvents& events) override {
    if (!videoStarted_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, events);
  }

  bool SetVsync(bool on) override { return window_ && SetRendererVsync(*renderer_, on); }
  bool HasVsync() const override { return window_ && RendererHasVsync(*renderer_); }

  void SetTextInput(bool on) override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  bool OpenUrl(const std::string& url, std::string& error) override {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
  }

 private:
  void Handle(const SDL_Event& e, PlatformEvents& events) {
    // SDL gives finger positions as fractions of the window, from 0 to 1: 0.5 on a Screen::width
    // of 800 becomes 400.
    auto fingerX = [](const SDL_TouchFingerEvent& f) { return f.x * static_cast<float>(Screen::width); };
    auto fingerY = [](const SDL_TouchFingerEvent& f) { return f.y * static_cast<float>(Screen::height); };
    switch (e.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          events.resized = true;
          events.width = e.window.data1;
          events.height = e.window.data2;
        }
        // goingAway is only ever set here, never cleared, so it holds whatever later events in the
        // same pump say.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          events.goingAway = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
      case SDL_APP_TERMINATING:
      case SDL_APP_LOWMEMORY:
        events.goingAway = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes up from touches are skipped: the finger cases below already
        // handle those, and one tap would press twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          Input::InjectPress(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          Input::InjectMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) Input::InjectRelease();
        break;
      case SDL_FINGERDOWN:
        // Only the first finger down is the pointer. If finger 5 is down and finger 7 lands, 7's
        // press, moves and lift are all ignored until 5 lifts and sets finger_ back to -1.
        if (finger_ < 0) {
          finger_ = static_cast<long long>(e.tfinger.fingerId);
          Input::InjectPress(fingerX(e.tfinger), fingerY(e.tfinger));
        }
        break;
      case SDL_FINGERMOTION:
        if (static_cast<long long>(e.tfinger.fingerId) == finger_)
          Input::InjectMove(fingerX(e.tfinger), fingerY(e.tfinger));
        break;
      case SDL_FINGERUP:
        if (static_cast<long long>(e.tfinger.fingerId) == finger_) {
          // InjectRelease takes no position, so the pointer is first moved to where the finger
          // lifted.
          Input::InjectMove(fingerX(e.tfinger), fingerY(e.tfinger));
          Input::InjectRelease();
          finger_ = -1;
        }
        break;
      case SDL_TEXTINPUT:
        if (TextInput::active()) TextInput::InjectText(e.text.text);
        break;
      case SDL_KEYDOWN:
        // Only editing keys are taken from here; typed characters arrive as SDL_TEXTINPUT.
        if (!TextInput::active()) break;
        if (e.key.keysym.sym == SDLK_BACKSPACE) TextInput::InjectBackspace();
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) TextInput::InjectSubmit();
        break;
      default:
        break;
    }
  }

  SDL_Window* window_ = nullptr;
  bool videoStarted_ = false;
  std::unique_ptr<Renderer> renderer_;
  long long finger_ = -1;  // the finger that acts as the pointer
};

}  // namespace

std::unique_ptr<PlatformBackend> CreateWindowPlatformBackend(const PlatformOptions& options) {
  auto backend = std::make_unique<SdlPlatformBackend>();
  // On failure the destructor releases whatever was already opened.
  if (!backend->OpenWindow(options)) return nullptr;
  return backend;
}

std::unique_ptr<PlatformBackend> CreateHeadlessPlatformBackend(int width, int height) {
  auto backend = std::make_unique<SdlPlatformBackend>();
  if (!backend->OpenHeadless(width, height)) return nullptr;
  return backend;
}

}  // namespace host
