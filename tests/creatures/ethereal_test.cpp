// The ethereal line: creation by the first top-stage merge, progress, the next stage, the full line
// that refuses further merges, and the stored line at start.
#include <gtest/gtest.h>

#include "creatures/ethereal_pux.h"
#include "host/log.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "merge_env.h"

namespace {

using test::MergeGame;

class Ethereal : public MergeGame {
 protected:
  // Two Puxes of the last ordinary stage, merged in the watched area 2.
  void FeedOnce() {
    m.rig->ChangeWorldView(0, 2);
    Pux* a = Spawn(17, {39, 0.5f, 0});
    Pux* b = Spawn(17, {41, 0.5f, 0});
    ASSERT_TRUE(m.merger->CanCombine(a, b));
    m.merger->Combine(a, b);
    m.splash->evolutionInProgress = false;  // each feed as if the previous splash had ended
  }
  const std::optional<EtherealPuxData>& Record() const {
    return m.gm->gameData.worldData[0].StoredEtherealPux;
  }
  EtherealPux* Live() const {
    return Record() && Record()->puxEtherealObject ? Record()->puxEtherealObject->GetComponent<EtherealPux>()
                                                   : nullptr;
  }
};

TEST_F(Ethereal, TheFirstTopStageMergeCreatesStageZeroAndShowsIt) {
  host::LogCapture log;
  FeedOnce();
  EXPECT_TRUE(StagesIn(2).empty());
  ASSERT_TRUE(Record().has_value());
  EXPECT_EQ(Record()->etherealEvolutionIndex, 0);
  EXPECT_EQ(Record()->etherealEvolutionProgress, 0);
  ASSERT_NE(Live(), nullptr);
  EXPECT_EQ(Live()->transform()->position(), host::Vector3(60.0f, 0.5f, 0.0f));
  EXPECT_EQ(host::Prefs::GetInt("lastEtherealDiscovered"), 0);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered"), 18);
  EXPECT_EQ(m.rig->areaBeingWatched, 3);
  EXPECT_EQ(m.merger->_cachedEthereal, Live());
  EXPECT_TRUE(log.Has("Max evolution reached"));
  EXPECT_EQ(test::Plays("evosound2"), 0);
  EXPECT_NE(env.SaveText()->find(
                R"("StoredEtherealPux":{"etherealEvolutionIndex":0,"etherealEvolutionProgress":0})"),
            std::string::npos);
}

TEST_F(Ethereal, TheLineGrowsStageByStageUntilFullAndThenRefuses) {
  FeedOnce();  // stage 0 at 0 / 2
  FeedOnce();  // 1 / 2
  EXPECT_EQ(Record()->etherealEvolutionIndex, 0);
  EXPECT_EQ(Record()->etherealEvolutionProgress, 1);
  EtherealPux* stage0 = Live();
  FeedOnce();  // replaced by stage 1 at 0 / 2
  EXPECT_FALSE(stage0->gameObject()->activeSelf());
  EXPECT_EQ(Record()->etherealEvolutionIndex, 1);
  EXPECT_EQ(Live()->currentEvolutions, 0);
  EXPECT_EQ(m.gm->lastEtherealDiscovered, 1);
  FeedOnce();
  FeedOnce();  // stage 2 at 0 / 2: the last one
  EXPECT_EQ(Record()->etherealEvolutionIndex, 2);
  FeedOnce();
  FeedOnce();  // 2 / 2: full, no new stage
  EXPECT_EQ(Record()->etherealEvolutionIndex, 2);
  EXPECT_EQ(Record()->etherealEvolutionProgress, 2);
  EXPECT_TRUE(Live()->CanEvolve());

  host::LogCapture log;
  Pux* a = Spawn(17, {39, 0.5f, 0});
  Pux* b = Spawn(17, {41, 0.5f, 0});
  EXPECT_FALSE(m.merger->CanCombine(a, b));
  EXPECT_TRUE(log.Has("No hay mas evoluciones ethereas"));
  // Lower stages still merge.
  Pux* c = Spawn(12, {39, 0.5f, 2});
  Pux* d = Spawn(12, {41, 0.5f, 2});
  EXPECT_TRUE(m.merger->CanCombine(c, d));
}

TEST_F(Ethereal, TheProgressBarFollowsTheLine) {
  FeedOnce();
  host::GameObject* barObject = w.Create("Bar");
  barObject->AddComponent<host::ui::RectTransform>();
  auto* slider = barObject->AddComponent<host::ui::Slider>();
  auto* text = w.Create("BarText", barObject->transform())->AddComponent<host::ui::Text>();
  auto* bar = barObject->AddComponentWith<EtherealPuxProgressBar>([&](EtherealPuxProgressBar& p) {
    p.slider = slider;
    p.text = text;
    p.etherealPux = Live();
  });
  w.Step();
  EXPECT_EQ(text->text(), "0 / 2");
  FeedOnce();
  EXPECT_EQ(text->text(), "1 / 2");
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(slider->maxValue, 2.0f);
  (void)bar;
}

// A stored world the board has no record for: the ethereal line cannot take the two, so they stay,
// as they do when an ordinary merge cannot make its result.
TEST_F(Ethereal, ATopStageMergeThatTheLineCannotTakeKeepsBothPuxes) {
  m.gm->SetCurrentWorld(1);  // as "currentWorld" 1 from an earlier run would
  m.rig->ChangeWorldView(0, 2);
  Pux* a = Spawn(17, {39, 0.5f, 0});
  Pux* b = Spawn(17, {41, 0.5f, 0});
  ASSERT_TRUE(m.merger->CanCombine(a, b));
  host::LogCapture log;
  m.merger->Combine(a, b);
  EXPECT_EQ(StagesIn(2), (std::vector<int>{17, 17}));
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_FALSE(Record().has_value());
  EXPECT_TRUE(log.HasError("the two stay"));
}

// A start from a save file written before the world exists.
class EtherealStart : public testing::Test {
 protected:
  test::GameEnv env;
};

TEST_F(EtherealStart, AStoredLineComesBackWithoutSplashOrCameraMove) {
  env.WriteSave(R"({"worldData":[{"AreaData":[{"StoredPux":[]},{"StoredPux":[]},{"StoredPux":[]}],)"
                R"("StoredEtherealPux":{"etherealEvolutionIndex":2,"etherealEvolutionProgress":1}}]})");
  TestWorld w2;
  host::AudioSystem audio2{host::CreateNullAudioBackend()};
  host::Prefs::SetInt("Tutorial", 1);
  host::Prefs::SetInt("lastEtherealDiscovered", 2);
  test::MergeBoard m2 = test::BuildMergeBoard(w2);
  w2.Step();
  const auto& rec = m2.gm->gameData.worldData[0].StoredEtherealPux;
  ASSERT_TRUE(rec.has_value());
  auto* e = rec->puxEtherealObject->GetComponent<EtherealPux>();
  EXPECT_EQ(e->evolutionIndex, 18 + 2);
  EXPECT_EQ(e->currentEvolutions, 1);
  EXPECT_EQ(e->transform()->position(), host::Vector3(60.0f, 0.5f, 0.0f));
  EXPECT_FALSE(m2.splash->evolutionInProgress);
  EXPECT_EQ(m2.rig->areaBeingWatched, 0);
}

TEST_F(EtherealStart, AStoredStageThatDoesNotExistIsDropped) {
  env.WriteSave(R"({"worldData":[{"AreaData":[],"StoredEtherealPux":{"etherealEvolutionIndex":7,)"
                R"("etherealEvolutionProgress":1}}]})");
  TestWorld w2;
  host::Prefs::SetInt("Tutorial", 1);
  host::LogCapture log;
  test::MergeBoard m2 = test::BuildMergeBoard(w2);
  w2.Step();
  EXPECT_FALSE(m2.gm->gameData.worldData[0].StoredEtherealPux.has_value());
  EXPECT_TRUE(log.HasError("ethereal stage 7"));
}

}  // namespace
