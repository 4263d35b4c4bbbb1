// The log console: collecting from the start, shown when the game-data server switches it on.
#include "host/ui/log_console.h"
#include "online/show_debug_utility.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/log_console_shown.h"

namespace scene {
namespace {

constexpr int kLines = 40;
constexpr int kTextSize = 26;  // canvas units: readable on a phone, forty lines on a 1920-high screen

}  // namespace

void BuildDebugConsole(host::Scene& scene) {
  host::GameObject* console = Canvas(scene, "LogConsole", nullptr, CanvasLayer::logConsole);
  console->AddComponentWith<host::ui::LogConsole>([](host::ui::LogConsole& c) {
    c.maxLines = kLines;
    c.fontSize = kTextSize;
  });
  host::GameObject* shown = scene.CreateObject(kDebugConsoleName);
  shown->AddComponent<LogConsoleShown>();
  shown->SetActive(false);
  scene.CreateObject("ShowDebugUtility")->AddComponentWith<ShowDebugUtility>([&](ShowDebugUtility& s) {
    s.debugUtility = shown;
  });
}

}  // namespace scene
