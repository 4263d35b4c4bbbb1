// World rendering with SDL's software renderer at the phone's size: 500 sprites per frame, some
// gold or hue-shifted, and a particle burst. The time per iteration is the time per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/camera.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/particles.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/screen.h"
#include "host/sprite_renderer.h"
#include "host/time.h"

using namespace host;

namespace {

// A round creature-like picture: a disc with a soft edge and a lighter belly.
std::vector<uint8_t> Blob(int size, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  // For 128 pixels c is 63.5, so dx and dy run from exactly -1 at the first pixel to 1 at the
  // last. A size of 1 would make c zero and divide by it.
  float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // d is the squared distance from the centre, so the limits below are squared radii: 0.3 is a
      // belly of about 0.55 of the radius.
      float dx = (x - c) / c, dy = (y - c) / c, d = dx * dx + dy * dy;
      uint8_t* p = px.data() + (static_cast<size_t>(y) * size + x) * 4;
      float light = d < 0.3f ? 1.3f : 1.0f;
      // Clamped before the cast, since 230 * 1.3 = 299 does not fit a byte.
      p[0] = static_cast<uint8_t>(std::min(255.0f, r * light));
      p[1] = static_cast<uint8_t>(std::min(255.0f, g * light));
      p[2] = static_cast<uint8_t>(std::min(255.0f, b * light));
      // The edge fades from 255 at d = 0.9 to 0 at d = 1; at 0.95 alpha is about 127.
      p[3] = d < 0.9f ? 255 : d < 1.0f ? static_cast<uint8_t>((1.0f - d) * 2550) : 0;
    }
  return px;
}

void BM_WorldSprites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  Time::Reset();
  // A fixed seed, so repeated runs draw the same sprite positions.
  Random::Seed(7);
  Scene scene;
  FrameLoop loop(scene);
  PlatformOptions opt;
  opt.mode = PlatformMode::Headless;
  opt.width = 540;
  opt.height = 960;
  auto platform = Platform::Create(opt);
  if (!platform) {
    state.SkipWithError("no headless platform");
    return;
  }
  platform->Attach(loop);
  Renderer& r = platform->renderer();

  auto* cam = scene.CreateObject("camera")->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 9, -14});
  cam->transform()->SetEulerAngles({30, 0, 0});
  const Texture* textures[3] = {r.CreateTexture("blob-a", 128, 128, Blob(128, 230, 120, 80)),
                                r.CreateTexture("blob-b", 128, 128, Blob(128, 90, 160, 230)),
                                r.CreateTexture("blob-c", 128, 128, Blob(128, 120, 210, 110))};
  for (int i = 0; i < count; ++i) {
    auto* go = scene.CreateObject("pux");
    go->transform()->SetPosition({Random::Range(-6.0f, 6.0f), 0.5f, Random::Range(-4.0f, 14.0f)});
    auto* s = go->AddComponent<SpriteRenderer>();
    s->sprite.texture = textures[i % 3];
    s->size = {1.2f, 1.2f};
    s->faceCamera = state.range(1) != 0;
    // Of 500 sprites, 50 get the first setting and 72 the second; the 8 at multiples of 70 get
    // both.
    if (i % 10 == 0) s->material.SetFloat("_GoldSkin", 1);
    if (i % 7 == 0) s->material.SetFloat("_PuxColor", 0.3f);
  }
  auto* fx = scene.CreateObject("fx")->AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
    p.looping = true;
    p.bursts = {{0.0f, 40}};
    p.startLifetimeMin = 0.5f;
    p.startLifetimeMax = 1.0f;
    p.gravityModifier = 0.5f;
  });
  fx->Play();
  loop.RunFixed(3, 1.0f / 60.0f);  // recolourings and uploads done

  for (auto _ : state) loop.Frame(1.0f / 60.0f);
  // Quads of the last frame alone, not a sum or mean; read before the platform that handed out r
  // is destroyed.
  state.counters["quads"] = r.lastFrameStats().quads;
  platform.reset();
  Screen::SetSize(540, 960);
  Log::SetEcho(true);
}
// With 0 sprites the camera and particles remain, which gives the base cost. The two runs of 500
// differ only in faceCamera.
BENCHMARK(BM_WorldSprites)
    ->ArgNames({"sprites", "facing"})
    ->Args({0, 0})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
