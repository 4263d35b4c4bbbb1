#include "progression/achievement_manager.h"

#include <array>
#include <deque>
#include <iterator>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/sfx.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/strings.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"

namespace {

// In enum order: the value is the index.
constexpr const char* kNames[] = {"Empty",     "CombinePuxs", "AreaUnlock", "MagnetMerge", "NasheCookieMerge",
                                  "OpenBoxes", "BuyPux"};
static_assert(std::size(kNames) == kAchievementKinds, "one name per Achievement, in enum order");

void Show(host::GameObject* object, bool visible) {
  if (object) object->SetActive(visible);
}

}  // namespace

const char* AchievementName(Achievement achievement) {
  int v = static_cast<int>(achievement);
  return v >= 0 && v < kAchievementKinds ? kNames[v] : kNames[0];
}

bool ParseAchievement(std::string_view name, Achievement& out) {
  for (int v = 0; v < kAchievementKinds; ++v)
    if (name == kNames[v]) {
      out = static_cast<Achievement>(v);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- manager

namespace {

// The keys of one kind by id; a deque, so the references handed out stay valid as it grows.
const std::string& KeptKey(Achievement achievement, int achievementId, bool completion) {
  const auto make = [&](int id) {
    std::string key = std::string(AchievementName(achievement)) + "ID" + std::to_string(id);
    return completion ? key + "Completion" : key;
  };
  // Ids past any tier the game has (or below zero) are not kept: the last one asked is.
  constexpr int kKeptIds = 64;
  const size_t kind = static_cast<size_t>(achievement);
  if (achievementId < 0 || achievementId >= kKeptIds || kind >= static_cast<size_t>(kAchievementKinds)) {
    static std::string other;
    other = make(achievementId);
    return other;
  }
  static std::array<std::deque<std::string>, 2 * kAchievementKinds> kept;
  std::deque<std::string>& keys = kept[kind * 2 + (completion ? 1 : 0)];
  const size_t id = static_cast<size_t>(achievementId);
  while (keys.size() <= id) keys.push_back(make(static_cast<int>(keys.size())));
  return keys[id];
}

}  // namespace

const std::string& AchievementManager::ProgressKey(Achievement achievement, int achievementId) {
  return KeptKey(achievement, achievementId, false);
}

const std::string& AchievementManager::CompletionKey(Achievement achievement, int achievementId) {
  return KeptKey(achievement, achievementId, true);
}

void AchievementManager::Awake() {
  host::PublishInstance(instance, this);
  countedToken_ = OnAchievementCounted.Add([this](Achievement a) {
    if (instance == this) CountForAllTiers(a);
  });
}

void AchievementManager::OnDestroy() {
  OnAchievementCounted.Remove(countedToken_);
  host::RetractInstance(instance, this);
}

void AchievementManager::Start() {
  slots.clear();
  // The rows that are switched on, also while their window is closed.
  std::vector<Achievement_Slot*> found;
  if (achievementSlotsParent) achievementSlotsParent->GetComponentsInChildren<Achievement_Slot>(found, true);
  for (Achievement_Slot* s : found)
    if (s->gameObject()->activeSelf()) slots.push_back(s);
  ReloadAllSlots();
}

int AchievementManager::GetAchievementProgress(Achievement achievement, int achievementId) const {
  return host::Prefs::GetInt(ProgressKey(achievement, achievementId), 0);
}

void AchievementManager::SaveAchievementProgress(Achievement achievement, int achievementId,
                                                 int newProgress) {
  if (achievementId != 0 && achievement != Achievement::AreaUnlock &&
      !GetAchievementCompletion(achievement, achievementId - 1))
    return;
  if (GetAchievementCompletion(achievement, achievementId)) return;
  host::Prefs::SetInt(ProgressKey(achievement, achievementId), newProgress);
  ReloadAllSlots();
}

bool AchievementManager::GetAchievementCompletion(Achievement achievement, int achievementId) const {
  return host::Prefs::GetInt(CompletionKey(achievement, achievementId), 0) != 0;
}

void AchievementManager::SaveAchievementCompletion(Achievement achievement, int achievementId,
                                                   bool completionState) {
  PlaySFX("confetti");
  host::Prefs::SetInt(CompletionKey(achievement, achievementId), completionState ? 1 : 0);
  ReloadAllSlots();
}

Achievement_Slot* AchievementManager::GetAchievementSlot(Achievement achievement, int id) const {
  for (Achievement_Slot* s : slots)
    if (s && s->achievementType == achievement && s->achievementId == id) return s;
  return nullptr;
}

void AchievementManager::RemoveUpgradeProgress(Achievement achievement, int achievementId) {
  host::Prefs::SetInt(ProgressKey(achievement, achievementId), 0);
}

void AchievementManager::ReloadAllSlots() {
  for (Achievement_Slot* s : slots) {
    if (!s) continue;
    s->ReloadSlotData();
    if (s->achievementId != 0)
      Show(s->gameObject(), GetAchievementCompletion(s->achievementType, s->achievementId - 1));
  }
}

void AchievementManager::CountForAllTiers(Achievement achievement) {
  AchievementManager* m = instance;
  if (!m) return;
  for (int tier = 0; tier < 3; ++tier)
    m->SaveAchievementProgress(achievement, tier, m->GetAchievementProgress(achievement, tier) + 1);
}

// ---------------------------------------------------------------- row

void Achievement_Slot::Awake() {
  if (claimButton) claimButton->onClick.Add([this] { Claim(); });
}

void Achievement_Slot::OnEnable() {
  ReloadSlotData();
  const host::Texture* coinPicture = nullptr;
  const size_t currency = rewardCoinType == coinType::Coin ? 0 : rewardCoinType == coinType::Diamond ? 1 : 2;
  if (currency < coinsSpr.size()) coinPicture = coinsSpr[currency];
  for (host::ui::Image* image : coinImages)
    if (image && currency < 2) image->sprite = coinPicture;
  const size_t tier = achievementId <= 0 ? 0 : achievementId == 1 ? 1 : 2;
  if (cup && tier < cupsSpr.size()) cup->sprite = cupsSpr[tier];
  if (rewardRef && reward) rewardRef->SetText(reward->text());
}

void Achievement_Slot::ReloadSlotData() {
  AchievementManager* m = AchievementManager::instance;
  if (!m) return;
  achievementObjNumber = m->GetAchievementProgress(achievementType, achievementId);
  completedState = m->GetAchievementCompletion(achievementType, achievementId);
  if (completedState) {
    Show(rewardReferenceObject, false);
    Show(rewardButtonObject, true);
    Show(checkmarkObject, true);
    if (claimButton) claimButton->interactable = false;
  } else {
    if (achievementType == Achievement::AreaUnlock && (achievementId == 0 || achievementId == 1)) {
      const int stage = achievementId == 0 ? 6 : 12;
      GameManager* gm = GameManager::Instance;
      if (gm && gm->lastEvolutionDiscovered >= stage && achievementObjNumber != achievementMaxObjective) {
        host::Log::Info(host::Format("{0}, id {1}, completedState {2}",
                                     {AchievementName(achievementType), std::to_string(achievementId),
                                      completedState ? "True" : "False"}));
        m->SaveAchievementProgress(Achievement::AreaUnlock, achievementId, achievementMaxObjective);
        ReloadSlotData();
        return;
      }
    }
    if (achievementObjNumber < achievementMaxObjective) {
      Show(rewardReferenceObject, true);
      Show(rewardButtonObject, false);
      Show(checkmarkObject, false);
    } else {
      if (claimButton) claimButton->interactable = true;
      Show(rewardButtonObject, true);
      Show(rewardReferenceObject, false);
      Show(checkmarkObject, true);
    }
  }
  if (achievementObjNumber <= achievementMaxObjective) {
    if (sliderProgress)
      sliderProgress->SetText(std::to_string(achievementObjNumber) + "/" +
                              std::to_string(achievementMaxObjective));
    if (slider) {
      slider->maxValue = static_cast<float>(achievementMaxObjective);
      slider->SetValueWithoutNotify(static_cast<float>(achievementObjNumber));
    }
  }
}

void Achievement_Slot::Claim() {
  PlaySFX("buy");
  AchievementManager* m = AchievementManager::instance;
  if (!m) return;
  const int counter = m->GetAchievementProgress(achievementType, achievementId);
  const bool claimed = m->GetAchievementCompletion(achievementType, achievementId);
  if (counter >= achievementMaxObjective && !claimed) {
    if (EconomyManager::Instance && reward)
      EconomyManager::Instance->GiveMoneyQuantity(rewardCoinType, reward->text());
    m->SaveAchievementCompletion(achievementType, achievementId, true);
    completedState = true;
  }
  ReloadSlotData();
}
