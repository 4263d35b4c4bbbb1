#pragma once
// Every Pux earns coins by itself: after each interval of game time it picks a reward from its list,
// credits it, and (only while its area is on screen) shows a dropping, a flying amount and a sound.
// A cookie makes it produce faster with a bonus per reward for a while; that state lives here too.
#include <vector>

#include "creatures/pux_production.h"
#include "economy/coin_reward.h"
#include "economy/upgrade_value_holder.h"
#include "host/routine.h"
#include "host/scene.h"

class AnimPux;
namespace host {
class SpriteRenderer;
}

struct RewardProbability {
  const CoinReward* coinReward = nullptr;
};

class CoinsGenerator : public host::Component, public PuxProduction {
 public:
  float probabilityMaster = 1.0f;
  const FloatUpgradeValueHolder* scaleCoinHolder = nullptr;  // by area on screen
  const FloatUpgradeValueHolder* scalePoopHolder = nullptr;  // by area on screen
  host::Transform* coinIndicatorSpawnPoint = nullptr;
  AnimPux* anim = nullptr;
  // Element 0 is the smallest reward; the last is the fallback of the pick. Never empty.
  std::vector<RewardProbability> rewardProbability;
  bool nasheCookieActive = false;
  float secondsBetweenDrops = 5.0f;
  float secondsBetweenCookieDrops = 2.0f;
  float secondsForNextReward = 0.0f;
  int currentArea = 0;
  int currentWorld = 0;
  host::RoutineHandle _genCoroutine;
  const FloatUpgradeValueHolder* powerUpSecondsHolder = nullptr;  // by cookieTime level
  host::SpriteRenderer* placeHolderGlow = nullptr;
  float powerUpSeconds = 30.0f;
  int extraCoinReward = 1;
  int _currentExtraCoinReward = 0;
  host::RoutineHandle _nasheCookieCoroutine;
  float _trascurredPowerUpSeconds = 0.0f;

  void SetSecondsBetweenDrops(float sbd) { secondsBetweenDrops = sbd; }
  void SetSecondsForNextReward(float sfnr) override { secondsForNextReward = sfnr; }
  float SecondsForNextReward() const override { return secondsForNextReward; }

  void SpawnMinimumReward() override;
  void SpawnRandomReward();
  void SpawnReward(const CoinReward* reward);
  const CoinReward* GetRandomCoinReward() const;

  float trascurredPowerUpSeconds() const override { return _trascurredPowerUpSeconds; }
  bool isCurrentlyHoldingPowerUp() const override { return static_cast<bool>(_nasheCookieCoroutine); }
  bool TryApplyNasheCookie();
  void InheritTranscurredPowerUpSeconds(float seconds) override;
  void EndNasheCookieCoroutine() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::Routine GenerateCoroutine();
  host::Routine NasheCookieCoroutine();
  void StartCookieRoutine();
  void SetGlow(float alpha);
  void SetExcited(bool excited);
};
