#pragma once
// The lootbox window of a metal crate: the box drops in, Pux pictures spin like a slot machine, the
// stage chosen by the caller is revealed, and the player claims it or watches a video to raise it by
// one stage first. The spinning pictures are only a show.
#include <functional>
#include <vector>

#include "host/render.h"
#include "host/routine.h"
#include "host/scene.h"

namespace host::ui {
class RectTransform;
class CanvasGroup;
class Image;
}  // namespace host::ui

class OpenLootboxAnim : public host::Component {
 public:
  static inline OpenLootboxAnim* instance = nullptr;

  host::GameObject* panel = nullptr;
  host::ui::RectTransform* box = nullptr;
  host::ui::CanvasGroup* glow = nullptr;
  host::ui::CanvasGroup* buttons = nullptr;
  host::ui::Image* evolutionPrev = nullptr;
  std::vector<const host::Texture*> evolutions;  // index = stage
  host::GameObject* evoButton = nullptr;
  std::function<void(int)> evoCall;
  int winnerInd = -1;

  void OpenLootbox(int rangeValue, int indexWinner, std::function<void(int)> evoCallback);
  void Claim();
  void Evolve();
  void DisplayEvo(int evoIndex);
  // The reward of the evolve video: one stage more, shown, and the offer gone for this opening.
  void EvolveRewarded();

  // The stage the picture shows now (-1: none); what the show last displayed.
  int displayedEvo() const { return _displayed; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  host::Routine LootboxAnim(int rangeValue);
  host::Routine EvolutionRoulette(int rangeValue);
  void CancelTweens();

  host::RoutineHandle _anim;
  host::RoutineHandle _roulette;
  int _displayed = -1;
};
