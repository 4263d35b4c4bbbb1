// The daily wheel's window: the eight pieces with their icons, the pointer, the spin button on the
// hub, the reveal of the prize with claim, retry and no-thanks, and the two locked overlays.
#include <string>
#include <vector>

#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/wheel_picker.h"
#include "progression/daily_reward_roulette.h"
#include "scene/content.h"
#include "scene/kit.h"
#include "scene/progression_content.h"
#include "scene/screens.h"
#include "ui/audio_manager_ui.h"

namespace scene {
namespace {

// From the panel's top: the wheel fills the panel's width, the pointer rides on its top, the
// actions and a line of help stand under it.
constexpr float kWheelSize = 760.0f;
constexpr float kWheelCentreY = -560.0f;
constexpr host::Vector2 kPointerSize{110, 110};
constexpr host::Vector2 kHubSize{260, 130};
constexpr float kActionsY = kWheelCentreY - kWheelSize * 0.5f - 110.0f;
constexpr float kActionsApart = 220.0f;  // either side of the middle
constexpr host::Vector2 kActionSize{400, 130};
constexpr float kHintY = kActionsY - 170.0f;
constexpr host::Vector2 kRevealSize{560, 460};
constexpr float kSpinSeconds = 4.0f;
constexpr int kPieceLabelSize = 40;
// The pieces' colours round the rim: light, so the dark labels read on each.
const std::vector<host::Color> kSliceColours = {{1.0f, 0.86f, 0.45f, 1.0f},
                                                {0.62f, 0.86f, 1.0f, 1.0f},
                                                {1.0f, 0.7f, 0.82f, 1.0f},
                                                {0.7f, 0.93f, 0.62f, 1.0f}};
constexpr host::Color kOverlay{0.05f, 0.05f, 0.12f, 0.6f};
constexpr host::Color kLockedOverlay{0.05f, 0.05f, 0.12f, 0.8f};
constexpr host::Color kRevealInk{0.3f, 0.2f, 0.5f, 1.0f};

constexpr Box Top(host::Vector2 position, host::Vector2 size) {
  return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, position, size};
}

const char* CurrencyIcon(coinType type) {
  switch (type) {
    case coinType::Diamond:
      return "sprites/icon_diamond.png";
    case coinType::Cookie:
      return "sprites/icon_cookie.png";
    case coinType::Skipper:
      return "sprites/icon_skipper.png";
    default:
      return "sprites/icon_coin.png";
  }
}

std::vector<host::ui::WheelPiece> WheelPool(const ProgressionContent& p) {
  std::vector<host::ui::WheelPiece> pool;
  for (const WheelPieceContent& c : p.wheelPieces)
    pool.push_back({"x" + c.quantity, LoadTexture(CurrencyIcon(c.currency)), c.icon, c.chance});
  return pool;
}

}  // namespace

