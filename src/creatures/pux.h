#pragma once
// A creature on the board: a copy of its stage's template, taken from that stage's pool. Its stage,
// world and area come from the template; it scales in when it appears and can be marked as merging.
#include <string>
#include <vector>

#include "core/generic_object.h"
#include "host/event.h"
#include "host/math.h"
#include "host/routine.h"

namespace host {
class SpriteRenderer;
}
class CoinsGenerator;

class Pux : public GenericObject {
 public:
  // Every active Pux, in the order of activation.
  static inline std::vector<Pux*> ActivePuxs;

  // Raised once when the Pux starts merging.
  host::Event<> OnStartMerging;
  int evolutionIndex = 0;
  int worldIndex = 0;
  int areaIndex = 0;
  std::string puxName;
  std::string puxDescription;
  host::SpriteRenderer* newRenderer = nullptr;
  CoinsGenerator* coinsGenerator = nullptr;
  int animationInt = -1;  // the running scale-in tween
  bool _isMerging = false;
  host::Vector3 ogScale{1.0f};

  void SetEvolutionIndex(int index) { evolutionIndex = index; }
  int GetEvolutionIndex() const { return evolutionIndex; }
  int GetAreaIndex() const { return areaIndex; }
  int GetWorldIndex() const { return worldIndex; }
  bool isMerging() const { return _isMerging; }
  void StartMerging();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ScaleIn();
  host::Routine CheckScaleIn();
};
