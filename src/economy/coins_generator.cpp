/*
 * Pays coins from a routine that runs while the component is enabled: it adds up game time, picks
 * a reward and passes it to SpawnReward, which credits first and then shows the result if the area
 * is visible. A cookie is a second routine beside it that changes the interval and bonus the first
 * one reads. Its handle doubles as the mark that a cookie is held, so it has to be cleared
 * whenever the effect ends.
 */
#include "economy/coins_generator.h"

#include <string>
#include <vector>

#include "core/coin_type.h"
#include "core/extensions.h"
#include "core/game_manager.h"
#include "core/generic_object.h"
#include "core/pool_manager.h"
#include "core/sfx.h"
#include "creatures/anim_pux.h"
#include "creatures/poop_script.h"
#include "creatures/pux.h"
#include "economy/tween_coin.h"
#include "economy/upgrade_manager.h"
#include "host/random.h"
#include "host/sprite_renderer.h"
#include "host/time.h"

const CoinReward* CoinRewardBank::GetRandomCoinReward() const {
  if (coinRewards.empty()) return nullptr;
  return coinRewards[static_cast<size_t>(host::Random::Range(0, static_cast<int>(coinRewards.size())))];
}

namespace {
// A static inside the function is built on first use, so the list exists whichever generator is
// enabled first.
std::vector<const CoinsGenerator*>& Earning() {
  static std::vector<const CoinsGenerator*> all;
  return all;
}
}  // namespace

// Mean reward divided by the normal interval: values 1, 2 and 3 at 5 s give 6 / 3 / 5 = 0.4. An
// entry without a reward adds nothing but still counts in the divisor. The cookie's interval and
// bonus are left out.
double CoinsGenerator::ExpectedCoinsPerSecond() const {
  if (rewardProbability.empty() || secondsBetweenDrops <= 0.0f) return 0.0;
  double sum = 0.0;
  for (const RewardProbability& r : rewardProbability)
    if (r.coinReward) sum += r.coinReward->coinValue;
  return sum / static_cast<double>(rewardProbability.size()) / secondsBetweenDrops;
}

double CoinsGenerator::BoardCoinsPerSecond() {
  double total = 0.0;
  for (const CoinsGenerator* g : Earning()) total += g->ExpectedCoinsPerSecond();
  return total;
}

void CoinsGenerator::OnEnable() {
  Earning().push_back(this);
  if (Pux* pux = gameObject()->GetComponent<Pux>()) {
    currentArea = pux->areaIndex;
    currentWorld = pux->worldIndex;
  } else {
    currentArea = 0;
    currentWorld = 0;
  }
  nasheCookieActive = false;
  _genCoroutine = StartRoutine(GenerateCoroutine());
}

void CoinsGenerator::OnDisable() {
  std::erase(Earning(), this);
  // Deactivation stops the routines; the handles must not outlive them.
  _genCoroutine = {};
  if (_nasheCookieCoroutine) {
    _nasheCookieCoroutine = {};
    SetExcited(false);
    SetGlow(0.0f);
    _currentExtraCoinReward = 0;
    nasheCookieActive = false;
  }
}

host::Routine CoinsGenerator::GenerateCoroutine() {
  // The random delay of up to a second keeps Puxes enabled together from paying in step.
  co_await host::Wait::Seconds(host::Random::Range(0.0f, 1.0f));
  while (true) {
    secondsForNextReward = 0.0f;
    while (true) {
      secondsForNextReward += host::Time::deltaTime;
      // The interval is chosen anew each frame, so a cookie acts on the wait in progress: at 3 s
      // of a 5 s wait, the 2 s cookie interval is already over and the reward comes at once.
      if (secondsForNextReward >= (nasheCookieActive ? secondsBetweenCookieDrops : secondsBetweenDrops))
        break;
      co_await host::Wait::NextFrame();
    }
    SpawnReward(GetRandomCoinReward());
    // Without this pause an interval of zero would keep the loop spinning inside one frame.
    co_await host::Wait::NextFrame();
  }
}

const CoinReward* CoinsGenerator::GetRandomCoinReward() const {
  const int n = static_cast<int>(rewardProbability.size());
  if (n == 0) return nullptr;
  const float r = host::Random::Range(0.0f, 1.0f);
  // Each entry gets an equal slice of probabilityMaster, and what lies beyond the slices goes to
  // the last. With four entries and a master of 1, r = 0.6 passes 0.25 and 0.5 and falls below
  // 0.75, which picks index 2. With a master of 0.5 the slices are 0.125, and the last entry gets
  // 0.625 in total.
  const float step = probabilityMaster / static_cast<float>(n);
  float s = 0.0f;
  for (int i = 0; i < n; ++i) {
    s += step;
    if (r < s) return rewardProbability[static_cast<size_t>(i)].coinReward;
  }
  return rewardProbability.back().coinReward;
}

// Pays on top of the timed production: secondsForNextReward is left alone, and a running cookie's
// bonus is included.
void CoinsGenerator::SpawnMinimumReward() {
  if (!rewardProbability.empty()) SpawnReward(rewardProbability.front().coinReward);
}

