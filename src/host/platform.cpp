#include "host/platform.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "host/backends/sdl/sdl_renderer.h"
#include "host/camera.h"
#include "host/device.h"
#include "host/frame_loop.h"
#include "host/input.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/sprite_renderer.h"

namespace host {
namespace {

bool ParseInts(std::string_view text, char sep, std::vector<int>& out, size_t count) {
  out.clear();
  while (true) {
    size_t cut = text.find(sep);
    std::string_view part = text.substr(0, cut);
    int v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return false;
    out.push_back(v);
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return out.size() == count;
}

struct TextState {
  bool active = false;
  int requests = 0;
  std::vector<TextInput::Edit> edits;
};

TextState& Text() {
  static TextState s;
  return s;
}

}  // namespace

bool ParseSize(std::string_view text, int& width, int& height) {
  std::vector<int> v;
  if (!ParseInts(text, 'x', v, 2) || v[0] < 1 || v[1] < 1 || v[0] > 16384 || v[1] > 16384) return false;
  width = v[0];
  height = v[1];
  return true;
}

bool ParseSafeArea(std::string_view text, Rect& area) {
  std::vector<int> v;
  if (!ParseInts(text, ',', v, 4) || v[0] < 0 || v[1] < 0 || v[2] < 1 || v[3] < 1) return false;
  area = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
  return true;
}

// ---------------------------------------------------------------------------------------------------
// TextInput

void TextInput::Start() {
  TextState& s = Text();
  ++s.requests;
  s.active = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::Stop() {
  Text().active = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool TextInput::active() { return Text().active; }
int TextInput::keyboardRequests() { return Text().requests; }

std::vector<TextInput::Edit> TextInput::Take() { return std::exchange(Text().edits, {}); }

void TextInput::InjectText(std::string_view utf8) {
  if (!utf8.empty()) Text().edits.push_back({Edit::Kind::Text, std::string(utf8)});
}
void TextInput::InjectBackspace() { Text().edits.push_back({Edit::Kind::Backspace, {}}); }
void TextInput::InjectSubmit() { Text().edits.push_back({Edit::Kind::Submit, {}}); }

void TextInput::Reset() { Text() = {}; }

// ---------------------------------------------------------------------------------------------------
// Platform

Platform::Platform(const PlatformOptions& options) : options_(options) {}

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options) {
  auto p = std::unique_ptr<Platform>(new Platform(options));
  int w = std::max(1, options.width), h = std::max(1, options.height);
  switch (options.mode) {
    case PlatformMode::Null:
      p->renderer_ = CreateNullRenderer(w, h);
      break;
    case PlatformMode::Headless:
      // The dummy video driver gives events and text input without a display.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      p->videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      if (!p->videoStarted_) Log::Info(std::string("headless: no SDL video (") + SDL_GetError() + ")");
      p->renderer_ = CreateSoftwareRenderer(w, h);
      if (!p->renderer_->drawsPixels()) return nullptr;
      break;
    case PlatformMode::Window: {
      // A touch is the pointer already; the mouse must not also pretend to be a finger.
      SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
      }
      p->videoStarted_ = true;
      SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                            h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
      }
      p->window_ = window;
      p->renderer_ = CreateWindowRenderer(window, options.vsync);
      if (!p->renderer_->drawsPixels()) return nullptr;
      SDL_GetWindowSize(window, &w, &h);
      if (float dpi = 0; SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), nullptr, &dpi, nullptr) == 0 && dpi > 0)
        Screen::dpi = dpi;
      Device::SetBrowserEnabled(true);
      break;
    }
  }
  p->vsync_ = options.mode == PlatformMode::Window && options.vsync;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();  // SDL starts it by default on desktops
  p->ApplySize(w, h);
  current_ = p.get();
  return p;
}

Platform::~Platform() {
  Detach();
  renderer_.reset();
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    Device::SetBrowserEnabled(false);
  }
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (current_ == this) current_ = nullptr;
}

