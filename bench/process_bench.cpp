// Whole processes beside the floor (bench/floor/pux_floor.cpp, a minimal SDL program): the game to
// its first drawn frame on a full board, its peak memory in play, and the floor's frame with as many
// full-screen copies as a drawn game frame makes (the cached background, or the ground drawn afresh
// when the view moves, then the board and the interface over it), for the frames timed in
// game_bench.cpp and merge_bench.cpp.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "build_paths.h"
#include "full_board.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/render.h"
#include "host/settings_store.h"
#include "scene/content.h"

extern char** environ;

namespace {

struct ProcessRun {
  bool ok = false;
  double seconds = 0;
  double peakMegabytes = 0;
  std::string output;  // the first line it printed
};

// Runs the program to its end with stdout into a file; wall time and peak resident memory.
ProcessRun RunProcess(std::vector<std::string> args, std::vector<std::string> env = {}) {
  const std::string out = "/tmp/pux-process-bench-" + std::to_string(getpid()) + ".txt";
  const std::string peakFile = out + ".peak";
  env.push_back("LD_PRELOAD=" PUX_PEAK_REPORT);
  env.push_back("PUX_PEAK_FILE=" + peakFile);
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  if (FILE* f = std::fopen(peakFile.c_str(), "r")) {
    long kilobytes = 0;
    if (std::fscanf(f, "%ld", &kilobytes) == 1) run.peakMegabytes = static_cast<double>(kilobytes) / 1024.0;
    std::fclose(f);
  }
  std::remove(peakFile.c_str());
  posix_spawn_file_actions_destroy(&actions);
  if (FILE* f = std::fopen(out.c_str(), "r")) {
    char line[256] = {};
    if (std::fgets(line, sizeof line, f)) run.output = line;
    std::fclose(f);
  }
  std::remove(out.c_str());
  return run;
}

// A data folder holding a full board of a returning player who has seen every stage.
class FullBoardFolder {
 public:
  FullBoardFolder() {
    char pattern[] = "/tmp/pux-process-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
    host::Log::SetEcho(false);
    host::DataFolder::Init(path_);
    host::Prefs::OpenInDataFolder();
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetInt("lastEvolutionDiscovered", 17);
    host::Prefs::SetString("coins", "123456789");
    host::Prefs::Close();
    scene::Content content;
    std::string error;
    if (!scene::LoadContent(scene::ContentDir(), content, error)) host::Log::Error(error);
    host::DataFolder::Write("savedata.pux", bench::FullBoardSave(content));
  }
  ~FullBoardFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string kGame = PUX_BINARY_DIR "/pux";
const std::string kFloor = PUX_BINARY_DIR "/pux_floor";
const std::vector<std::string> kNoDevices{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                          "ALSOFT_DRIVERS=null"};
std::string FloorPicture() {
  return host::AssetPath("sprites/ground_grass.png");
}

// Each iteration is one process; the figure is its wall time, peak memory a counter.
template <class Args>
void TimeProcess(benchmark::State& state, Args args, const std::vector<std::string>& env = {}) {
  double peak = 0;
  for (auto _ : state) {
    ProcessRun run = RunProcess(args(), env);
    if (!run.ok) {
      state.SkipWithError("the process failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegabytes);
  }
  state.counters["peakMB"] = peak;
}

void BM_FloorProcessToFirstFrame(benchmark::State& state) {
  TimeProcess(state, [] { return std::vector<std::string>{kFloor, FloorPicture(), "1", "1"}; });
}
BENCHMARK(BM_FloorProcessToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game as it starts in a window (on SDL's dummy video driver, so no display is needed) through
// its first drawn frame, then out: with the embedded services, as a fresh machine plays, and offline.
void BM_ProcessToFirstFrameFullBoard(benchmark::State& state) {
  FullBoardFolder folder;
  const bool offline = state.range(0) == 1;
  TimeProcess(
      state,
      [&] {
        std::vector<std::string> args{kGame, "--data-dir", folder.path(), "--frames", "1"};
        if (offline) args.push_back("--offline");
        return args;
      },
      kNoDevices);
}
BENCHMARK(BM_ProcessToFirstFrameFullBoard)
    ->ArgName("offline")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Peak memory over ten seconds of play on a full board, with the embedded services. Headless, the
// frames are stepped as fast as they go and only the closing screenshot's frame is drawn, without
// sound; in a window (SDL's dummy video driver, OpenAL mixing onto its null output as onto a sound
// card) every frame is drawn on the clock, 600 of them, and the sound is mixed.
void BM_ProcessPeakMemoryInPlay(benchmark::State& state) {
  FullBoardFolder folder;
  if (state.range(0) == 1) {
    TimeProcess(
        state,
        [&] {
          return std::vector<std::string>{kGame, "--data-dir", folder.path(), "--frames", "600"};
        },
        kNoDevices);
    return;
  }
  TimeProcess(state, [&] {
    return std::vector<std::string>{kGame,       "--headless", "--data-dir",   folder.path(),
                                    "--seconds", "10",         "--screenshot", "/tmp/pux-in-play.png"};
  });
}
BENCHMARK(BM_ProcessPeakMemoryInPlay)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The floor's frame of copies full-screen copies (as pux_floor takes them); the time is the floor's
// own mean over 300 frames.
void TimeFloorFrame(benchmark::State& state, const std::string& copies) {
  for (auto _ : state) {
    ProcessRun run = RunProcess({kFloor, FloorPicture(), copies, "300"});
    if (!run.ok) {
      state.SkipWithError("the floor failed");
      return;
    }
    state.SetIterationTime(std::stod(run.output) / 1000.0);
  }
}

// Copies full-screen copies, the first opaque, the rest blended. Two is what a drawn frame of a still
// view makes (BM_FrameFullBoard, while dragging too): the cached background copied whole, then the
// board and the interface, about four fifths of a screen, blended over it.
void BM_FloorFrame(benchmark::State& state) {
  TimeFloorFrame(state, std::to_string(state.range(0)));
}
BENCHMARK(BM_FloorFrame)
    ->ArgName("copies")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

// The floor beside a moving view (BM_FrameFullBoardViewMoving): no cached background, so the ground's
// layers are drawn afresh, close to two screens of opaque pictures where they overlap, and the board
// and the interface blended over them: two opaque copies and one blended.
void BM_FloorFrameMovingView(benchmark::State& state) {
  TimeFloorFrame(state, "2+1");
}
BENCHMARK(BM_FloorFrameMovingView)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
