/*
 * Plays the opening of a crate: the box drops in, stage pictures roll past, the winner appears and
 * the buttons fade in. The winner is passed in before the show starts, so the rolling pictures
 * have no say in the result. Crate code reaches the show through a hook that Awake installs, and
 * the grant callback it passes is held until Claim. A rewarded ad can raise the held winner before
 * that.
 */
#include "progression/open_lootbox_anim.h"

#include "ads/ads_management.h"
#include "core/sfx.h"
#include "economy/crate.h"
#include "host/random.h"
#include "host/tween.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace {

// The 20 ticks of the spinning show: 3.94 s in all, so it ends before the winner is revealed.
constexpr float kTicks[] = {0.085f, 0.085f,   0.085f,   0.085f,   0.085f,   0.085f,   0.085f,
                            0.085f, 1 / 6.0f, 1 / 6.0f, 1 / 6.0f, 1 / 6.0f, 1 / 6.0f, 1 / 6.0f,
                            0.315f, 0.315f,   0.315f,   0.315f,   0.4f,     0.6f};

// Starts from the group's current alpha and is tied to its game object, which is how CancelTweens
// can stop it.
void Fade(host::ui::CanvasGroup* group, float to, float seconds) {
  if (!group) return;
  host::Tween::Value(group->gameObject(), group->alpha, to, seconds, [group](float a) {
    group->alpha = a;
  }).SetEase(host::Ease::OutQuad);
}

}  // namespace

void OpenLootboxAnim::Awake() {
  host::PublishInstance(instance, this);
  // The hook looks up the shared instance on each call instead of capturing this object. Returning
  // false tells the caller that no show started and the grant callback was not used.
  PowerCrate::lootboxOpener = [](int upper, int chosen, std::function<void(int)> grant) {
    if (!instance) return false;
    instance->OpenLootbox(upper, chosen, std::move(grant));
    return true;
  };
}

void OpenLootboxAnim::OnDestroy() {
  host::RetractInstance(instance, this);
}

void OpenLootboxAnim::OpenLootbox(int rangeValue, int indexWinner, std::function<void(int)> evoCallback) {
  evoCall = std::move(evoCallback);
  winnerInd = indexWinner;
  // The roulette has its own handle, so both routines are stopped before the tweens are cancelled;
  // a leftover one would keep changing the picture or start new tweens during the new show.
  StopRoutine(_anim);
  StopRoutine(_roulette);
  CancelTweens();
  if (panel) panel->SetActive(true);
  _anim = StartRoutine(LootboxAnim(rangeValue));
}

void OpenLootboxAnim::CancelTweens() {
  if (box) host::Tween::Cancel(box->gameObject());
  if (glow) host::Tween::Cancel(glow->gameObject());
  if (buttons) host::Tween::Cancel(buttons->gameObject());
}

host::Routine OpenLootboxAnim::LootboxAnim(int rangeValue) {
  PlaySFX("lootboxAnim");
  if (buttons) {
    buttons->alpha = 0.0f;
    // Input stays off until the winner is on screen.
    buttons->interactable = false;
  }
  if (glow) glow->alpha = 0.0f;
  if (panel) panel->SetActive(true);
  if (evoButton) evoButton->SetActive(true);
  if (box) {
    box->transform()->localScale = host::Vector3(1.0f);
    // Placed at the tween's start at once, so the box is not seen at its old position.
    box->anchoredPosition = {0.0f, 2000.0f};
    host::ui::RectTransform* rect = box;
    host::Tween::Value(box->gameObject(), host::Vector3(0.0f, 2000.0f, 0.0f), host::Vector3(0.0f), 0.65f,
                       [rect](host::Vector3 p) {
                         rect->anchoredPosition = {p.x, p.y};
                       })
        .SetEase(host::Ease::OutBounce);
  }
  // -1 matches no stage and blanks the picture while the box falls.
  DisplayEvo(-1);
  co_await host::Wait::Seconds(0.5f);

  // Runs alongside this routine: its 3.94 s of ticks fit in the 4.35 s wait below, as does the 4 s
  // shrink of the box.
  _roulette = StartRoutine(EvolutionRoulette(rangeValue));
  if (box) host::Tween::Scale(box->gameObject(), host::Vector3(0.9f), 4.0f).SetEase(host::Ease::Linear);
  co_await host::Wait::Seconds(4.35f);

  if (box) host::Tween::Scale(box->gameObject(), host::Vector3(1.2f), 0.25f).SetEase(host::Ease::OutQuad);
  if (glow) {
    glow->transform()->localScale = host::Vector3(0.5f);
    host::Tween::Scale(glow->gameObject(), host::Vector3(1.2f), 0.35f).SetEase(host::Ease::OutQuad);
    Fade(glow, 1.0f, 0.35f);
  }
  // Stopped before the winner is drawn, so no late tick can replace it.
  StopRoutine(_roulette);
  DisplayEvo(winnerInd);
  co_await host::Wait::Seconds(0.65f);

  if (buttons) {
    buttons->interactable = true;
    Fade(buttons, 1.0f, 0.3f);
  }
  if (box) {
    host::Tween::Scale(box->gameObject(), host::Vector3(0.9f), 0.3f).SetEase(host::Ease::OutQuad);
    host::ui::RectTransform* rect = box;
    // Read after the drop has ended, so the box moves to height 70 from where it rests and keeps
    // its x.
    const host::Vector3 from(box->anchoredPosition.x, box->anchoredPosition.y, 0.0f);
    host::Tween::Value(box->gameObject(), from, host::Vector3(from.x, 70.0f, 0.0f), 0.3f,
                       [rect](host::Vector3 p) {
                         rect->anchoredPosition = {p.x, p.y};
                       })
        .SetEase(host::Ease::InQuad);
  }
  _anim = {};
}

host::Routine OpenLootboxAnim::EvolutionRoulette(int rangeValue) {
  // Also keeps the modulo below from dividing by zero.
  if (rangeValue <= 0) co_return;
  int stage = host::Random::Range(1, rangeValue);
  for (float tick : kTicks) {
    DisplayEvo(stage);
    co_await host::Wait::Seconds(tick);
    // Wraps to the first stage: with a range of 4, stage 3 is followed by (3 + 1) % 4 = 0.
    stage = (stage + 1) % rangeValue;
  }
  _roulette = {};
}

void OpenLootboxAnim::DisplayEvo(int evoIndex) {
  _displayed = evoIndex;
  if (!evolutionPrev) return;
  evolutionPrev->sprite = evoIndex >= 0 && evoIndex < static_cast<int>(evolutions.size())
                              ? evolutions[static_cast<size_t>(evoIndex)]
                              : nullptr;
  // An image without a picture would draw a flat square.
  evolutionPrev->SetEnabled(evolutionPrev->sprite != nullptr);
}

void OpenLootboxAnim::Claim() {
  if (winnerInd == -1) return;
  if (evoCall) evoCall(winnerInd);
  if (panel) panel->SetActive(false);
}

void OpenLootboxAnim::Evolve() {
  // The end of the flow changes nothing: an ad that ends without its reward leaves the stage as it is.
  AdsManagement::ShowRewardedAd([this] { EvolveRewarded(); }, [] {});
}

// Raises the stored winner itself, so a later Claim grants the higher stage: 4 becomes 5. The
// button is then hidden until the next opening shows it again.
void OpenLootboxAnim::EvolveRewarded() {
  winnerInd += 1;
  DisplayEvo(winnerInd);
  if (evoButton) evoButton->SetActive(false);
  PlaySFX("newevolutionshow");
}
