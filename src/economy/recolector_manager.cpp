#include "economy/recolector_manager.h"

#include <algorithm>
#include <cmath>

#include "core/coin_type.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "creatures/pux.h"
#include "economy/coins_generator.h"
#include "economy/upgrade_manager.h"
#include "host/clock.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/strings.h"
#include "ui/pop_up_manager.h"

void RecolectorManager::Awake() {
  host::PublishInstance(Instance, this);
}

// The scene is torn down when the app quits.
void RecolectorManager::OnDestroy() {
  WriteExitTime();
  StopRecording();
  host::RetractInstance(Instance, this);
}

void RecolectorManager::RecordExitTime(host::SettingsStore& store) {
  const host::DateTime now = host::Clock::Now();
  if (now > _highWater) _highWater = now;
  // Written before every commit: formatted on the stack, and the store keeps an unchanged text as is.
  char text[host::DateTime::kTextSize];
  store.SetString(LastExitTimeKey, _highWater.Write(text));
}

void RecolectorManager::StopRecording() {
  if (_recordingIn && host::Prefs::isOpen() && &host::Prefs::Store() == _recordingIn)
    _recordingIn->beforeCommit().Remove(_recordToken);
  _recordingIn = nullptr;
}

void RecolectorManager::StartRecolectorProcess() {
  secondsSinceAppOpen = 0;
  _highWater = host::Clock::Now();
  if (host::Prefs::HasKey(LastExitTimeKey)) {
    const std::string stored = host::Prefs::GetString(LastExitTimeKey, "");
    std::optional<host::DateTime> exit = host::DateTime::Parse(stored);
    if (!exit) {
      // A closing time that does not read back measures nothing: no credit for an unknown absence.
      host::Log::Error("LastExitTime \"" + stored + "\" is not a date and time; nothing is collected");
    } else {
      const int64_t seconds = host::Clock::Now().seconds - exit->seconds;
      if (seconds < 0) {
        // The clock was set back: an absence cannot be negative, and it must not reach the cap. The
        // stored time stays the mark to pass, so setting the clock forward again pays nothing.
        host::Log::Error("LastExitTime lies " + std::to_string(-seconds) +
                         " seconds in the future (the clock was set back); nothing is collected");
        _highWater = *exit;
      } else {
        secondsSinceAppOpen = static_cast<uint64_t>(seconds);
      }
    }
    host::Log::Info(
        host::Format("La aplicacón estuvo cerrada {0} segundos", {std::to_string(secondsSinceAppOpen)}));
  } else {
    host::Log::Info("No hay un tiempo de salida guardado");
  }
  // From now on every commit carries the time, starting with the one of this credit.
  StopRecording();
  _recordingIn = &host::Prefs::Store();
  // Into the store that commits (also while it closes, when the facade no longer reaches it).
  _recordToken = _recordingIn->beforeCommit().Add([this] { RecordExitTime(*_recordingIn); });
  RecordExitTime(*_recordingIn);
  CheckPuxQuantity(0, 0);
  CheckPuxQuantity(0, 1);
  CheckPuxQuantity(0, 2);
  CalculateTotalCoins();
}

void RecolectorManager::CheckPuxQuantity(int worldIndex, int areaIndex) {
  GameManager* gm = GameManager::Instance;
  if (!gm || worldIndex < 0 || worldIndex >= static_cast<int>(gm->gameData.worldData.size())) return;
  const auto& areas = gm->gameData.worldData[static_cast<size_t>(worldIndex)].AreaData;
  if (areaIndex < 0 || areaIndex >= static_cast<int>(areas.size())) return;
  for (const PuxData& p : areas[static_cast<size_t>(areaIndex)].StoredPux) {
    if (!p.puxObject) continue;
    const CoinsGenerator* generator = p.puxObject->GetComponent<CoinsGenerator>();
    if (!generator || generator->rewardProbability.empty() ||
        !generator->rewardProbability.front().coinReward)
      continue;
    estimatedCoinCount += generator->rewardProbability.front().coinReward->coinValue;
  }
}

void RecolectorManager::CalculateTotalCoins() {
  _lastCredit = 0;
  const int level = UpgradeManager::LevelOf(Upgrade::coinRecolector);
  float held = 0.0f;
  upgradeMinutesValue =
      recolectorHolder && recolectorHolder->TryGetValue(level, held) ? 10 * static_cast<int>(held) : 90;
  if (level == 0) return;
  secondsLimit = static_cast<int>(
      std::min<uint64_t>(static_cast<uint64_t>(std::max(upgradeMinutesValue, 0)), secondsSinceAppOpen));
  const float steps = std::floor(static_cast<float>(secondsLimit) / 3.0f);
  const uint64_t coins =
      static_cast<uint64_t>(steps) * static_cast<uint64_t>(std::max(estimatedCoinCount, 0));
  _lastCredit = coins;
  host::Log::Info("TOTAAAL COOIN RECOLEEECTED: " + std::to_string(coins) +
                  " UPGRADE LEVEL: " + std::to_string(level));
  if (EconomyManager::Instance)
    EconomyManager::Instance->GiveMoneyQuantity(coinType::Coin, std::to_string(coins));
  if (PopUpManager::Instance)
    PopUpManager::Instance->ShowSimplePopUp(
        "RECOLECTOR DE MONEDAS",
        "¡El recolector te trajo <color=yellow>" + std::to_string(coins) + "</color> monedas!", "ok",
        "newevolutionshow");
}

void RecolectorManager::WriteExitTime() {
  // A scene torn down after its store was closed (tests) has nowhere to keep it.
  if (!host::Prefs::isOpen()) return;
  if (!_recordingIn) {
    // Not measured in this run: the stored time is still the mark to pass.
    if (auto stored = host::DateTime::Parse(host::Prefs::GetString(LastExitTimeKey, ""));
        stored && *stored > _highWater)
      _highWater = *stored;
  }
  RecordExitTime(host::Prefs::Store());
  host::Prefs::Save();
}
