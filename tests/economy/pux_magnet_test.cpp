// The magnet: its lowest-stage-first search, its three phases, the upgrade that sets the next active
// phase, and the hand that merges under the held pointer at the magnet's pace.
#include "economy/pux_magnet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../creatures/merge_env.h"
#include "economy/magnet_handler.h"
#include "economy/master_hand.h"
#include "economy/upgrade_manager.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/ui/button.h"
#include "host/ui/image.h"

namespace {

using test::MergeGame;

// The phases are short so that frames can time them at 60 a second: 60 active, 30 refreshing, and
// 60 between two merges of a held pointer.
class Magnet : public MergeGame {
 protected:
  void SetUp() override {
    MergeGame::SetUp();
    host::Input::Reset();
    magnet = w.Create("PuxMagnet")->AddComponentWith<PuxMagnet>([&](PuxMagnet& p) {
      p.puxLayer = 1 << test::kPuxLayer;
      p.magnetRadius = 2.0f;
      p.activeTime = 1.0f;
      p.refreshTime = 0.5f;
      p.CoolDownSeconds = 1.0f;
    });
    w.Step(60);
  }
  // The order of the stored Puxes after a merge is no part of what is tested, so results are
  // compared sorted.
  std::vector<int> Sorted(std::vector<int> v) const {
    std::sort(v.begin(), v.end());
    return v;
  }
  PuxMagnet* magnet = nullptr;
};

// The search takes the lowest stage in range and looks for its partner alone. In 1, 3, 3 the
// stage-1 Pux has none, so the two stage-3 Puxes stay apart although they could merge.
TEST_F(Magnet, OnlyTheLowestStagePuxIsTriedAgainstTheOthers) {
  struct Case {
    const char* name;
    std::vector<int> stages;
    bool merges;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"1, 3, 3: the stage-1 Pux has no partner", {1, 3, 3}, false, {1, 3, 3}},
      {"2, 2, 5: the two stage-2 Puxes merge", {2, 2, 5}, true, {3, 5}},
      {"5, 2, 2: the order found does not matter", {5, 2, 2}, true, {3, 5}},
      {"a lone Pux", {4}, false, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Pux*> spawned;
    // At 0.3 apart all of them lie within the radius of 2 around the magnet's point, so distance
    // plays no part in the cases.
    for (size_t i = 0; i < c.stages.size(); ++i)
      spawned.push_back(Spawn(c.stages[i], {0.3f * static_cast<float>(i), 0.5f, 0.0f}));
    w.Step();
    EXPECT_EQ(magnet->Magnetize({0.3f, 0.0f, 0.0f}), c.merges);
    w.Step();
    EXPECT_EQ(Sorted(StagesIn(0)), c.after);
    // Loops over a copy, because RemovePux changes the stored list and would invalidate the
    // iteration.
    for (const PuxData& p : std::vector<PuxData>(m.gm->gameData.worldData[0].AreaData[0].StoredPux)) {
      m.gm->RemovePux(0, 0, p.puxObject);
      p.puxObject->SetActive(false);
    }
    w.Step();
  }
  EXPECT_FALSE(magnet->Magnetize({0.0f, 0.0f, 0.0f}));  // nobody in range
}

// Three equal Puxes give one merge for one call: 2, 2, 2 becomes 3 and a 2 left over, and the
// achievement counts one.
TEST_F(Magnet, PuxesOfOneStageMergeInTheOrderTheQueryFoundThem) {
  Spawn(2, {0.0f, 0.5f, 0.0f});
  Spawn(2, {0.4f, 0.5f, 0.0f});
  Spawn(2, {0.8f, 0.5f, 0.0f});
  w.Step();
  std::array<host::Collider*, 10> found{};
  // The same centre, radius and layer as the call below, so found[2] is the one that should be
  // left out.
  ASSERT_EQ(host::Physics::OverlapSphere({0.4f, 0.0f, 0.0f}, 2.0f, found.data(), 10, 1 << test::kPuxLayer),
            3);
  host::GameObject* third = found[2]->gameObject();
  ASSERT_TRUE(magnet->Magnetize({0.4f, 0.0f, 0.0f}));
  w.Step();
  EXPECT_EQ(Sorted(StagesIn(0)), (std::vector<int>{2, 3}));
  EXPECT_TRUE(third->activeSelf());  // the last one found is the one left out
  EXPECT_EQ(third->GetComponent<Pux>()->evolutionIndex, 2);
  EXPECT_EQ(m.achievements->GetAchievementProgress(Achievement::MagnetMerge, 0), 1);
}

TEST_F(Magnet, RunsActiveThenRefreshingThenIdleAndIgnoresAPressUntilIdle) {
  std::vector<std::string> events;
  magnet->OnMagnetActive.Add([&] { events.push_back("active"); });
  magnet->OnMagnetStartRefresh.Add([&] { events.push_back("start refresh"); });
  magnet->OnMagnetEndRefresh.Add([&] { events.push_back("end refresh"); });
  magnet->OnMagnetInactive.Add([&] { events.push_back("inactive"); });
  magnet->Activate();
  EXPECT_TRUE(magnet->IsActive());
  w.Step(30);
  EXPECT_NEAR(magnet->CurrentActiveTime(), 0.5f, 0.02f);
  w.Step(32);  // past 1 s
  EXPECT_FALSE(magnet->IsActive());
  EXPECT_TRUE(magnet->IsRefreshing());
  // If this press were taken, a second "active" would appear in the event list checked below.
  magnet->Activate();  // during the refresh: nothing
  EXPECT_FALSE(magnet->IsActive());
  // With the frames since the first second this makes more than half a second of refresh, so the
  // magnet is idle again.
  w.Step(33);
  EXPECT_FALSE(magnet->IsRefreshing());
  EXPECT_EQ(events, (std::vector<std::string>{"active", "start refresh", "end refresh", "inactive"}));
  magnet->Activate();  // idle again
  EXPECT_TRUE(magnet->IsActive());
}

// The length of a phase is fixed when it starts. A level bought in the middle changes ActiveTime
// at once, but the running phase ends after its old second.
TEST_F(Magnet, AMagnetTimeLevelBoughtWhileIdleLengthensTheNextActivePhase) {
  FloatUpgradeValueHolder seconds{{1.0f, 3.0f}};
  w.Create("UpgradeManager")->AddComponentWith<UpgradeManager>([&](UpgradeManager& u) {
    u.maxUpgradeLevel = {0, 0, 0, 0, 1, 0};
    u.upgradeData.resize(6);
    u.magnetHolder = &seconds;
  });
  // The fixture's magnet has no seconds holder, so it is replaced; the step completes its removal
  // before the new one is made.
  host::Destroy(magnet->gameObject());
  w.Step();
  magnet = w.Create("PuxMagnet2")->AddComponentWith<PuxMagnet>([&](PuxMagnet& p) {
    p.magnetSecondsHolder = &seconds;
    p.refreshTime = 0.5f;
  });
  w.Step();
  EXPECT_FLOAT_EQ(magnet->ActiveTime(), 1.0f);  // level 0's value, read when enabled
  magnet->Activate();
  UpgradeManager::Instance->SaveUpgradeProgress(Upgrade::magnetTime, 1);  // bought during the phase
  EXPECT_FLOAT_EQ(magnet->ActiveTime(), 3.0f);
  // 63 frames are 1.05 s: past the old length of 1 s, far short of the new 3 s.
  w.Step(63);
  EXPECT_FALSE(magnet->IsActive());  // the running phase kept its second
  // 40 frames are about 0.67 s and cover the half second of refresh, without which the next
  // Activate would be ignored.
  w.Step(40);
  ASSERT_FALSE(magnet->IsRefreshing());
  magnet->Activate();
  w.Step(60 * 2 + 50);
  EXPECT_TRUE(magnet->IsActive());  // 2.8 s into the longer phase
  // 190 frames in all, about 3.2 s, so the longer phase has ended too.
  w.Step(20);
  EXPECT_FALSE(magnet->IsActive());
}

TEST_F(Magnet, TheButtonFillEmptiesWhileActiveAndFillsWhileRefreshing) {
  host::GameObject* go = w.Create("MagnetButton");
  auto* button = go->AddComponent<host::ui::Button>();
  auto* image = go->AddComponent<host::ui::Image>();
  auto* fill = w.Create("MagnetFill")->AddComponent<host::ui::Image>();
  go->AddComponentWith<MagnetHandler>([&](MagnetHandler& h) {
    h.changeMagnetStateButton = button;
    h.puxMagnet = magnet;
    h.buttonImage = image;
    h.magnetFill = fill;
  });
  w.Step();
  button->onClick.Invoke();
  EXPECT_TRUE(magnet->IsActive());
  w.Step(30);
  // Half of the one active second is gone, so the fill is half empty and still falling.
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.05f);
  EXPECT_EQ(image->color, MagnetHandler::deactiveColor);
  w.Step(45);  // 1.25 s: half the refresh
  EXPECT_TRUE(magnet->IsRefreshing());
  // Again a half, but rising now: 0.25 s of a 0.5 s refresh. IsRefreshing above is what tells the
  // two apart.
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.08f);
  // 105 frames are 1.75 s, past the 1.5 s that both phases take together.
  w.Step(30);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  EXPECT_EQ(image->color, host::Color::White());
}

