#pragma once
// The merge rule: two Puxes of one stage and world, in the area being watched, become one Pux of the
// next stage; two of the last ordinary stage feed the world's ethereal Pux instead. Callers ask
// CanCombine first and call Combine only on a yes; pux1 is the Pux that was carried (it decides the
// world, the area and where the effect goes).
#include "host/event.h"
#include "host/scene.h"

class Pux;
class EtherealPux;

class CombinationManager : public host::Component {
 public:
  static inline CombinationManager* Instance = nullptr;

  // Raised at the start of every merge.
  host::Event<> combinationEvent;
  Pux* _cachedPux = nullptr;
  EtherealPux* _cachedEthereal = nullptr;

  bool CanCombine(Pux* pux1, Pux* pux2);
  void Combine(Pux* pux1, Pux* pux2);
  // The area a stage lives in.
  int AssignPetToArea(int petID) const;

  bool IsEtherealComplete() const;
  void CombineToEthereal(Pux* pux1, Pux* pux2, int maxEvolution);
  void NewPuxDiscoveredAnimation(Pux* pux1, Pux* pux2, Pux* newPux, int maxEvolution);
  void RemovePuxs(Pux* pux1, Pux* pux2);
  void InheritFromPuxs(Pux* pux1, Pux* pux2);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
