#pragma once
// Tiered achievements: counters and claimed flags in the settings store, and the rows of the window.
// A tier counts only once the tier before it is claimed, and only open tiers are shown.
#include <string>
#include <vector>

#include "core/achievement.h"
#include "core/coin_type.h"
#include "host/event.h"
#include "host/render.h"
#include "host/scene.h"

namespace host::ui {
class Text;
class Image;
class Slider;
class Button;
}  // namespace host::ui
class Achievement_Slot;

class AchievementManager : public host::Component {
 public:
  static inline AchievementManager* instance = nullptr;

  host::GameObject* achievementSlotsParent = nullptr;
  std::vector<Achievement_Slot*> slots;

  int GetAchievementProgress(Achievement achievement, int achievementId) const;
  void SaveAchievementProgress(Achievement achievement, int achievementId, int newProgress);
  bool GetAchievementCompletion(Achievement achievement, int achievementId) const;
  void SaveAchievementCompletion(Achievement achievement, int achievementId, bool completionState);
  Achievement_Slot* GetAchievementSlot(Achievement achievement, int id) const;
  void RemoveUpgradeProgress(Achievement achievement, int achievementId);
  void ReloadAllSlots();

  // One counted event: tiers 0, 1 and 2 each get their counter plus one, in that order (the rules of
  // SaveAchievementProgress decide which of them move). Nothing without a manager in the scene.
  static void CountForAllTiers(Achievement achievement);

  // The settings keys: "OpenBoxesID0", "AreaUnlockID1Completion". Made once per key and kept, so
  // counting progress in a frame allocates nothing.
  static const std::string& ProgressKey(Achievement achievement, int achievementId);
  static const std::string& CompletionKey(Achievement achievement, int achievementId);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  host::EventToken countedToken_{};
};

class Achievement_Slot : public host::Component {
 public:
  Achievement achievementType = Achievement::Empty;
  coinType rewardCoinType = coinType::Coin;
  int achievementId = 0;
  int achievementMaxObjective = 1;
  int achievementObjNumber = 0;
  bool completedState = false;
  host::GameObject* checkmarkObject = nullptr;
  host::GameObject* rewardReferenceObject = nullptr;
  host::GameObject* rewardButtonObject = nullptr;
  host::ui::Button* claimButton = nullptr;
  host::ui::Text* description = nullptr;
  host::ui::Text* sliderProgress = nullptr;
  host::ui::Text* reward = nullptr;
  host::ui::Text* rewardRef = nullptr;
  host::ui::Slider* slider = nullptr;
  std::vector<host::ui::Image*> coinImages;
  host::ui::Image* cup = nullptr;
  std::vector<const host::Texture*> cupsSpr;   // by tier: 0, 1, 2 and above
  std::vector<const host::Texture*> coinsSpr;  // coin, diamond

  void ReloadSlotData();
  void Claim();

 protected:
  void Awake() override;
  void OnEnable() override;
};
