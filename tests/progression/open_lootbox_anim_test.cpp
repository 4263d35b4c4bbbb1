// The lootbox window: the show reveals the caller's stage, an evolve raises it once, the claim grants.
#include "progression/open_lootbox_anim.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "test_world.h"

namespace {

class LootboxTest : public testing::Test {
 protected:
  void SetUp() override {
    panel = w.Create("LootboxPanel");
    // Closed at first, so the tests can see OpenLootbox open it.
    panel->SetActive(false);
    host::GameObject* boxObject = w.Create("Box", panel->transform());
    box = boxObject->AddComponent<host::ui::RectTransform>();
    evoButton = w.Create("EvolveButton", panel->transform());
    host::GameObject* prev = w.Create("Preview", panel->transform());
    prev->AddComponent<host::ui::RectTransform>();
    preview = prev->AddComponent<host::ui::Image>();
    anim = w.Create("Lootbox")->AddComponentWith<OpenLootboxAnim>([&](OpenLootboxAnim& a) {
      a.panel = panel;
      a.box = box;
      a.glow = w.Create("Glow", panel->transform())->AddComponent<host::ui::CanvasGroup>();
      a.buttons = w.Create("Buttons", panel->transform())->AddComponent<host::ui::CanvasGroup>();
      a.evolutionPrev = preview;
      a.evoButton = evoButton;
      // A picture's index is its stage. The vector owns the textures while the component gets
      // plain pointers, so comparing pointers is enough to tell which stage is shown.
      for (int i = 0; i < 8; ++i) {
        pictures.push_back(
            std::make_unique<host::Texture>("stage" + std::to_string(i), 1, 1, std::vector<uint8_t>(4, 255)));
        a.evolutions.push_back(pictures.back().get());
      }
    });
  }
  // Runs the show, noting every stage it displays.
  std::vector<int> RunShow(float seconds) {
    std::vector<int> shown;
    // Counts 60 frames to the second, so 6.0 seconds are 360 steps.
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      w.Step();
      // Only changes are noted; a stage held for many frames appears once.
      if (shown.empty() || shown.back() != anim->displayedEvo()) shown.push_back(anim->displayedEvo());
    }
    return shown;
  }
  TestWorld w{5};
  std::vector<std::unique_ptr<host::Texture>> pictures;
  host::GameObject* panel = nullptr;
  host::GameObject* evoButton = nullptr;
  host::ui::RectTransform* box = nullptr;
  host::ui::Image* preview = nullptr;
  OpenLootboxAnim* anim = nullptr;
};

TEST_F(LootboxTest, TheShowEndsOnTheCallersStageAndTheClaimGrantsIt) {
  // -1 is no stage, so it shows when the callback was not called.
  int granted = -1;
  anim->OpenLootbox(6, 2, [&](int stage) { granted = stage; });
  EXPECT_TRUE(panel->activeSelf());
  // The buttons stay blocked until the show is over, so the prize cannot be claimed halfway.
  EXPECT_FALSE(anim->buttons->interactable);
  RunShow(6.0f);
  EXPECT_EQ(anim->displayedEvo(), 2);
  EXPECT_EQ(preview->sprite, pictures[2].get());
  EXPECT_TRUE(anim->buttons->interactable);
  anim->Claim();
  EXPECT_EQ(granted, 2);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(LootboxTest, WithRangeTwoTheSpinAlternatesBetweenOneAndZero) {
  anim->OpenLootbox(2, 1, nullptr);
  std::vector<int> shown = RunShow(4.8f);
  ASSERT_GE(shown.size(), 10u);
  EXPECT_EQ(shown[0], -1);  // cleared while the box drops in
  // Expects -1, 1, 0, 1, 0 and so on, so odd positions hold 1. The last entry is left out because
  // it may be the landing on the winner and not part of the alternation.
  for (size_t i = 1; i + 1 < shown.size(); ++i) EXPECT_EQ(shown[i], i % 2 == 1 ? 1 : 0) << i;
}

TEST_F(LootboxTest, AnEvolveRaisesTheStageOnceAndHidesTheOffer) {
  int granted = -1;
  anim->OpenLootbox(6, 3, [&](int stage) { granted = stage; });
  RunShow(6.0f);
  anim->EvolveRewarded();
  // Stage 3 becomes 4, and the claim below has to grant the raised stage and not the one passed
  // in.
  EXPECT_EQ(anim->displayedEvo(), 4);
  EXPECT_FALSE(evoButton->activeSelf());
  anim->Claim();
  EXPECT_EQ(granted, 4);
  anim->OpenLootbox(6, 1, nullptr);
  // The offer was hidden by the evolve and comes back with the next box.
  EXPECT_TRUE(evoButton->activeSelf());
}

TEST_F(LootboxTest, ANewOpeningDuringTheShowRestartsItWithTheNewWinner) {
  int granted = -1;
  anim->OpenLootbox(6, 2, [&](int stage) { granted = stage; });
  RunShow(2.0f);
  // Multiplying by 10 tells the callbacks apart: 40 can only come from the second one with its own
  // winner, 4.
  anim->OpenLootbox(6, 4, [&](int stage) { granted = stage * 10; });
  EXPECT_FALSE(anim->buttons->interactable);
  RunShow(5.0f);
  // Seven seconds after the first opening, when the first show would be over, but only five into
  // the second.
  EXPECT_FALSE(anim->buttons->interactable) << "the new show is not over yet";
  RunShow(1.0f);
  EXPECT_EQ(anim->displayedEvo(), 4);
  anim->Claim();
  EXPECT_EQ(granted, 40);
}

TEST_F(LootboxTest, ClaimBeforeAnyOpeningDoesNothing) {
  // Opened by hand, because a claim that wrongly went through would show by closing it.
  panel->SetActive(true);
  anim->Claim();
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