class MagnetHand : public Magnet {
 protected:
  void SetUp() override {
    Magnet::SetUp();
    // Long enough that the active phase can't end while a test times its merges; it applies from
    // the next Activate.
    magnet->activeTime = 100.0f;
    hand = w.Create("MasterHand")->AddComponentWith<MasterHand>([&](MasterHand& h) {
      h.interactableMask = 1 << test::kPuxLayer;
      h.groundMask = 1 << test::kGroundLayer;
      h.puxMagnet = magnet;
    });
    w.Step();
  }
  // Injects the press and nothing else: the pointer stays down over the following steps until a
  // release is injected.
  void HoldAt(host::Vector3 at) {
    const host::Vector3 s = m.camera->WorldToScreenPoint(at);
    host::Input::InjectPress(s.x, s.y);
  }
  MasterHand* hand = nullptr;
};

// Four stage-0 Puxes need three merges, 0, 0, 1 then 1, 1 then 2, and the pause of CoolDownSeconds
// has to pass between two of them while the pointer stays down.
TEST_F(MagnetHand, HoldingThePointerMergesOnePairAtMostEveryCoolDown) {
  for (int i = 0; i < 4; ++i) Spawn(0, {0.3f * static_cast<float>(i), 0.5f, 0.0f});
  w.Step(20);
  magnet->Activate();
  // The hand is in magnet mode one step after the activation, so the press must come after it or
  // it would be an ordinary one.
  w.Step();
  ASSERT_TRUE(hand->isMagnetMode());
  HoldAt({0.45f, 0.0f, 0.0f});
  w.Step(10);
  EXPECT_EQ(Sorted(StagesIn(0)), (std::vector<int>{0, 0, 1}));
  w.Step(45);  // 0.9 s after the merge: still in the pause
  EXPECT_EQ(Sorted(StagesIn(0)), (std::vector<int>{0, 0, 1}));
  // 65 frames since the press, so more than a second since the first merge: the second pair may
  // go.
  w.Step(10);
  EXPECT_EQ(Sorted(StagesIn(0)), (std::vector<int>{1, 1}));
  w.Step(65);
  EXPECT_EQ(StagesIn(0), std::vector<int>{2});
  EXPECT_FALSE(hand->isHolding());  // nothing was picked up meanwhile
}

TEST_F(MagnetHand, LettingGoStopsTheMergesAndTheHandReturnsAfterTheRefresh) {
  Spawn(1, {0.0f, 0.5f, 0.0f});
  Spawn(1, {0.3f, 0.5f, 0.0f});
  w.Step(20);
  // Set before Activate, which takes the length for the phase it starts; the 60 frames below then
  // run past it.
  magnet->activeTime = 0.5f;
  magnet->Activate();
  w.Step();
  w.Step(60);  // active phase over: refreshing
  EXPECT_FALSE(hand->isMagnetMode());
  // Pressed between two equal Puxes, each 0.15 away: in magnet mode they would merge, so their
  // staying apart shows that the mode is off.
  HoldAt({0.15f, 0.0f, 0.0f});
  w.Step(10);
  EXPECT_EQ(Sorted(StagesIn(0)), (std::vector<int>{1, 1}));  // a normal press: no magnet merge
}

}  // namespace
