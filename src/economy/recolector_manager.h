#pragma once
// Coins earned while the game was closed: at start it measures the absence (wall clock, across runs),
// caps it by the coinRecolector upgrade and credits each Pux's smallest reward per 3 seconds.
//
// "LastExitTime" is the time of the last durable state: written with every commit of the settings
// store once the absence has been measured (and when the app goes to the background), so a killed
// game is paid only for the time it was really gone, and the credit and the new time are committed
// together: the same absence is never paid twice. It never goes back: a clock set back and then
// forward again pays nothing more than the real time that passed.
#include <cstdint>
#include <string>

#include "economy/upgrade_value_holder.h"
#include "host/clock.h"
#include "host/event.h"
#include "host/scene.h"

namespace host {
class SettingsStore;
}

class RecolectorManager : public host::Component {
 public:
  static inline RecolectorManager* Instance = nullptr;

  std::string LastExitTimeKey = "LastExitTime";
  uint64_t secondsSinceAppOpen = 0;
  int estimatedCoinCount = 0;
  int upgradeMinutesValue = 0;
  int secondsLimit = 0;
  const FloatUpgradeValueHolder* recolectorHolder = nullptr;

  void StartRecolectorProcess();
  void CheckPuxQuantity(int worldIndex, int areaIndex);
  void CalculateTotalCoins();
  // The time of the durable state now (never earlier than one written before), committed at once.
  void WriteExitTime();

  // The coins of the last CalculateTotalCoins (0 when the collector is off).
  uint64_t lastCredit() const { return _lastCredit; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RecordExitTime(host::SettingsStore& store);
  void StopRecording();

  uint64_t _lastCredit = 0;
  // The latest wall-clock time stored or seen: what "LastExitTime" never goes below.
  host::DateTime _highWater;
  host::SettingsStore* _recordingIn = nullptr;
  host::EventToken _recordToken = 0;
};