void BuildDailyWheel(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  Window w = AddWindow(scene, kRouletteWindow, kRouletteWindow, canvas, kListWindow, "RULETA DIARIA",
                       "RouletteWindowClose");
  host::GameObject* panel = w.panel;
  auto* wheel = Rect(scene, "RouletteWheel", panel, Top({0, kWheelCentreY}, {kWheelSize, kWheelSize}))
                    ->AddComponentWith<host::ui::WheelPicker>([](host::ui::WheelPicker& p) {
                      p.spinDuration = kSpinSeconds;
                      p.labelFontSize = kPieceLabelSize;
                      p.sliceColours = kSliceColours;
                    });
  wheel->onPieceTick.Add([](int) {
    if (AudioManagerUI::Instance) AudioManagerUI::Instance->PlaySFX("Move");
  });
  AddImage(Rect(scene, "RoulettePointer", panel,
                Top({0, kWheelCentreY + kWheelSize * 0.5f + 10.0f}, kPointerSize)),
           "sprites/wheel_pointer.png");
  // On the hub, under the overlays that follow.
  host::ui::Button* spin = AddButton(scene, "RouletteSpinButton", panel, Top({0, kWheelCentreY}, kHubSize),
                                     "sprites/button_green.png", "GIRAR", 56);

  // Over the wheel while a prize waits, and once the day's prize is claimed; they take the touches.
  host::GameObject* lock =
      Rect(scene, "RouletteLock", panel, Top({0, kWheelCentreY}, {kWheelSize, kWheelSize}));
  AddImage(lock, "sprites/panel_inner.png", kOverlay)->raycastTarget = true;
  host::GameObject* locked =
      Rect(scene, "RouletteLocked", panel, Top({0, kWheelCentreY}, {kWheelSize, kWheelSize}));
  AddImage(locked, "sprites/panel_inner.png", kLockedOverlay)->raycastTarget = true;
  AddImage(Rect(scene, "RouletteLockedIcon", locked, Centred({0, 80}, {220, 220})), "sprites/icon_lock.png");
  Label(scene, "RouletteLockedText", locked, Centred({0, -120}, {700, 90}), "¡Vuelve mañana!", 54,
        host::ui::TextAnchor::MiddleCenter);

  host::GameObject* reveal = Rect(scene, "RouletteReveal", panel, Top({0, kWheelCentreY}, kRevealSize));
  AddImage(reveal, "sprites/panel_inner.png", {0.95f, 0.93f, 1.0f, 1.0f});
  Label(scene, "RouletteRevealTitle", reveal, Top({0, -55}, {520, 70}), "¡PREMIO!", 52,
        host::ui::TextAnchor::MiddleCenter)
      ->color = kRevealInk;
  host::ui::Image* prize =
      AddImage(Rect(scene, "RoulettePrize", reveal, Centred({-80, -10}, {200, 200})), nullptr);
  host::ui::Text* prizeLabel = Label(scene, "RoulettePrizeText", reveal, Centred({110, -10}, {200, 120}), "",
                                     64, host::ui::TextAnchor::MiddleCenter);
  prizeLabel->color = kRevealInk;
  host::ui::Button* retry = AddButton(scene, "RouletteRetryButton", reveal, OverBottom(-125, {380, 110}),
                                      "sprites/button_orange.png", "REINTENTAR", 40);

  host::ui::Button* claim =
      AddButton(scene, "RouletteClaimButton", panel, Top({-kActionsApart, kActionsY}, kActionSize),
                "sprites/button_green.png", "RECLAMAR", 46);
  AddImage(Rect(scene, "RouletteClaimTicket", claim->gameObject(),
                {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {70, 70}}),
           "sprites/icon_ticket.png");
  host::ui::Button* noThanks =
      AddButton(scene, "RouletteNoThanksButton", panel, Top({kActionsApart, kActionsY}, kActionSize),
                "sprites/button_grey.png", "NO, GRACIAS", 40);
  host::GameObject* window = w.root;
  noThanks->onClick.Add([window] { window->SetActive(false); });
  Label(scene, "RouletteHint", panel, Top({0, kHintY}, {860, 140}),
        "Gira gratis una vez al día.\nQuedarte el premio o volver a girar cuesta 1 ticket.", 34,
        host::ui::TextAnchor::MiddleCenter);

  auto* roulette = canvas->AddComponentWith<DailyRewardRoulette>([&](DailyRewardRoulette& r) {
    r.rewardWheel = wheel;
    r.prizeReveal = prize;
    r.prizeLabel = prizeLabel;
    r.claimPrizeButton = claim;
    r.noThanksButton = noThanks;
    r.spinButton = spin;
    r.panel = window;
    r.lockRoulette = lock;
    r.definitiveLockedRoulette = locked;
    if (content.progression) r.wheelPieces = WheelPool(*content.progression);
  });
  // The overlay covers the hub while a prize waits; a click that reaches the button anyway (automation
  // clicks by name) must not spin over a prize that is not claimed.
  spin->onClick.Add([wheel, roulette] {
    if (!roulette->winnerPiece().piece) wheel->Spin();
  });
  claim->onClick.Add([roulette] { roulette->ClaimPrize(); });
  retry->onClick.Add([roulette] { roulette->Retry(); });
  for (host::GameObject* hidden : {lock, locked, reveal, claim->gameObject()}) hidden->SetActive(false);
}

}  // namespace scene