void Platform::ApplySize(int width, int height) {
  renderer_->Resize(width, height);
  Screen::SetSize(width, height);
  if (options_.safeArea) {
    // The simulated notch stays where it was asked for, within the screen.
    Rect a = *options_.safeArea;
    float x0 = std::clamp(a.x, 0.0f, static_cast<float>(width)), y0 = std::clamp(a.y, 0.0f, static_cast<float>(height));
    float x1 = std::clamp(a.x + a.width, x0, static_cast<float>(width));
    float y1 = std::clamp(a.y + a.height, y0, static_cast<float>(height));
    Screen::safeArea = {x0, y0, x1 - x0, y1 - y0};
  }
}

void Platform::Attach(FrameLoop& loop) {
  Detach();
  loop_ = &loop;
  hooks_[0] = loop.AddHook(FramePhase::RenderWorld, [this] {
    BeginFrame();
    RenderWorld(*renderer_);
  });
  hooks_[1] = loop.AddHook(FramePhase::Flush, [this] { Present(); });
}

void Platform::Detach() {
  if (!loop_) return;
  // The loop may be gone already when it was destroyed first; it is only touched if still current.
  if (FrameLoop::Current() == loop_) {
    loop_->RemoveHook(hooks_[0]);
    loop_->RemoveHook(hooks_[1]);
  }
  loop_ = nullptr;
}

void Platform::BeginFrame() {
  Color clear = Camera::main ? Camera::main->backgroundColor : Color::Black();
  renderer_->BeginFrame(clear);
}

void Platform::Present() { renderer_->EndFrame(); }

bool Platform::SetVsync(bool on) {
  if (!window_ || !SetRendererVsync(*renderer_, on)) return false;
  vsync_ = on;
  return true;
}

// A phone may end a paused app without a word: what the game holds is committed now, the time of
// leaving with it.
void Platform::GoingAway() {
  if (Prefs::isOpen()) Prefs::Checkpoint();
}

bool Platform::PumpEvents() {
  if (videoStarted_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
  }
  return !quit_;
}

void Platform::HandleEvent(const void* event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplySize(e.window.data1, e.window.data2);
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
        GoingAway();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_TERMINATING:
    case SDL_APP_LOWMEMORY:
      GoingAway();
      break;
    case SDL_MOUSEBUTTONDOWN:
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
      if (finger_ < 0) {
        finger_ = static_cast<long long>(e.tfinger.fingerId);
        Input::InjectPress(e.tfinger.x * static_cast<float>(Screen::width), e.tfinger.y * static_cast<float>(Screen::height));
      }
      break;
    case SDL_FINGERMOTION:
      if (static_cast<long long>(e.tfinger.fingerId) == finger_)
        Input::InjectMove(e.tfinger.x * static_cast<float>(Screen::width), e.tfinger.y * static_cast<float>(Screen::height));
      break;
    case SDL_FINGERUP:
      if (static_cast<long long>(e.tfinger.fingerId) == finger_) {
        Input::InjectMove(e.tfinger.x * static_cast<float>(Screen::width), e.tfinger.y * static_cast<float>(Screen::height));
        Input::InjectRelease();
        finger_ = -1;
      }
      break;
    case SDL_TEXTINPUT:
      if (TextInput::active()) TextInput::InjectText(e.text.text);
      break;
    case SDL_KEYDOWN:
      if (!TextInput::active()) break;
      if (e.key.keysym.sym == SDLK_BACKSPACE) TextInput::InjectBackspace();
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) TextInput::InjectSubmit();
      break;
    default:
      break;
  }
}

int Platform::Run(FrameLoop& loop, const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  auto last = start;
  int frames = 0;
  float dt = 1.0f / 60.0f;
  while (PumpEvents()) {
    auto frameStart = Clock::now();
    if (frames > 0) dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, options.maxDelta);
    last = frameStart;
    loop.Frame(dt);
    ++frames;
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds >= 0 && std::chrono::duration<double>(Clock::now() - start).count() >= options.maxSeconds)
      break;
    int fps = targetFrameRate;
    if (fps <= 0) fps = vsync_ ? 0 : (window_ ? 60 : 0);
    if (fps > 0 && !vsync_) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
  }
  return frames;
}

}  // namespace host
