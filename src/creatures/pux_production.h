#pragma once
// What the creatures ask of a Pux's coin production, which lives above them in economy
// (CoinsGenerator implements it): a tap pays the smallest reward, and a merge hands the two Puxes'
// reward timer and cookie power on to the result. Creatures reach it with
// GetComponent<PuxProduction>() and never include economy.
class PuxProduction {
 public:
  virtual ~PuxProduction() = default;
  virtual void SpawnMinimumReward() = 0;
  virtual float SecondsForNextReward() const = 0;
  virtual void SetSecondsForNextReward(float seconds) = 0;
  virtual bool isCurrentlyHoldingPowerUp() const = 0;
  virtual float trascurredPowerUpSeconds() const = 0;
  virtual void EndNasheCookieCoroutine() = 0;
  virtual void InheritTranscurredPowerUpSeconds(float seconds) = 0;
};
