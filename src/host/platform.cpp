/*
 * Joins a backend, picked by mode, to the frame loop. Create makes the backend, applies its real
 * size and becomes current; Attach hooks drawing into two phases of a loop; Run then repeats
 * events, one frame and, without vsync, a wait. Typed text takes its own path: it queues in
 * process-wide state that outlives a Platform, until Take empties it. None of this state is
 * locked, so it all belongs to the frame thread.
 */
#include "host/platform.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "host/camera.h"
#include "host/device.h"
#include "host/frame_loop.h"
#include "host/input.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/sprite_renderer.h"
#include "host/ui/ui_render.h"

namespace host {
namespace {

// Each part must be a whole number that fits an int: "540x960" gives 540 and 960, while "540x"
// fails on its empty second part. On failure out may hold the parts read so far.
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
  area = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
          static_cast<float>(v[3])};
  return true;
}

// ---------------------------------------------------------------------------------------------------
// TextInput

void TextInput::Start() {
  TextState& s = Text();
  ++s.requests;
  s.active = true;
  // Without a current Platform only the shared state changes, so text fields work with no backend.
  if (Platform* p = Platform::Current()) p->backend().SetTextInput(true);
}

void TextInput::Stop() {
  Text().active = false;
  if (Platform* p = Platform::Current()) p->backend().SetTextInput(false);
}

bool TextInput::active() {
  return Text().active;
}
int TextInput::keyboardRequests() {
  return Text().requests;
}

std::vector<TextInput::Edit> TextInput::Take() {
  // Leaves an empty queue behind, so each edit is handed out once. Stop does not clear the queue;
  // edits typed before it can still be taken.
  return std::exchange(Text().edits, {});
}

void TextInput::InjectText(std::string_view utf8) {
  if (!utf8.empty()) Text().edits.push_back({Edit::Kind::Text, std::string(utf8)});
}
void TextInput::InjectBackspace() {
  Text().edits.push_back({Edit::Kind::Backspace, {}});
}
void TextInput::InjectSubmit() {
  Text().edits.push_back({Edit::Kind::Submit, {}});
}

void TextInput::Reset() {
  Text() = {};
}

// ---------------------------------------------------------------------------------------------------
// Platform

Platform::Platform(const PlatformOptions& options) : options_(options) {}

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options) {
  auto p = std::unique_ptr<Platform>(new Platform(options));
  int w = std::max(1, options.width), h = std::max(1, options.height);
  switch (options.mode) {
    case PlatformMode::Null:
      p->backend_ = CreateNullPlatformBackend(w, h);
      break;
    case PlatformMode::Headless:
      p->backend_ = CreateHeadlessPlatformBackend(w, h);
      break;
    case PlatformMode::Window:
      p->backend_ = CreateWindowPlatformBackend(options);
      break;
  }
  if (!p->backend_) return nullptr;  // the backend said why
  if (options.mode == PlatformMode::Window) {
    if (float dpi = p->backend_->Dpi(); dpi > 0) Screen::dpi = dpi;
    // The callback holds a bare pointer to the backend, so the destructor has to clear it before
    // the backend goes.
    PlatformBackend* backend = p->backend_.get();
    Device::SetBrowser(
        [backend](const std::string& url, std::string& error) { return backend->OpenUrl(url, error); });
  }
  p->vsync_ = options.mode == PlatformMode::Window && options.vsync && p->backend_->HasVsync();
  p->backend_->SetTextInput(false);  // desktop drivers start it by default
  // Replaces the requested size with the one the backend really has, before the renderer and
  // Screen are told.
  p->backend_->DrawableSize(w, h);
  p->ApplySize(w, h);
  current_ = p.get();
  return p;
}

Platform::~Platform() {
  // The loop's hooks capture this and draw through the backend, so they go first.
  Detach();
  if (options_.mode == PlatformMode::Window) Device::SetBrowser(nullptr);
  backend_.reset();
  if (current_ == this) current_ = nullptr;
}

void Platform::ApplySize(int width, int height) {
  renderer().Resize(width, height);
  Screen::SetSize(width, height);
  if (options_.safeArea) {
    // The simulated notch stays where it was asked for, within the screen.
    Rect a = *options_.safeArea;
    // Clamped afresh from the options at every resize, so an area cut by a small window grows
    // back. Area 0,80,540,880 on a 540x800 screen becomes 0,80,540,720; x0 and y0 as lower bounds
    // keep the size from turning negative.
    float x0 = std::clamp(a.x, 0.0f, static_cast<float>(width)),
          y0 = std::clamp(a.y, 0.0f, static_cast<float>(height));
    float x1 = std::clamp(a.x + a.width, x0, static_cast<float>(width));
    float y1 = std::clamp(a.y + a.height, y0, static_cast<float>(height));
    Screen::safeArea = {x0, y0, x1 - x0, y1 - y0};
  }
}