void CoinsGenerator::SpawnRandomReward() {
  SpawnReward(GetRandomCoinReward());
}

void CoinsGenerator::SpawnReward(const CoinReward* reward) {
  GameManager* gm = GameManager::Instance;
  if (!reward || !gm) return;
  // Widened before the addition, so value plus bonus cannot overflow an int.
  const int64_t amount = int64_t{reward->coinValue} + _currentExtraCoinReward;
  // Credited ahead of the visibility test, because the returns below may only skip the show, not
  // the payment.
  gm->AddGameCurrency(coinType::Coin, std::to_string(amount));
  if (currentWorld != gm->GetActualWorldVisibility() || currentArea != gm->GetActualAreaVisibility()) return;
  PoolManagerProps* props = PoolManagerProps::Instance;
  if (!props) return;
  const int areaOnScreen = gm->GetActualAreaVisibility();
  float scale = 0.0f;
  if (host::GameObject* drop = props->GetPooledObject(PROP_DROPPING)) {
    drop->transform()->SetPosition(transform()->position());
    if (scalePoopHolder && scalePoopHolder->TryGetValue(areaOnScreen, scale))
      drop->transform()->localScale = host::Vector3(scale);
    // Position and scale are set before this call, since playing can send the dropping back to its
    // pool right away.
    if (PoopScript* poop = drop->GetComponent<PoopScript>())
      poop->PlayPoopAnimation(reward->poopSprite);
    else if (GenericObject* pooled = drop->GetComponent<GenericObject>())
      pooled->Release();  // a dropping that cannot play goes straight back
  }
  if (host::GameObject* text = props->GetPooledObject(PROP_COIN_INDICATOR)) {
    if (TweenCoin* coin = text->GetComponent<TweenCoin>()) {
      const host::Vector3 at =
          coinIndicatorSpawnPoint ? coinIndicatorSpawnPoint->position() : transform()->position();
      coin->StartVisualCoin(reward->coinValue, at);
    }
    if (scaleCoinHolder && scaleCoinHolder->TryGetValue(areaOnScreen, scale))
      text->transform()->localScale = host::Vector3(scale);
  }
  PlaySFX("coin");
}

// ---------------------------------------------------------------- cookie

bool CoinsGenerator::TryApplyNasheCookie() {
  // A second cookie is refused while one is held; it neither stacks nor extends the time.
  if (_nasheCookieCoroutine) return false;
  // The last effect leaves its elapsed time at the full duration; without the reset a new cookie
  // would end immediately.
  _trascurredPowerUpSeconds = 0.0f;
  StartCookieRoutine();
  return true;
}

void CoinsGenerator::InheritTranscurredPowerUpSeconds(float seconds) {
  // Takes elapsed time, not time left: 12 s inherited with a duration of 30 s leaves 18 s. A
  // cookie already running goes on from the new value.
  _trascurredPowerUpSeconds = seconds;
  if (!_nasheCookieCoroutine) StartCookieRoutine();
}

void CoinsGenerator::StartCookieRoutine() {
  _nasheCookieCoroutine = StartRoutine(NasheCookieCoroutine());
  // An effect with no time left ends inside the call: its handle must not outlive it, or the Pux
  // would seem to hold a cookie for good and refuse every new one.
  if (!IsRunning(_nasheCookieCoroutine)) _nasheCookieCoroutine = {};
}

void CoinsGenerator::EndNasheCookieCoroutine() {
  // A stopped routine does not reach its own clean-up, so the same resets follow here. They do no
  // harm when no cookie is held.
  if (_nasheCookieCoroutine) StopRoutine(_nasheCookieCoroutine);
  _nasheCookieCoroutine = {};
  SetExcited(false);
  SetGlow(0.0f);
  _currentExtraCoinReward = 0;
  nasheCookieActive = false;
}

host::Routine CoinsGenerator::NasheCookieCoroutine() {
  SetExcited(true);
  SetGlow(1.0f);
  _currentExtraCoinReward = extraCoinReward;
  float duration = powerUpSeconds;
  float held = 0.0f;
  if (powerUpSecondsHolder &&
      powerUpSecondsHolder->TryGetValue(UpgradeManager::LevelOf(Upgrade::cookieTime), held))
    duration = held;
  // The duration was read once above, so a cookieTime level gained during the effect does not
  // lengthen it. With no time left the body is skipped and nasheCookieActive is not switched on.
  while (_trascurredPowerUpSeconds < duration) {
    nasheCookieActive = true;
    _trascurredPowerUpSeconds += host::Time::deltaTime;
    co_await host::Wait::NextFrame();
  }
  SetExcited(false);
  SetGlow(0.0f);
  _nasheCookieCoroutine = {};
  _currentExtraCoinReward = 0;
  nasheCookieActive = false;
}

void CoinsGenerator::SetGlow(float alpha) {
  if (placeHolderGlow) placeHolderGlow->color = Utils::ChangeAlpha(placeHolderGlow->color, alpha);
}

void CoinsGenerator::SetExcited(bool excited) {
  if (anim) anim->excited = excited;
}
