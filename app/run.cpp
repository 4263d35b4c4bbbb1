#include "run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <thread>

#include "ads/loading_screens.h"
#include "dump.h"
#include "game_actions.h"
#include "host/audio.h"
#include "host/clock.h"
#include "host/data_folder.h"
#include "host/device.h"
#include "host/frame_loop.h"
#include "host/http.h"
#include "host/input.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/strings.h"
#include "host/time.h"
#include "online.h"
#include "scene/game_scene.h"
#include "script.h"

namespace app {

namespace {

void Report(const std::string& message) {
  std::fprintf(stderr, "pux: %s\n", message.c_str());
}

// Frames that cover a number of seconds at a step (1.0 s at 1/60 s is 60 frames, not 61).
int FramesFor(double seconds, float dt) {
  return static_cast<int>(std::ceil(seconds / dt - 1e-4));
}

bool NeedsPixels(const Options& o, const Script* script) {
  if (!o.screenshot.empty()) return true;
  if (script)
    for (const ScriptCommand& c : script->commands)
      if (c.kind == ScriptCommand::Kind::Screenshot) return true;
  return false;
}

uint64_t ChooseSeed(const Options& o) {
  if (o.seed) return *o.seed;
  // Headless runs repeat by default; a played game differs each time.
  if (o.headless) return 1;
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// The game's content as a thread of its own reads it, with what it logged meanwhile.
struct LoadedContent {
  bool ok = false;
  scene::Content content;
  std::string error;
  std::vector<host::LogLine> log;
};

// The content's files, the sound files' headers among them (a few milliseconds), are read on a
// thread of their own while the window and the stores open.
std::future<LoadedContent> LoadContentMeanwhile() {
  return std::async(std::launch::async, [] {
    host::LogDeferral kept;
    LoadedContent loaded;
    loaded.ok = scene::LoadContent(scene::ContentDir(), loaded.content, loaded.error);
    loaded.log = kept.Take();
    return loaded;
  });
}

// The game's scene from its content; false with the reason when the content is bad.
bool BuildScene(host::Scene& scene, std::future<LoadedContent>& loading, std::string& error) {
  LoadedContent loaded = loading.get();
  host::Log::Replay(loaded.log);
  if (!loaded.ok) {
    error = loaded.error;
    return false;
  }
  scene::BuildGameScene(scene, loaded.content);
  return true;
}

// A window plays through OpenAL. A headless run is silent unless OpenAL is given a driver other than
// its null one (ALSOFT_DRIVERS=wave records what a player would hear).
bool PlaysThroughOpenAl(bool headless) {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  bool asked = drivers && *drivers && std::string_view(drivers) != "null";
  return !headless || asked;
}

// Runs frames until the length, the script or the window says stop.
void RunLoop(const Options& o, host::Platform& platform, host::FrameLoop& loop, ScriptRunner* runner) {
  if (!o.headless) {
    host::Platform::RunOptions limits;
    limits.maxFrames = o.frames.value_or(-1);
    limits.maxSeconds = o.seconds.value_or(-1.0);
    platform.Run(loop, limits);
    // How near a frame came to missing its time, for whoever tries the game in a window.
    const host::Platform::RunStats& r = platform.lastRun();
    char line[200];
    std::snprintf(line, sizeof line,
                  "window: %d frames in %.1f s (%.1f a second); after the first second a frame's work took "
                  "%.2f ms on average, %.2f ms at the most, %d over 16.7 ms",
                  r.frames, r.seconds, r.seconds > 0 ? r.frames / r.seconds : 0.0, r.meanWorkMs,
                  r.slowestWorkMs, r.framesOverBudget);
    host::Log::Info(line);
    return;
  }
  int limit = o.frames ? *o.frames : o.seconds ? FramesFor(*o.seconds, o.dt) : -1;
  // Real-time steps keep to a schedule from the first frame, so a late frame is caught up at once
  // and game time never drifts from the clock the sound plays on.
  const auto start = std::chrono::steady_clock::now();
  for (int ran = 0;; ++ran) {
    if (runner ? !runner->BeforeFrame() : ran >= limit) break;
    if (limit >= 0 && ran >= limit) break;
    if (!platform.PumpEvents()) break;
    if (o.realtime)
      std::this_thread::sleep_until(start + std::chrono::duration<double>(ran * static_cast<double>(o.dt)));
    loop.Frame(o.dt);
  }
}

}  // namespace

int Run(const Options& o) {
  std::optional<Script> script;
  if (!o.script.empty()) {
    ScriptParse parsed = LoadScript(o.script);
    if (!parsed.script) {
      Report(parsed.error);
      return kExitUsage;
    }
    script = std::move(parsed.script);
  }
  // The sound output opens on a thread of its own while the data folder and the window are set up.
  std::optional<host::AudioBackendOpening> audioOpening;
  if (PlaysThroughOpenAl(o.headless)) audioOpening.emplace(host::OpenOpenAlAudioBackendMeanwhile());
  std::future<LoadedContent> content = LoadContentMeanwhile();

  if (!host::DataFolder::Init(o.dataDir)) {
    Report("cannot use the data folder " + host::DataFolder::Path());
    return kExitFailed;
  }
  host::Log::Info("data folder: " + host::DataFolder::Path());
  host::DataFolder::RemoveLeftoverTemporaries();

  DumpContext context;
  context.seed = ChooseSeed(o);
  host::Random::Seed(context.seed);
  host::Time::Reset();
  host::Input::Reset();
  ApplyAdsOptions(o.ads);
  if (o.region) host::Device::SetRegionOverride(*o.region);
  // Scripts start from a loaded board: headless runs pass the start-up loading screen at once unless
  // asked to show it.
  FakeLoadingScreen::skipAtStart = o.headless && !o.loadingScreen;

  // The window first: the embedded services load their libraries on a thread of their own, and SDL,
  // which loads one library as it starts, would wait for all of theirs if it came after.
  host::PlatformOptions po;
  po.mode = !o.headless                                   ? host::PlatformMode::Window
            : NeedsPixels(o, script ? &*script : nullptr) ? host::PlatformMode::Headless
                                                          : host::PlatformMode::Null;
  po.width = o.width;
  po.height = o.height;
  po.safeArea = o.safeArea;
  std::unique_ptr<host::Platform> platform = host::Platform::Create(po);
  if (!platform) {
    Report(o.headless ? "cannot start the headless renderer" : "cannot open the window");
    return kExitFailed;
  }
  OnlineServices online;
  if (std::string error; !online.Start(o, error)) {
    Report(error);
    return kExitUsage;
  }
  host::Prefs::OpenInDataFolder();
  // A store that cannot be read now (held by another process, an I/O error) is waited for: taking it
  // for an empty one would start a new player over the old one. The window stays responsive.
  while (!host::Prefs::Store().TryLoad()) {
    if (!platform->PumpEvents()) {
      host::Prefs::Close();
      return kExitOk;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  // Outlives the scene: its sources let go of their voices when they are destroyed.
  std::ofstream soundLog;
  std::optional<host::AudioSystem> audio;
  audio.emplace(audioOpening ? audioOpening->Take() : host::CreateNullAudioBackend());
  if (!o.soundLog.empty()) {
    soundLog.open(o.soundLog, std::ios::trunc);
    if (!soundLog) {
      Report("cannot write the sound log " + o.soundLog);
      host::Prefs::Close();
      return kExitFailed;
    }
    audio->onVoiceStart = [&soundLog](const host::VoiceStart& v, double at) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.4f", at);
      soundLog << seconds << '\t' << v.clip->name() << '\t' << (v.group.empty() ? "-" : v.group) << '\n';
    };
  }

  int code = kExitOk;
  {
    host::Scene scene;
    host::FrameLoop loop(scene);
    // Headless, only the frames a screenshot keeps are drawn (at the screenshot, from the scene as the
    // frame left it); a window draws every frame.
    if (o.headless) platform->SetDrawEveryFrame(false);
    GameActions actions(scene, platform->renderer(), context, platform.get());
    std::unique_ptr<ScriptRunner> runner;
    if (script)
      runner = std::make_unique<ScriptRunner>(std::move(*script), actions,
                                              o.headless ? std::optional<float>(o.dt) : std::nullopt);

    // Hooked before anything else of the input phase, so the frame sees what the script injects.
    if (runner && !o.headless) {
      loop.AddHook(host::FramePhase::Input, [&runner, &platform] {
        if (runner->BeforeFrame())
          host::Input::ApplyPending();
        else
          platform->RequestQuit();
      });
    }
    if (o.clock) {
      host::DateTime start = *host::DateTime::Parse(*o.clock);
      host::Clock::SetOverride(start);
      loop.AddHook(host::FramePhase::Input, [start] {
        // The tolerance keeps float steps that sum to a hair under a whole second from losing it.
        host::Clock::SetOverride(
            start.AddSeconds(static_cast<int64_t>(std::floor(host::Time::unscaledTime + 1e-4))));
      });
    }
    platform->Attach(loop);
    online.Publish();
    if (std::string error; !BuildScene(scene, content, error)) {
      Report("the game's content is broken: " + error);
      code = kExitFailed;
    } else {
      // Frames that do not keep to the clock would run ahead of the client's library loading and of
      // the embedded services opening their store.
      if (o.headless && !o.realtime) {
        host::Http::WaitUntilPrepared();
        online.WaitUntilServing();
      }
      RunLoop(o, *platform, loop, runner.get());
      // Nothing more is to be heard: the sound output stops (its mixer ends the period it is in,
      // some milliseconds) while the last reports go out and the game is put away.
      audio->backend().Silence();
      // The last reports of the run (fire and forget) still get a moment to reach the server.
      OnlineServices::Drain(1.0);
    }
    if (runner && runner->failed()) {
      Report(runner->error());
      code = kExitFailed;
    } else if (runner && !runner->finished() && code == kExitOk) {
      // A limit or a closed window cut the script short: what it was meant to check did not happen.
      std::string why = o.frames ? "after " + std::to_string(*o.frames) + " frames"
                        : o.seconds
                            ? "after " + host::FloatToString(static_cast<float>(*o.seconds)) + " seconds"
                            : "when the window closed";
      Report("the script was not over " + why + " (at " + runner->position() + ")");
      code = kExitFailed;
    }
    // The final dump and screenshot are written after a failure too: they show where it stopped.
    if (!o.dump.empty()) {
      if (std::string e = WriteDump(o.dump, scene, context); !e.empty()) {
        Report(e);
        code = kExitFailed;
      }
    }
    if (!o.screenshot.empty()) {
      if (std::string e = actions.Screenshot(o.screenshot); !e.empty()) {
        Report(e);
        code = kExitFailed;
      }
    }
    host::Log::Info("ran " + std::to_string(host::Time::frameCount) + " frames");
    platform->Detach();
  }
  // The sources have let go of their voices: the output, silent by now, closes meanwhile too.
  std::thread closing([&audio] { audio.reset(); });
  platform.reset();
  host::Clock::SetOverride(std::nullopt);
  online.Stop();
  host::Prefs::Close();
  closing.join();
  return code;
}

}  // namespace app
