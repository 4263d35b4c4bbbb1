#include "dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/world_camera_position.h"
#include "creatures/pux.h"
#include "economy/coins_generator.h"
#include "economy/crate.h"
#include "economy/crate_rain_power.h"
#include "economy/magnet_handler.h"
#include "economy/pux_magnet.h"
#include "host/camera.h"
#include "host/clock.h"
#include "host/output_file.h"
#include "host/physics.h"
#include "host/scene.h"
#include "host/screen.h"
#include "host/time.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"
#include "ui/window_ui_pop_up.h"

namespace app {

namespace {

// Keys in insertion order, floats dumped as floats (5.0, 0.3).
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, int64_t, uint64_t, float>;

// Seconds to 0.1 ms: a sixtieth of a second in float drifts by a few millionths over a run.
float Seconds(double t) {
  return static_cast<float>(std::round(t * 1e4) / 1e4);
}

Json Point(host::Vector2 p) {
  return Json::array({p.x, p.y});
}

bool Live(const host::GameObject& o) {
  return o.activeInHierarchy() && !o.destroyed();
}

// Names repeat in a scene; later ones get "#2", "#3", ... in creation order.
std::string UniqueKey(const Json& object, const std::string& name) {
  if (!object.contains(name)) return name;
  for (int n = 2;; ++n) {
    std::string key = name + "#" + std::to_string(n);
    if (!object.contains(key)) return key;
  }
}

Json Texts(const host::Scene& scene) {
  Json texts = Json::object();
  for (const auto& o : scene.objects()) {
    if (!Live(*o)) continue;
    auto* text = o->GetComponent<host::ui::Text>();
    if (text && text->isActiveAndEnabled())
      texts[UniqueKey(texts, o->name)] = host::ui::StripRichText(text->text());
  }
  return texts;
}

Json Buttons(const host::Scene& scene) {
  Json buttons = Json::object();
  for (const auto& o : scene.objects()) {
    if (!Live(*o)) continue;
    auto* button = o->GetComponent<host::ui::Button>();
    if (!button || !button->isActiveAndEnabled()) continue;
    Json b = Json::object();
    if (auto* rect = o->GetComponent<host::ui::RectTransform>()) {
      host::Rect r = rect->ScreenRect();
      b["screen"] = Point({r.x + r.width / 2, r.y + r.height / 2});
      b["rect"] = Json::array({r.x, r.y, r.width, r.height});
    }
    b["interactable"] = button->IsInteractable();
    buttons[UniqueKey(buttons, o->name)] = std::move(b);
  }
  return buttons;
}

// Where an object shows on screen: the middle of its collider, which a press there picks, else its
// position; and whether that point is in front of the camera and inside the screen.
void AddScreenPoint(Json& out, const host::GameObject& object) {
  if (!host::Camera::main) return;
  host::Vector3 at = object.transform()->position();
  if (auto* collider = object.GetComponent<host::Collider>(); collider && collider->isActiveAndEnabled())
    at = collider->bounds().center;
  host::Vector3 p = host::Camera::main->WorldToScreenPoint(at);
  out["screen"] = Point({p.x, p.y});
  out["onScreen"] = p.z > 0 && host::Rect{0, 0, static_cast<float>(host::Screen::width),
                                          static_cast<float>(host::Screen::height)}
                                   .Contains(p.x, p.y);
}

void AddGame(Json& d) {
  const GameManager* gm = GameManager::Instance;
  if (!gm) return;
  d["currencies"] = {{"coins", std::to_string(gm->Coins())},
                     {"diamonds", gm->Diamonds()},
                     {"tickets", gm->Tickets()},
                     {"cookies", gm->Cookies()},
                     {"skippers", gm->Skippers()}};
  d["evolutionDiscovered"] = gm->EvolutionDiscovered();
  d["etherealDiscovered"] = gm->EtherealDiscovered();
  d["hasFinishedLoading"] = gm->hasFinishedLoading;
  if (const WorldCameraPosition* rig = WorldCameraPosition::instance)
    d["camera"] = {{"world", rig->GetWorldBeingWatched()},
                   {"area", rig->GetAreaBeingWatched()},
                   {"moving", rig->isMoving()}};
  Json puxes = Json::array();
  for (const Pux* pux : Pux::ActivePuxs) {
    if (!pux->isActiveAndEnabled()) continue;
    host::Vector3 at = pux->transform()->position();
    Json p = {{"stage", pux->GetEvolutionIndex()},
              {"world", pux->GetWorldIndex()},
              {"area", pux->GetAreaIndex()},
              {"position", Json::array({at.x, at.y, at.z})}};
    AddScreenPoint(p, *pux->gameObject());
    // A cookie's effect running: the seconds it has lasted.
    if (const CoinsGenerator* g = pux->coinsGenerator; g && g->isCurrentlyHoldingPowerUp())
      p["cookie"] = Seconds(g->trascurredPowerUpSeconds());
    puxes.push_back(std::move(p));
  }
  d["puxes"] = std::move(puxes);
}

// Wooden and metal crates on the map.
Json Crates(const host::Scene& scene) {
  Json crates = Json::array();
  for (const auto& o : scene.objects()) {
    if (!Live(*o)) continue;
    const char* kind = nullptr;
    // A tutorial crate stands in for the crate's own (switched off) behaviour.
    for (const auto& component : o->components())
      if (auto* c = dynamic_cast<const Crate*>(component.get()); c && c->isActiveAndEnabled()) kind = "wood";
    if (auto* m = o->GetComponent<PowerCrate>(); !kind && m && m->isActiveAndEnabled()) kind = "metal";
    if (!kind) continue;
    host::Vector3 at = o->transform()->position();
    Json c = {{"kind", kind}, {"position", Json::array({at.x, at.y, at.z})}};
    AddScreenPoint(c, *o);
    crates.push_back(std::move(c));
  }
  return crates;
}

// The magnet's phase and its button's fill; the crate rain and its counter.
Json Powers(const host::Scene& scene) {
  Json powers = Json::object();
  for (const auto& o : scene.objects()) {
    if (!Live(*o)) continue;
    if (auto* m = o->GetComponent<PuxMagnet>(); m && m->isActiveAndEnabled()) {
      const char* state = m->IsActive() ? "active" : m->IsRefreshing() ? "refreshing" : "idle";
      powers["magnet"]["state"] = state;
    }
    if (auto* h = o->GetComponent<MagnetHandler>(); h && h->isActiveAndEnabled() && h->magnetFill)
      powers["magnet"]["fill"] = Seconds(h->magnetFill->fillAmount);
    if (auto* r = o->GetComponent<CrateRainPower>(); r && r->isActiveAndEnabled()) {
      powers["crateRain"]["active"] = CrateRainPower::isPowerActive;
      if (r->counterFill) powers["crateRain"]["fill"] = Seconds(r->counterFill->fillAmount);
    }
  }
  return powers;
}

// The open windows (those that grow in when they open), in creation order.
Json Windows(const host::Scene& scene) {
  Json windows = Json::array();
  for (const auto& o : scene.objects()) {
    if (!Live(*o)) continue;
    if (auto* w = o->GetComponent<WindowUIPopUp>(); w && w->isActiveAndEnabled()) windows.push_back(o->name);
  }
  return windows;
}

}  // namespace

std::string DumpState(const host::Scene& scene, const DumpContext& context) {
  Json d = Json::object();
  d["frame"] = host::Time::frameCount;
  d["time"] = Seconds(host::Time::timeAsDouble);
  d["realTime"] = Seconds(host::Time::realtimeSinceStartup);
  d["timeScale"] = host::Time::timeScale;
  d["seed"] = context.seed;
  d["clock"] = host::Clock::Now().ToString();
  d["screen"] = {{"width", host::Screen::width}, {"height", host::Screen::height}};
  AddGame(d);
  d["crates"] = Crates(scene);
  if (Json powers = Powers(scene); !powers.empty()) d["powers"] = std::move(powers);
  d["texts"] = Texts(scene);
  d["buttons"] = Buttons(scene);
  d["windows"] = Windows(scene);
  return d.dump();
}

std::string WriteDump(const std::string& path, const host::Scene& scene, const DumpContext& context) {
  // Through a temporary file, so whoever watches for the dump never reads half of it.
  if (std::string e = host::WriteOutputFile(path, DumpState(scene, context) + '\n'); !e.empty())
    return "cannot write the dump: " + e;
  return {};
}

}  // namespace app
