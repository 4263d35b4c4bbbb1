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
namespace {

// A row: the cup, the description over the progress, the reward (shown as a reference, or on the
// claim button once the goal is met) and the check of a claimed reward.
constexpr float kRowHeight = 120.0f;
constexpr float kInset = 10.0f;
constexpr float kCupSize = 90.0f;
// 90 for the cup and 10 on either side of it put the texts at 110.
constexpr float kTextLeft = kCupSize + 2 * kInset;  // the texts start right of the cup
constexpr float kTextEnd = 0.55f;                   // share of the row the texts use
// The reward band starts at 0.58 of the row, just past the texts' end at 0.55.
constexpr float kRewardFrom = 0.58f, kRewardTo = 0.78f;
constexpr float kCoinIconSize = 60.0f;
constexpr host::Vector2 kClaimButton{220, 96};
constexpr float kCheckSize = 70.0f;
constexpr int kDescriptionSize = 34, kProgressSize = 30, kRewardSize = 36, kClaimSize = 38;

}  // namespace

// Requires content.economy to be set. The window's list ends up as the parent of all the slots,
// and the manager is given that list rather than the slots one by one.
AchievementManager* BuildAchievements(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel = AddWindow(scene, "AchievementsWindow", "AchievementsWindow", canvas, kListWindow,
                                      "LOGROS", "AchievementsWindowClose")
                                .panel;
  host::GameObject* list = RowList(scene, "AchievementsList", panel);
  FitToRows(panel, list);
  // The coin and cup pictures are loaded once, before the loop, and each slot receives the same
  // lists.
  std::vector<const host::Texture*> coins = {LoadTexture("sprites/icon_coin.png"),
                                             LoadTexture("sprites/icon_diamond.png")};
  // Bronze, silver and gold: each row shows the cup of its tier once it opens.
  std::vector<const host::Texture*> cups = {LoadTexture("sprites/cup_bronze.png"),
                                            LoadTexture("sprites/cup_silver.png"),
                                            LoadTexture("sprites/icon_achievements.png")};
  for (const AchievementRowContent& a : e.achievements) {
    // Kind and tier together form the suffix of the object names, so tiers of one achievement can
    // be told apart: tier 2 ends in "2".
    const std::string n = std::string(AchievementName(a.kind)) + std::to_string(a.tier);
    host::GameObject* row = AddRow(scene, "Row" + n, list, kRowHeight);
    // Left without a picture here; the slot gets this image together with the cup textures.
    host::ui::Image* cup = AddImage(
        Rect(scene, "Cup" + n, row, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kInset, 0}, {kCupSize, kCupSize}}),
        nullptr);
    // The negative width takes back what the left offset adds, so the text still ends at its
    // anchor. In a row 1000 wide it runs from 110 to 550, in the upper half; the progress text
    // uses the same span in the lower half.
    host::ui::Text* desc = InkLabel(scene, "AchievementDescription" + n, row,
                                    {{0, 0.5f}, {kTextEnd, 1}, {0, 0.5f}, {kTextLeft, 0}, {-kTextLeft, 0}},
                                    a.description, kDescriptionSize);
    // Starts empty because the progress is not known while the screen is built; the slot holds the
    // label as sliderProgress.
    host::ui::Text* progress =
        InkLabel(scene, "AchievementProgress" + n, row,
                 {{0, 0}, {kTextEnd, 0.5f}, {0, 0.5f}, {kTextLeft, 0}, {-kTextLeft, 0}}, "", kProgressSize);
    // An invisible holder for the icon and text of the reward, so both can be shown or hidden
    // through one object. In a row 1000 wide it spans 580 to 780.
    host::GameObject* reference = Rect(scene, "AchievementReward" + n, row,
                                       {{kRewardFrom, 0}, {kRewardTo, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    host::ui::Image* refIcon =
        AddImage(Rect(scene, "AchievementRewardIcon" + n, reference,
                      {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kCoinIconSize, kCoinIconSize}}),
                 nullptr);
    // The text begins 70 from the holder's left edge, 60 for the icon and 10 of space, and is
    // narrowed by the same 70.
    host::ui::Text* rewardRef =
        InkLabel(scene, "AchievementRewardText" + n, reference,
                 {{0, 0}, {1, 1}, {0, 0.5f}, {kCoinIconSize + kInset, 0}, {-kCoinIconSize - kInset, 0}},
                 a.reward, kRewardSize);
    // Anchored to the right edge of the row and pulled in by 10, so it keeps its size and margin
    // at any row width.
    host::ui::Button* claim =
        AddButton(scene, "Claim" + n, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kInset, 0}, kClaimButton},
                  "sprites/button_orange.png");
    host::ui::Image* claimIcon =
        AddImage(Rect(scene, "ClaimIcon" + n, claim->gameObject(),
                      {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kInset, 0}, {kCoinIconSize, kCoinIconSize}}),
                 nullptr);
    // The icon on the button starts at 10 and ends at 70, so a text starting at 75 leaves a gap of
    // 5.
    const float claimTextLeft = kCoinIconSize + 15.0f;
    // Shows the same reward string as the reference text; the two labels must be changed together.
    host::ui::Text* reward =
        Label(scene, "ClaimText" + n, claim->gameObject(),
              {{0, 0}, {1, 1}, {0, 0.5f}, {claimTextLeft, 0}, {-claimTextLeft, 0}}, a.reward, kClaimSize);
    // Stands at the left end of the reward band, the same place where the reference begins.
    host::GameObject* check =
        Rect(scene, "Check" + n, row,
             {{kRewardFrom, 0.5f}, {kRewardFrom, 0.5f}, {0, 0.5f}, {0, 0}, {kCheckSize, kCheckSize}});
    AddImage(check, "sprites/icon_check.png");
    // The slot receives pointers to objects created in this pass of the loop, so this step has to
    // come after all of them.
    row->AddComponentWith<Achievement_Slot>([&](Achievement_Slot& s) {
      s.achievementType = a.kind;
      s.rewardCoinType = a.currency;
      s.achievementId = a.tier;
      s.achievementMaxObjective = a.goal;
      // The check, the reference and the claim button are handed over as whole objects, one for
      // each state the reward can be in.
      s.checkmarkObject = check;
      s.rewardReferenceObject = reference;
      s.rewardButtonObject = claim->gameObject();
      s.claimButton = claim;
      s.description = desc;
      s.sliderProgress = progress;
      s.reward = reward;
      s.rewardRef = rewardRef;
      // The reference's icon comes first, the claim button's second; both need a coin picture, as
      // neither was given one above.
      s.coinImages = {refIcon, claimIcon};
      s.cup = cup;
      s.coinsSpr = coins;
      s.cupsSpr = cups;
    });
  }
  // The manager is created without a parent, outside the window, so hiding the window does not
  // deactivate it. It comes last, when the list already holds its rows.
  return scene.CreateObject("AchievementManager")
      ->AddComponentWith<AchievementManager>([&](AchievementManager& m) { m.achievementSlotsParent = list; });
}

}  // namespace scene
