// The settings window (the two mutes, the codes window, the store and privacy pages) and the gear
// that opens it.
#include <string>

#include "core/data_displayer.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "online/open_link.h"
#include "online/pux_code_ask.h"
#include "online/service_settings.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/audio_manager_ui.h"
#include "ui/ui_touch_element.h"

namespace scene {
namespace {

constexpr host::Vector2 kPanelSize{820, 940};
// One row a mute: its label on the left, its box on the right.
constexpr float kRowInset = 60.0f;  // from each side of the panel
constexpr float kRowHeight = 130.0f;
constexpr float kSfxRowY = 210.0f, kMusicRowY = 60.0f;  // from the panel's middle
// Under the mutes: the codes button, then the two link buttons side by side.
constexpr float kCodesY = -100.0f;
constexpr host::Vector2 kCodesSize{560, 130};
constexpr float kLinksY = -270.0f, kLinkGap = 30.0f;
constexpr host::Vector2 kLinkSize{330, 120};
constexpr int kCaptionSize = 46, kLinkCaptionSize = 38;
constexpr float kBoxSize = 120.0f;
constexpr int kLabelSize = 42;
// The gear: top right of the safe area, under the currency chips and the crate bars.
constexpr host::Vector2 kGearAt{-24, -260};
constexpr float kGearSize = 120.0f;

}  // namespace

void BuildSettings(host::Scene& scene, const GameScene& game) {
  host::GameObject* canvas = Canvas(scene, "SettingsCanvas", nullptr, CanvasLayer::settings);
  Window w = AddWindow(scene, kSettingsWindowName, "Settings", canvas, DialogLook(kPanelSize), "AJUSTES",
                       "SettingsCloseButton");
  host::GameObject* window = w.root;
  host::GameObject* panel = w.panel;
  auto toggle = [&](const std::string& name, const std::string& label, float y) {
    host::GameObject* row = Rect(scene, name + "Row", panel,
                                 {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {-2 * kRowInset, kRowHeight}});
    host::ui::Text* text =
        AddText(Rect(scene, name + "Label", row, {{0, 0}, {0.7f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}), label,
                kLabelSize);
    text->alignment = host::ui::TextAnchor::MiddleLeft;
    host::GameObject* boxObject =
        Rect(scene, name, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {kBoxSize, kBoxSize}});
    AddImage(boxObject, "sprites/panel_inner.png")->raycastTarget = true;
    boxObject->AddComponent<UITouchElement>();
    host::GameObject* check = Stretch(scene, name + "Check", boxObject);
    auto* mark = AddImage(check, "sprites/icon_check.png");
    return boxObject->AddComponentWith<host::ui::Toggle>([&](host::ui::Toggle& t) { t.graphic = mark; });
  };
  host::ui::Toggle* sfx = toggle("SfxMuteToggle", "SILENCIAR SONIDOS", kSfxRowY);
  host::ui::Toggle* music = toggle("MusicMuteToggle", "SILENCIAR MÚSICA", kMusicRowY);
  window->AddComponentWith<AudioSettings>([&](AudioSettings& a) {
    a.muteSFX = sfx;
    a.muteMusic = music;
  });

  // The codes window replaces this one.
  host::ui::Button* codes = AddButton(scene, kCodesButton, panel, Centred({0, kCodesY}, kCodesSize),
                                      "sprites/button_green.png", "CÓDIGOS", kCaptionSize);
  PuxCodeAsk* codeAsk = game.codeAsk;
  codes->onClick.Add([window, codeAsk] {
    window->SetActive(false);
    if (codeAsk) codeAsk->OpenCodesMenu();
  });
  const float linkX = (kLinkSize.x + kLinkGap) * 0.5f;
  host::ui::Button* rate = AddButton(scene, kRateButton, panel, Centred({-linkX, kLinksY}, kLinkSize),
                                     "sprites/button_blue.png", "VALORAR", kLinkCaptionSize);
  auto* store = rate->gameObject()->AddComponent<OpenLinkByPlatform>();
  rate->onClick.Add([store] { store->OpenURL(); });
  host::ui::Button* privacy = AddButton(scene, kPrivacyButton, panel, Centred({linkX, kLinksY}, kLinkSize),
                                        "sprites/button_blue.png", "PRIVACIDAD", kLinkCaptionSize);
  auto* page = privacy->gameObject()->AddComponentWith<OpenLink>(
      [](OpenLink& l) { l.url = ServiceSettings::Current().privacyLink; });
  privacy->onClick.Add([page] { page->OpenURL(); });

  // The button that opens it sits on the currency canvas, so the splash hides it with the rest.
  host::GameObject* gameplay = game.dataDisplayer && !game.dataDisplayer->allCanvas.empty()
                                   ? game.dataDisplayer->allCanvas[0]
                                   : canvas;
  host::ui::Button* open =
      AddButton(scene, "SettingsButton", SafeArea(scene, gameplay),
                {{1, 1}, {1, 1}, {1, 1}, kGearAt, {kGearSize, kGearSize}}, "sprites/icon_settings.png");
  open->onClick.Add([window] { window->SetActive(true); });
}

}  // namespace scene
