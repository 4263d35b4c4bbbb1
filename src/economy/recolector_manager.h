#pragma once
// Coins earned while the game was closed: at start it measures the absence (wall clock, across runs),
// caps it by the coinRecolector upgrade and credits each Pux's smallest reward per 3 seconds.
#include <cstdint>
#include <string>

#include "economy/upgrade_value_holder.h"
#include "host/scene.h"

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
  // When the app quits: the closing time, flushed at once.
  void WriteExitTime();

  // The coins of the last CalculateTotalCoins (0 when the collector is off).
  uint64_t lastCredit() const { return _lastCredit; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  uint64_t _lastCredit = 0;
};
