#pragma once
// The free source of new Puxes: two timers on game time drop wooden crates (stage 0) and, every
// countTillPowerBox box periods, a metal crate that runs the lootbox draw. Nothing is delivered until
// the boxWaitTime upgrade has level 1.
#include <vector>

#include "economy/upgrade_value_holder.h"
#include "host/math.h"
#include "host/scene.h"

class RandomPositionReturner;
class Crate;
class PowerCrate;

class BoxSender : public host::Component {
 public:
  static inline BoxSender* instance = nullptr;
  static constexpr float kDefaultBoxSeconds = 9.0f;
  static constexpr int kDefaultCeiling = 9;

  int worldIndex = 0;
  bool canSendBoxes = true;
  RandomPositionReturner* randomPositionReturner = nullptr;
  int boxLimitInMap = 3;
  int countTillPowerBox = 5;
  float secondsToPowerBox = 0.0f;
  float secondsToPowerBoxSaved = 0.0f;
  float secondsToBox = 0.0f;
  float secondsToBoxSaved = 0.0f;
  std::vector<Crate*> crateList;
  std::vector<PowerCrate*> crateListPower;
  const FloatUpgradeValueHolder* secondsBetweenBoxHolder = nullptr;
  const FloatUpgradeValueHolder* powerBoxLimiterHolder = nullptr;

  void CreateNewBox(bool rand, host::Vector3 pos);
  void CreateNewPowerbox(int limit);
  void CreateNewPowerbox();
  // The stage ceiling of metal crates at the current specialBoxEvolution level.
  int Ceiling() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float BoxPeriod() const;
  bool AreaZeroFull() const;
  host::Vector3 RandomSpot() const;
};
