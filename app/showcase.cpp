// The showcase scene: every creature stage standing on a grass plane under the perspective camera,
// gold and hue-shifted variants in front, a particle burst, and over it a panel with one of every
// interface control (Spanish text with accents, a spinning prize wheel...). In a window it runs until
// closed; headless it runs its frames and writes the screenshot.
#include "showcase.h"

#include <cstdio>
#include <memory>
#include <string>

#include "dump.h"
#include "host/camera.h"
#include "host/frame_loop.h"
#include "host/input.h"
#include "host/log.h"
#include "host/particles.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/render.h"
#include "host/scene.h"
#include "host/sprite_renderer.h"
#include "host/time.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/wheel_picker.h"
#include "host/ui/widget_gallery.h"
#include "run.h"

namespace app {
namespace {

using host::Vector3;

constexpr int kStages = 18;
constexpr int kEtherealStages = 3;

std::string Two(int i) {
  return (i < 10 ? "0" : "") + std::to_string(i);
}

// A picture lying flat on the ground (its top towards +Z).
void Flat(host::Scene& scene, host::Renderer& r, const char* asset, Vector3 at, host::Vector2 size,
          host::Color c = host::Color::White()) {
  host::GameObject* o = scene.CreateObject(asset);
  o->transform()->localPosition = at;
  o->transform()->localRotation = host::Euler({90, 0, 0});
  auto* s = o->AddComponent<host::SpriteRenderer>();
  s->sprite = r.LoadSprite(asset);
  s->size = size;
  s->color = c;
  s->sortingOrder = -10;
}

host::SpriteRenderer* Creature(host::Scene& scene, host::Renderer& r, const std::string& asset, Vector3 at,
                               float size) {
  Flat(scene, r, "sprites/shadow.png", at + Vector3(0, 0.01f, 0), {size * 0.7f, size * 0.35f},
       {1, 1, 1, 0.8f});
  host::GameObject* o = scene.CreateObject(asset);
  o->transform()->localPosition = at;
  auto* s = o->AddComponent<host::SpriteRenderer>();
  s->sprite = r.LoadSprite(asset);
  s->sprite.pivot = {0.5f, 20.0f / 256.0f};  // the feet
  s->size = {size, size};
  s->faceCamera = true;
  return s;
}

void BuildWorld(host::Scene& scene, host::Renderer& r) {
  host::GameObject* camObject = scene.CreateObject("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform()->localPosition = {0, 12.0f, -8.0f};
  camObject->transform()->localRotation = host::Euler({42, 0, 0});
  auto* cam = camObject->AddComponent<host::Camera>();
  cam->fieldOfView = 50;
  cam->backgroundColor = {0.55f, 0.78f, 0.96f, 1};

  // Grass, in tiles of the tileable picture.
  for (int x = -6; x < 6; ++x)
    for (int z = -3; z < 10; ++z)
      Flat(scene, r, "sprites/ground_grass.png", {x * 2.0f + 1, 0, z * 2.0f + 1}, {2.02f, 2.02f});

  // Every stage in three rows of six, the first ones in front (the later, bigger ones stand behind),
  // and the ethereal ones floating at the back.
  for (int i = 0; i < kStages; ++i) {
    int row = i / 6, col = i % 6;
    float size = 1.5f + 0.06f * i;
    Creature(scene, r, "sprites/pux_" + Two(i) + ".png",
             {-4.2f + col * 1.6f + (row % 2) * 0.5f, 0, 7.0f + row * 2.0f}, size);
  }
  for (int i = 0; i < kEtherealStages; ++i)
    Creature(scene, r, "sprites/ethereal_" + std::to_string(i) + ".png", {-3.6f + i * 3.6f, 0.6f, 13.5f},
             2.8f);

  // Variants in the front row: gold looks and shifted hues.
  const int goldStages[3] = {3, 9, 15};
  for (int i = 0; i < 3; ++i) {
    auto* s =
        Creature(scene, r, "sprites/pux_" + Two(goldStages[i]) + ".png", {-4.2f + i * 1.3f, 0, 5.0f}, 1.4f);
    s->material.SetFloat("_GoldSkin", 1);
  }
  const float hues[3] = {0.2f, 0.45f, 0.7f};
  for (int i = 0; i < 3; ++i) {
    auto* s = Creature(scene, r, "sprites/pux_04.png", {1.6f + i * 1.3f, 0, 5.0f}, 1.4f);
    s->material.SetFloat("_PuxColor", hues[i]);
  }

  // A burst of stars over the middle of the board, again every second.
  host::GameObject* fx = scene.CreateObject("Burst");
  fx->transform()->localPosition = {0, 1.0f, 6.5f};
  fx->AddComponentWith<host::ParticleSystem>([&r](host::ParticleSystem& p) {
    p.sprite = r.LoadSprite("sprites/particle_star.png");
    p.looping = true;
    p.duration = 1.0f;
    p.bursts = {{0.0f, 60}};
    p.startLifetimeMin = 0.8f;
    p.startLifetimeMax = 1.4f;
    p.startSpeedMin = 2.5f;
    p.startSpeedMax = 4.5f;
    p.startSizeMin = 0.35f;
    p.startSizeMax = 0.6f;
    p.startColor = {1.0f, 0.82f, 0.2f, 1};
    p.gravityModifier = 0.35f;
    p.coneAngle = 70;
    p.playOnAwake = true;
  });
}

void BuildInterface(host::Scene& scene, host::Renderer& r) {
  host::GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<host::ui::Canvas>();
  canvasObject->AddComponentWith<host::ui::CanvasScaler>([](host::ui::CanvasScaler& s) {
    s.referenceResolution = {1080, 1920};
    s.matchWidthOrHeight = 0;
  });
  scene.CreateObject("EventSystem")->AddComponent<host::ui::EventSystem>();

  // A title bar at the top.
  host::GameObject* bar = scene.CreateObject("TitleBar", canvasObject->transform());
  auto* brt = bar->AddComponent<host::ui::RectTransform>();
  brt->anchorMin = {0, 1};
  brt->anchorMax = {1, 1};
  brt->pivot = {0.5f, 1};
  brt->sizeDelta = {0, 120};
  bar->AddComponent<host::ui::Image>()->color = {0.10f, 0.12f, 0.22f, 0.75f};
  host::GameObject* title = scene.CreateObject("Title", bar->transform());
  title->AddComponent<host::ui::RectTransform>()->SetStretch();
  auto* t = title->AddComponent<host::ui::Text>();
  t->SetText("Pux · <color=#ffd24a>escaparate</color> del motor");
  t->fontSize = 56;
  t->fontStyle = host::ui::FontStyle::Bold;
  t->alignment = host::ui::TextAnchor::MiddleCenter;

  host::ui::GalleryPictures pics;
  pics.panel = r.LoadTexture("sprites/panel.png");
  pics.inset = r.LoadTexture("sprites/panel_inner.png");
  pics.button = r.LoadTexture("sprites/button_green.png");
  pics.lockedButton = r.LoadTexture("sprites/button_grey.png");
  pics.icon = r.LoadTexture("sprites/icon_coin.png");
  pics.check = r.LoadTexture("sprites/icon_check.png");
  for (const char* icon : {"icon_diamond", "icon_coin", "icon_cookie", "icon_ticket", "icon_diamond",
                           "icon_skipper", "icon_coin", "icon_cookie"})
    pics.wheelIcons.push_back(r.LoadTexture(std::string("sprites/") + icon + ".png"));
  host::ui::WidgetGallery g = host::ui::BuildWidgetGallery(scene, canvasObject->transform(), pics);
  g.wheel->spinDuration = 6.0f;
  g.wheel->Spin();
}

}  // namespace

int RunShowcase(const Options& o) {
  host::Random::Seed(o.seed.value_or(1));
  host::Time::Reset();
  host::Input::Reset();
  host::PlatformOptions po;
  po.mode = o.headless ? host::PlatformMode::Headless : host::PlatformMode::Window;
  po.width = o.width;
  po.height = o.height;
  po.safeArea = o.safeArea;
  po.title = "Pux — escaparate";
  std::unique_ptr<host::Platform> platform = host::Platform::Create(po);
  if (!platform) {
    std::fprintf(stderr, "pux: %s\n",
                 o.headless ? "cannot start the headless renderer" : "cannot open the window");
    return kExitFailed;
  }
  int code = kExitOk;
  {
    host::Scene scene;
    host::FrameLoop loop(scene);
    platform->Attach(loop);
    BuildWorld(scene, platform->renderer());
    BuildInterface(scene, platform->renderer());
    if (o.headless) {
      // By default a moment in: the wheel turning and the second burst of stars in the air.
      int frames = o.frames ? *o.frames : o.seconds ? static_cast<int>(*o.seconds / o.dt + 0.5) : 78;
      for (int i = 0; i < frames && platform->PumpEvents(); ++i) loop.Frame(o.dt);
    } else {
      host::Platform::RunOptions limits;
      limits.maxFrames = o.frames.value_or(-1);
      limits.maxSeconds = o.seconds.value_or(-1.0);
      platform->Run(loop, limits);
    }
    if (!o.dump.empty()) {
      if (std::string e = WriteDump(o.dump, scene, {o.seed.value_or(1)}); !e.empty()) {
        std::fprintf(stderr, "pux: %s\n", e.c_str());
        code = kExitFailed;
      }
    }
    if (!o.screenshot.empty() && !platform->Screenshot(o.screenshot)) {
      std::fprintf(stderr, "pux: cannot write the screenshot %s\n", o.screenshot.c_str());
      code = kExitFailed;
    }
    platform->Detach();
  }
  return code;
}

}  // namespace app
