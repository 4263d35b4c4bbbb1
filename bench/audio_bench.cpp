// The audio system's cost: start-up to the first frame of the game with sound on (OpenAL) against
// the null output, reading the sound table, decoding it all (what start-up used to do), and one
// frame's sync of the game's sources with the music playing. OpenAL runs on the device that
// ALSOFT_DRIVERS gives; "null" (its "No Output", mixing in real time on its own thread) unless set.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "core/game_manager.h"
#include "host/audio.h"
#include "host/data_folder.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "ui/audio_manager_ui.h"

namespace {

std::unique_ptr<host::AudioBackend> Backend(bool openal) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  return openal ? host::CreateOpenAlAudioBackend() : host::CreateNullAudioBackend();
}

// The game on a null platform (no drawing, so the sound's share shows) with a fresh settings store.
struct Game {
  std::unique_ptr<host::Platform> platform;
  std::unique_ptr<host::AudioSystem> audio;
  std::unique_ptr<host::Scene> scene;
  std::unique_ptr<host::FrameLoop> loop;

  void Start(const scene::Content& content, bool openal) {
    host::Time::Reset();
    host::Random::Seed(1);
    host::Prefs::UseMemory();
    host::Prefs::SetInt("Tutorial", 1);
    audio = std::make_unique<host::AudioSystem>(Backend(openal));
    scene = std::make_unique<host::Scene>();
    loop = std::make_unique<host::FrameLoop>(*scene);
    platform->Attach(*loop);
    scene::BuildGameScene(*scene, content);
    loop->Frame(1.0f / 60.0f);
  }
  void End() {
    platform->Detach();
    loop.reset();
    scene.reset();
    audio.reset();
  }
};

std::unique_ptr<host::Platform> NullPlatform() {
  host::PlatformOptions options;
  options.mode = host::PlatformMode::Null;
  return host::Platform::Create(options);
}

const scene::Content& Content() {
  static scene::Content content = [] {
    scene::Content c;
    std::string error;
    if (!scene::LoadContent(scene::ContentDir(), c, error)) host::Log::Error(error);
    return c;
  }();
  return content;
}

// Arg 0: the null output; 1: OpenAL. Content is read once; each round opens the output, builds the
// game and runs its first frame (music started), then tears it all down.
void BM_StartUpToFirstFrameWithSound(benchmark::State& state) {
  host::Log::SetEcho(false);
  bench::DataFolder folder;
  Game g;
  g.platform = NullPlatform();
  const bool openal = state.range(0) == 1;
  g.Start(Content(), openal);
  if (g.audio->backend().name() != (openal ? "openal" : "null")) state.SkipWithError("no OpenAL device");
  g.End();
  for (auto _ : state) {
    g.Start(Content(), openal);
    state.PauseTiming();
    g.End();
    state.ResumeTiming();
  }
  state.SetLabel(openal ? "openal" : "null");
}
BENCHMARK(BM_StartUpToFirstFrameWithSound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the output alone (closing it, which waits for OpenAL's mixer thread, is not counted).
void BM_OpenOutput(benchmark::State& state) {
  host::Log::SetEcho(false);
  const bool openal = state.range(0) == 1;
  for (auto _ : state) {
    std::unique_ptr<host::AudioBackend> backend = Backend(openal);
    state.PauseTiming();
    backend.reset();
    state.ResumeTiming();
  }
  state.SetLabel(openal ? "openal" : "null");
}
BENCHMARK(BM_OpenOutput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sound table as start-up reads it now: every file's header.
void BM_ReadSoundTable(benchmark::State& state) {
  host::Log::SetEcho(false);
  for (auto _ : state) {
    ScriptableSoundFont font;
    if (!ScriptableSoundFont::Load(ScriptableSoundFont::DefaultPath(), font))
      state.SkipWithError("bad table");
    benchmark::DoNotOptimize(font);
  }
}
BENCHMARK(BM_ReadSoundTable)->Unit(benchmark::kMillisecond);

// What start-up did before: the table with every clip decoded (3 × 20 s of music among them).
void BM_ReadSoundTableAndDecodeEverything(benchmark::State& state) {
  host::Log::SetEcho(false);
  for (auto _ : state) {
    ScriptableSoundFont font;
    if (!ScriptableSoundFont::Load(ScriptableSoundFont::DefaultPath(), font))
      state.SkipWithError("bad table");
    for (const auto* list : {&font.gameSounds, &font.musicSounds})
      for (const GameSound& s : *list) benchmark::DoNotOptimize(s.audioClip->Decode());
  }
}
BENCHMARK(BM_ReadSoundTableAndDecodeEverything)->Unit(benchmark::kMillisecond);

// One frame's audio: the backend's tick and every source synced, with the three music layers
// playing and an effect started every tenth frame.
void BM_AudioSyncPerFrame(benchmark::State& state) {
  host::Log::SetEcho(false);
  bench::DataFolder folder;
  Game g;
  g.platform = NullPlatform();
  const bool openal = state.range(0) == 1;
  g.Start(Content(), openal);
  g.loop->RunFixed(90, 1.0f / 60.0f);  // the first layer faded in
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 10 == 0 && AudioManagerUI::Instance) AudioManagerUI::Instance->PlaySFX("coin");
    g.audio->Sync(1.0f / 60.0f);
  }
  state.SetLabel(openal ? "openal" : "null");
  g.End();
}
BENCHMARK(BM_AudioSyncPerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
