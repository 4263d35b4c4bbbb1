/*
 * Runs two timers in Update and turns each expiry into a crate from the props pool. A new crate
 * gets a pointer to this sender and is entered in crateList or crateListPower; when it breaks it
 * takes itself out again, so the list sizes are the count of crates still waiting. Upgrade levels
 * decide the box period, the stage ceiling and whether anything is sent.
 */
#include "economy/box_sender.h"

#include <algorithm>

#include "core/data_displayer.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "core/random_position_returner.h"
#include "economy/crate.h"
#include "economy/crate_rain_power.h"
#include "economy/upgrade_manager.h"
#include "host/log.h"
#include "host/time.h"

void BoxSender::Awake() {
  host::PublishInstance(instance, this);
}

void BoxSender::OnDestroy() {
  host::RetractInstance(instance, this);
}

float BoxSender::BoxPeriod() const {
  float period = kDefaultBoxSeconds;
  // Assigning the default again keeps the result independent of what a failed lookup leaves in
  // period.
  if (!secondsBetweenBoxHolder ||
      !secondsBetweenBoxHolder->TryGetValue(UpgradeManager::LevelOf(Upgrade::boxWaitTime), period))
    period = kDefaultBoxSeconds;
  return period;
}

int BoxSender::Ceiling() const {
  float ceiling = static_cast<float>(kDefaultCeiling);
  if (!powerBoxLimiterHolder ||
      !powerBoxLimiterHolder->TryGetValue(UpgradeManager::LevelOf(Upgrade::specialBoxEvolution), ceiling))
    return kDefaultCeiling;
  return static_cast<int>(ceiling);
}

bool BoxSender::AreaZeroFull() const {
  GameManager* gm = GameManager::Instance;
  // Without loaded data for the first area it counts as not full, so missing data does not hold
  // deliveries back.
  if (!gm || gm->gameData.worldData.empty() || gm->gameData.worldData[0].AreaData.empty()) return false;
  return static_cast<int>(gm->gameData.worldData[0].AreaData[0].StoredPux.size()) >= gm->puxLimitPerArea;
}

host::Vector3 BoxSender::RandomSpot() const {
  RandomPositionReturner* spots =
      randomPositionReturner ? randomPositionReturner : RandomPositionReturner::instance;
  return spots ? spots->GetRandomPosition(worldIndex, 0) : host::Vector3(0.0f);
}

void BoxSender::Start() {
  const float period = BoxPeriod();
  secondsToBoxSaved = period;
  // The period loses its fraction before the multiplication: 9.5 s and a count of 5 give 45 s, not
  // 47.5.
  secondsToPowerBoxSaved = static_cast<float>(countTillPowerBox * static_cast<int>(period));
  secondsToPowerBox = 0.0f;
  GameManager* gm = GameManager::Instance;
  if (gm && gm->dataDisplayer) {
    gm->dataDisplayer->UpdatePowerBoxBar(0.0f, static_cast<float>(gm->powerBoxMaxQuantity), false);
    gm->dataDisplayer->UpdateBoxBar(0.0f, static_cast<float>(gm->powerBoxMaxQuantity), false);
  }
  // With the upgrade already bought, the first wooden crate comes at once instead of after a full
  // period.
  if (UpgradeManager::LevelOf(Upgrade::boxWaitTime) > 0 && canSendBoxes)
    CreateNewBox(true, host::Vector3(0.0f));
}

void BoxSender::Update() {
  if (!canSendBoxes || UpgradeManager::LevelOf(Upgrade::boxWaitTime) == 0) return;
  // The rain power speeds up both timers: at four times the step, a 9 s period passes in 2.25 s of
  // game time.
  const float step = (CrateRainPower::isPowerActive ? 4.0f : 1.0f) * host::Time::deltaTime;
  const int boxes = static_cast<int>(crateList.size());

  if (secondsToPowerBox < secondsToPowerBoxSaved) {
    secondsToPowerBox += step;
  } else {
    if (boxes < boxLimitInMap && crateListPower.empty()) {
      // Returning here leaves the timer expired, so the attempt is repeated each frame until the
      // area has room. The wooden timer and the bars below are not updated meanwhile.
      if (AreaZeroFull()) return;
      if (UpgradeManager::LevelOf(Upgrade::specialBoxEvolution) == 0)
        host::Log::Info("PowerBoxUpgrade is not high enough");
      else
        CreateNewPowerbox(Ceiling());
    }
    // Also reached when the map was full or a metal crate was still waiting: that turn is dropped,
    // not saved up, and a full wait begins.
    secondsToPowerBox = 0.0f;
  }

  if (secondsToBox < secondsToBoxSaved) {
    secondsToBox += step;
  } else {
    // Read at each expiry, so a newly bought level counts from the next wait on.
    secondsToBoxSaved = BoxPeriod();
    if (static_cast<int>(crateList.size()) < boxLimitInMap) {
      if (AreaZeroFull()) return;
      CreateNewBox(true, host::Vector3(0.0f));
    }
    secondsToBox = 0.0f;
  }

  GameManager* gm = GameManager::Instance;
  if (gm && gm->dataDisplayer) {
    const bool boxesFull = static_cast<int>(crateList.size()) >= boxLimitInMap;
    gm->dataDisplayer->UpdatePowerBoxBar(secondsToPowerBox, secondsToPowerBoxSaved,
                                         boxesFull || !crateListPower.empty());
    gm->dataDisplayer->UpdateBoxBar(secondsToBox, secondsToBoxSaved, boxesFull);
  }
}

void BoxSender::CreateNewBox(bool rand, host::Vector3 pos) {
  PoolManagerProps* props = PoolManagerProps::Instance;
  host::GameObject* object = props ? props->GetPooledObject(PROP_CRATE) : nullptr;
  // No pooled object means no crate and no list entry; the caller's timer starts over all the
  // same.
  if (!object) return;
  Crate* crate = object->GetComponent<Crate>();
  if (!crate) {
    host::Log::Error("the crate prop has no Crate");
    return;
  }
  // The crate needs this pointer to leave crateList when it breaks; without it the entry would
  // stay and use up a place of boxLimitInMap.
  crate->boxSender = this;
  object->transform()->SetPosition(rand ? RandomSpot() : pos);
  crateList.push_back(crate);
}

void BoxSender::CreateNewPowerbox(int limit) {
  PoolManagerProps* props = PoolManagerProps::Instance;
  host::GameObject* object = props ? props->GetPooledObject(PROP_POWER_CRATE) : nullptr;
  if (!object) return;
  PowerCrate* crate = object->GetComponent<PowerCrate>();
  if (!crate) {
    host::Log::Error("the metal crate prop has no PowerCrate");
    return;
  }
  crate->boxSender = this;
  // The ceiling is fixed when the crate drops; a level bought while it lies on the map applies to
  // the next one.
  crate->SetEvolutionSpawnLimit(limit);
  object->transform()->SetPosition(RandomSpot());
  crateListPower.push_back(crate);
}

// Delivers a metal crate outside the timer: the upgrade is still required, but neither the map
// limit nor the room in the area is checked.
void BoxSender::CreateNewPowerbox() {
  if (UpgradeManager::LevelOf(Upgrade::specialBoxEvolution) == 0) {
    host::Log::Info("PowerBoxUpgrade is not high enough");
    return;
  }
  CreateNewPowerbox(Ceiling());
}
