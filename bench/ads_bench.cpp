// The advertising screens' costs: one trailer frame decoded and scaled into the house-ad panel's
// 1920 × 1080 target, a whole frame of the panel while a trailer plays (decode, upload, draw; with
// the process's resident memory), and a frame of the ad-wait overlay.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ads/fake_ads_manager.h"
#include "ads/request_my_ads.h"
#include "bench_folder.h"
#include "build_paths.h"
#include "host/data_folder.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/render.h"
#include "host/scene.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "host/ui/event_system.h"
#include "host/video.h"
#include "scene/screens.h"

using namespace host;

namespace {

const std::string kTrailer = PUX_SOURCE_DIR "/services/houseads/pux-meadow.mp4";
const std::string kIcon = PUX_SOURCE_DIR "/services/houseads/pux-meadow.png";

// Multiplies the second number of statm, the resident pages, by the page size: 25600 pages of 4096
// bytes give 100 MiB. If the file can't be read, both counts stay 0 and so does the result.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_TrailerFrameDecode(benchmark::State& state) {
  Log::SetEcho(false);
  auto player = CreateFfmpegVideoPlayer();
  // Four bytes a pixel, so 1920 × 1080 takes 8,294,400 bytes; the cast makes the whole product a
  // size_t.
  Texture target("target", FakeAdsManager::kTargetWidth, FakeAdsManager::kTargetHeight,
                 std::vector<uint8_t>(static_cast<size_t>(FakeAdsManager::kTargetWidth) *
                                      FakeAdsManager::kTargetHeight * 4));
  player->SetTargetTexture(&target);
  if (!player->Prepare(kTrailer)) {
    state.SkipWithError("the trailer does not play");
    return;
  }
  player->Play();
  for (auto _ : state) {
    // Each iteration moves the trailer on by 1/24 s, whatever time the decoding really took.
    player->Advance(1.0 / 24.0);
    // At the trailer's end it is prepared and started again with the clock stopped, so reopening
    // the file doesn't count as decoding.
    if (!player->isPlaying()) {
      state.PauseTiming();
      player->Prepare(kTrailer);
      player->Play();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_TrailerFrameDecode)->Unit(benchmark::kMillisecond);

// A headless game window with one interface screen, drawn every frame.
struct Screenful {
  Screenful() {
    Log::SetEcho(false);
    Time::Reset();
    Screen::SetSize(540, 960);
    PlatformOptions opt;
    opt.mode = PlatformMode::Headless;
    platform = Platform::Create(opt);
    // Creation can fail and leave platform null; the benchmarks test for that before they run a
    // frame.
    if (platform) platform->Attach(loop);
    scene.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  }
  ~Screenful() {
    if (platform) platform->Detach();
  }
  // The order of members matters: loop is built on scene, and destruction runs backwards, so
  // platform and loop are gone before the scene they work on.
  Scene scene;
  FrameLoop loop{scene};
  std::unique_ptr<Platform> platform;
};

void BM_HouseAdPanelFrame(benchmark::State& state) {
  bench::DataFolder folder;
  Prefs::UseMemory();
  // One stored ad: the real trailer and icon.
  std::ifstream video(kTrailer, std::ios::binary), icon(kIcon, std::ios::binary);
  DataFolder::Write("meadow.mp4", std::string(std::istreambuf_iterator<char>(video), {}));
  DataFolder::Write("meadow.png", std::string(std::istreambuf_iterator<char>(icon), {}));
  Prefs::SetString("TRAILER0", "meadow," + DataFolder::FullPath("meadow.mp4") + ",market://x,PUX");
  Prefs::SetString("ICON0", "meadow," + DataFolder::FullPath("meadow.png") + ",JUGAR");
  // Read after the files are copied but before the window exists, so rss_added_MiB covers the
  // window, the panel and the playback.
  const double before = ResidentMiB();
  {
    Screenful s;
    if (!s.platform) {
      state.SkipWithError("no headless platform");
      return;
    }
    FakeAdsManager* house = scene::BuildHouseAdPanel(s.scene);
    // Two untimed frames let the new panel settle before the ad starts.
    s.loop.RunFixed(2, 1.0f / 60.0f);
    house->PlayRewardedAd([] {}, [] {});
    double peak = 0;
    for (auto _ : state) {
      s.loop.Frame(1.0f / 24.0f);  // a new trailer frame every frame
      // When the trailer ends, the ad is closed and played again off the clock. Memory is sampled
      // here too, and once more after the loop, so a run shorter than the trailer still reports a
      // figure.
      if (!house->videoPlayer->isPlaying()) {
        state.PauseTiming();
        peak = std::max(peak, ResidentMiB());
        house->OnSkip(false);
        house->PlayRewardedAd([] {}, [] {});
        state.ResumeTiming();
      }
    }
    peak = std::max(peak, ResidentMiB());
    state.counters["rss_MiB"] = peak;
    state.counters["rss_added_MiB"] = peak - before;
  }
  Prefs::Close();
}
BENCHMARK(BM_HouseAdPanelFrame)->Unit(benchmark::kMillisecond);

void BM_AdWaitOverlayFrame(benchmark::State& state) {
  Screenful s;
  if (!s.platform) {
    state.SkipWithError("no headless platform");
    return;
  }
  GameObject* overlay = scene::BuildAdWaitOverlay(s.scene);
  overlay->SetActive(true);
  // Set after Screenful is built, because its constructor resets Time. The scale is static and
  // outlives this benchmark, so it goes back to 1 after the loop.
  Time::timeScale = 0.0f;  // as while an ad is prepared
  s.loop.RunFixed(3, 1.0f / 60.0f);
  for (auto _ : state) s.loop.Frame(1.0f / 60.0f);
  Time::timeScale = 1.0f;
}
BENCHMARK(BM_AdWaitOverlayFrame)->Unit(benchmark::kMillisecond);

}  // namespace
