/*
 * Shows a payout as a short text that rises and grows, then hands the object back to its pool.
 * StartVisualCoin places and fills it and starts the tweens; from there Update counts the same
 * duration down and releases the object at the end. _secondsLeft is the state: negative means
 * idle. The tween ids are -1 when there is nothing to cancel.
 */
#include "economy/tween_coin.h"

#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "core/generic_object.h"
#include "creatures/evolution_splash_manager.h"
#include "host/time.h"
#include "host/ui/text.h"

std::string TweenCoin::CreateSimplifiedText(double number) {
  static constexpr const char* kSuffix[] = {"", "K", "M", "B", "T", "V", "X"};
  float v = static_cast<float>(number);
  int i = 0;
  if (number >= 900) {
    do {
      ++i;
      // Divides by 1000 and cuts to one decimal, without rounding up: 1999 gives 19 / 10 = 1.9,
      // shown as "1.90K". 2500000 takes two turns, 2500 and then 2.5, hence "2.50M".
      v = std::floor(v / 100.0f) / 10.0f;
    } while (i < 7 && v >= 900.0f);
  }
  if (i > 6) i = 6;  // beyond "X" the value keeps the last suffix
  char buffer[64];
  if (std::floor(v) == v)
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(v));
  else
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
  return std::string(buffer) + kSuffix[i];
}

namespace {

// The discovery card is the moment of its own: no amount is drawn over it.
bool DiscoveryShowing() {
  const GameManager* game = GameManager::Instance;
  return game && game->evolutionSplashManager && game->evolutionSplashManager->evolutionInProgress;
}

}  // namespace

void TweenCoin::StartVisualCoin(int coins, host::Vector3 coinInPosition) {
  transform()->SetPosition(coinInPosition);
  if (coinObject) {
    // Read after the move above, so a startPoint that hangs under this transform is already at the
    // new place.
    if (startPoint) coinObject->transform()->SetPosition(startPoint->position());
    coinObject->transform()->localScale = {0.4f, 0.4f, 1.0f};
  }
  _shownText = "+" + CreateSimplifiedText(coins);
  if (coinsText) {
    coinsText->SetText(_shownText);
    coinsText->SetEnabled(!DiscoveryShowing());
  }
  AnimCoinProcess();
}

void TweenCoin::AnimCoinProcess() {
  // A restart in mid-flight must drop the old tweens, or two sets would pull at the same object.
  CancelTweens();
  if (coinObject) {
    // The tween works in the parent's space, so the world position of endPoint is converted first.
    // Without a parent the two spaces agree; without an endPoint the coin keeps its height.
    const float y =
        endPoint ? coinObject->transform()->parent()
                       ? coinObject->transform()->parent()->InverseTransformPoint(endPoint->position()).y
                       : endPoint->position().y
                 : coinObject->transform()->localPosition.y;
    leanId = host::Tween::MoveLocalY(coinObject, y, tweenDuration).SetEase(host::Ease::OutQuad);
    leanId2 = host::Tween::ScaleY(coinObject, 1.0f, tweenDuration).SetEase(tweenScaleType);
    leanId3 = host::Tween::ScaleX(coinObject, 1.0f, tweenDuration).SetEase(tweenScaleType);
  }
  _secondsLeft = tweenDuration;
}

void TweenCoin::Update() {
  if (_secondsLeft < 0.0f) return;
  // Checked on each frame of the flight, since a discovery card can open or close during it.
  if (coinsText) coinsText->SetEnabled(!DiscoveryShowing());
  _secondsLeft -= host::Time::deltaTime;
  if (_secondsLeft > 0.0f) return;
  // Marked idle before the release, so a further Update cannot release the object a second time.
  _secondsLeft = -1.0f;
  CancelTweens();
  Release();
}

void TweenCoin::CancelTweens() {
  for (int* id : {&leanId, &leanId2, &leanId3}) {
    if (*id != -1) host::Tween::Cancel(*id);
    *id = -1;
  }
}

// An object switched off early must not come back with old tweens or a half-spent countdown.
void TweenCoin::OnDisable() {
  CancelTweens();
  _secondsLeft = -1.0f;
}

void TweenCoin::Release() {
  if (genericObject)
    genericObject->Release();
  else
    gameObject()->SetActive(false);
}
