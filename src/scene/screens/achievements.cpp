// Los logros: one row per tier of each achievement, with its progress and its reward to claim.
#include <string>
#include <vector>

#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "progression/achievement_manager.h"
#include "scene/content.h"
#include "scene/economy_content.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {

AchievementManager* BuildAchievements(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel = AddWindow(scene, "AchievementsWindow", "AchievementsWindow", canvas, kListWindow, "LOGROS",
                                     "AchievementsWindowClose")
                               .panel;
  host::GameObject* list = RowList(scene, "AchievementsList", panel, 10.0f);
  std::vector<const host::Texture*> coins = {LoadTexture("sprites/icon_coin.png"),
                                             LoadTexture("sprites/icon_diamond.png")};
  for (const AchievementRowContent& a : e.achievements) {
    const std::string n = std::string(AchievementName(a.kind)) + std::to_string(a.tier);
    host::GameObject* row = RowRect(scene, "Row" + n, list, 120.0f);
    AddImage(row, "sprites/panel_inner.png", {1, 1, 1, 0.9f});
    host::ui::Image* cup =
        AddImage(Rect(scene, "Cup" + n, row, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {90, 90}}),
                 "sprites/icon_achievements.png");
    host::ui::Text* desc = Label(scene, "AchievementDescription" + n, row,
                                 {{0, 0.5f}, {0.55f, 1}, {0, 0.5f}, {110, 0}, {-110, 0}}, a.description, 34);
    desc->color = kInk;
    host::ui::Text* progress = Label(scene, "AchievementProgress" + n, row,
                                     {{0, 0}, {0.55f, 0.5f}, {0, 0.5f}, {110, 0}, {-110, 0}}, "", 30);
    progress->color = kInk;
    host::GameObject* reference =
        Rect(scene, "AchievementReward" + n, row, {{0.58f, 0}, {0.78f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    host::ui::Image* refIcon = AddImage(Rect(scene, "AchievementRewardIcon" + n, reference,
                                             {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60}}),
                                        nullptr);
    host::ui::Text* rewardRef = Label(scene, "AchievementRewardText" + n, reference,
                                      {{0, 0}, {1, 1}, {0, 0.5f}, {70, 0}, {-70, 0}}, a.reward, 36);
    rewardRef->color = kInk;
    host::ui::Button* claim =
        AddButton(scene, "Claim" + n, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {220, 96}}, "sprites/button_orange.png");
    host::ui::Image* claimIcon = AddImage(Rect(scene, "ClaimIcon" + n, claim->gameObject(),
                                               {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {60, 60}}),
                                          nullptr);
    host::ui::Text* reward = Label(scene, "ClaimText" + n, claim->gameObject(),
                                   {{0, 0}, {1, 1}, {0, 0.5f}, {75, 0}, {-75, 0}}, a.reward, 38);
    host::GameObject* check =
        Rect(scene, "Check" + n, row, {{0.78f, 0.5f}, {0.78f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70}});
    AddImage(check, "sprites/icon_check.png");
    row->AddComponentWith<Achievement_Slot>([&](Achievement_Slot& s) {
      s.achievementType = a.kind;
      s.rewardCoinType = a.currency;
      s.achievementId = a.tier;
      s.achievementMaxObjective = a.goal;
      s.checkmarkObject = check;
      s.rewardReferenceObject = reference;
      s.rewardButtonObject = claim->gameObject();
      s.claimButton = claim;
      s.description = desc;
      s.sliderProgress = progress;
      s.reward = reward;
      s.rewardRef = rewardRef;
      s.coinImages = {refIcon, claimIcon};
      s.cup = cup;
      s.coinsSpr = coins;
    });
  }
  return scene.CreateObject("AchievementManager")
      ->AddComponentWith<AchievementManager>([&](AchievementManager& m) { m.achievementSlotsParent = list; });
}

}  // namespace scene
