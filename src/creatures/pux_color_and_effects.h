#pragma once
// The gold skin (for all Puxes) and the hue chosen per stage, applied to the picture's material and
// kept in the settings store. A change reaches every existing picture at once.
#include <vector>

#include "host/scene.h"

namespace host {
class SpriteRenderer;
}
class Pux;
class EtherealPux;

class PuxColorAndEffects : public host::Component {
 public:
  // Every instance that exists, in creation order.
  static inline std::vector<PuxColorAndEffects*> holders;

  host::SpriteRenderer* spr = nullptr;
  Pux* puxInfo = nullptr;
  EtherealPux* etherealPuxInfo = nullptr;

  static void SetGoldSkin(bool isGold);
  static void SetHue(int puxIndex, float hue);
  static bool GetSavedGold();
  static float GetSavedHue(int puxIndex);

  void LoadSavedGold();
  void LoadSavedHue(int puxIndex);
  // The stage whose hue this picture shows: its Pux's, else its ethereal Pux's, else 0.
  int Stage() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