void Platform::Attach(FrameLoop& loop) {
  Detach();
  loop_ = &loop;
  hooks_[0] = loop.AddHook(FramePhase::RenderWorld, [this] {
    if (!drawEveryFrame_) return;  // the UI pass draws nothing outside a frame either
    BeginFrame();
    DrawWorld();
  });
  // Runs even when drawEveryFrame_ is off, so the renderer's EndFrame has to accept a call with no
  // frame begun.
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
  renderer().BeginFrame(clear);
}

void Platform::DrawWorld() {
  // Under the interface's cover, the first frame leaves the world to the next (see WorldHidden).
  if (!ui::WorldHidden(renderer())) RenderWorld(renderer());
}

void Platform::Present() {
  renderer().EndFrame();
}

void Platform::DrawNow() {
  if (!loop_) return;
  BeginFrame();
  DrawWorld();
  // Runs whatever is hooked into RenderUi, but the other phases stay out, so the game does not
  // advance a step. Call it between frames, or the drawing brackets would nest.
  loop_->RunPhase(FramePhase::RenderUi);
  Present();
}

bool Platform::SetVsync(bool on) {
  if (!backend_->SetVsync(on)) return false;
  // A driver may accept the request and still not wait on present; vsync_ is true only when it
  // does, since Run drops its own pacing on it.
  vsync_ = on && backend_->HasVsync();
  return true;
}

// A phone may end a paused app without a word: what the game holds is committed now, the time of
// leaving with it.
void Platform::GoingAway() {
  if (Prefs::isOpen()) Prefs::Checkpoint();
}

bool Platform::PumpEvents() {
  PlatformEvents events;
  backend_->PumpEvents(events);
  if (events.quit) quit_ = true;
  if (events.resized) ApplySize(events.width, events.height);
  if (events.goingAway) GoingAway();
  // quit_ is not cleared again, so a Run started after a quit returns 0 frames.
  return !quit_;
}

int Platform::Run(FrameLoop& loop, const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  constexpr int kSettlingFrames = 60;  // the first second: start-up, first uploads
  constexpr double kBudgetMs = 1000.0 / 60.0;
  auto start = Clock::now();
  auto last = start;
  int frames = 0;
  float dt = 1.0f / 60.0f;
  lastRun_ = {};
  double workMs = 0;
  Clock::time_point next;  // when the next frame is due, without vsync
  while (PumpEvents()) {
    auto frameStart = Clock::now();
    // The first frame has no earlier start to measure from and keeps 1/60; later, a stall of 2 s
    // counts as maxDelta, 0.1 by default.
    if (frames > 0)
      dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, options.maxDelta);
    last = frameStart;
    loop.Frame(dt);
    ++frames;
    if (frames > kSettlingFrames) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
      workMs += ms;
      lastRun_.slowestWorkMs = std::max(lastRun_.slowestWorkMs, ms);
      if (ms > kBudgetMs) ++lastRun_.framesOverBudget;
    }
    // Limits are checked after the frame, so a limit of 0 still runs one.
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds >= 0 &&
        std::chrono::duration<double>(Clock::now() - start).count() >= options.maxSeconds)
      break;
    int fps = targetFrameRate;
    // Here 0 means no pacing. A positive target is paced only without vsync; otherwise the display
    // sets the rate.
    if (fps <= 0) fps = vsync_ ? 0 : (options_.mode == PlatformMode::Window ? 60 : 0);
    if (fps > 0 && !vsync_) {
      // On a schedule rather than a period after each frame's start, which the events and the
      // wake-up would stretch to fewer frames a second; a frame late by more than one starts it anew.
      const auto period =
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      // At 50 a second from time 0, frames fall due at 20, 40, 60 ms; waking at 21 shortens the
      // next wait instead of shifting the rest. If pacing first starts mid-run, next is still the
      // clock's epoch and the check below moves it to now.
      next = (frames == 1 ? frameStart : next) + period;
      if (next < Clock::now() - period) next = Clock::now();
      std::this_thread::sleep_until(next);
    }
  }
  lastRun_.frames = frames;
  lastRun_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Divides by the measured frames only; a run of 60 frames or fewer leaves the work figures at 0.
  if (frames > kSettlingFrames) lastRun_.meanWorkMs = workMs / (frames - kSettlingFrames);
  return frames;
}

}  // namespace host
