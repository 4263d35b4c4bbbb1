// Adding and removing Puxes on the board record, area placement, and the area volumes.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "core/object_activators.h"
#include "game_env.h"
#include "host/log.h"

namespace {

using test::Board;
using test::BuildBoard;
using test::GameEnv;

// Runs the board tests as a returning player, so the first frame starts normal play with an empty
// board instead of the tutorial.
class BoardTest : public test::StartedGame {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which runs the first frame; the game manager picks tutorial
    // or normal play there.
    host::Prefs::SetInt("Tutorial", 1);
    StartedGame::SetUp();
  }
  // Counts the entries in the record of world 0, not the objects in the scene. The area must
  // exist, since the index is not checked.
  int StoredIn(int area) const {
    return static_cast<int>(b.gm->gameData.worldData[0].AreaData[static_cast<size_t>(area)].StoredPux.size());
  }
};

// The caller gives no area: stage 8 with six stages per area has a template in area 1 (8 / 6), and
// the new entry must land there. SaveText commits the pending board before it reads the file.
TEST_F(BoardTest, SpawnNewPuxRecordsInTheTemplatesAreaAndSaves) {
  host::GameObject* pux = b.gm->SpawnNewPux(0, 8);
  ASSERT_NE(pux, nullptr);
  EXPECT_TRUE(pux->activeSelf());
  EXPECT_EQ(StoredIn(1), 1);
  EXPECT_EQ(b.gm->gameData.worldData[0].AreaData[1].StoredPux[0].puxObject, pux);
  EXPECT_NE(env.SaveText()->find(R"({"StoredPux":[{"evolutionIndex":8}]})"), std::string::npos);
}

// Both Puxes have stage 1, so the entry to remove can be told only by its object; c must be the
// one left.
TEST_F(BoardTest, RemovePuxRemovesTheFirstMatchAndAlwaysSaves) {
  host::GameObject* a = b.gm->SpawnNewPux(0, 1);
  host::GameObject* c = b.gm->SpawnNewPux(0, 1);
  b.gm->RemovePux(0, 0, a);
  ASSERT_EQ(StoredIn(0), 1);
  EXPECT_EQ(b.gm->gameData.worldData[0].AreaData[0].StoredPux[0].puxObject, c);
  // With the file gone, its return shows that a removal without a match still saves.
  host::DataFolder::Delete("savedata.pux");
  b.gm->RemovePux(0, 0, a);  // not recorded: nothing changes, the file is written anyway
  EXPECT_EQ(StoredIn(0), 1);
  EXPECT_TRUE(env.SaveText().has_value());
  b.gm->RemovePux(0, 7, c);  // an area that does not exist
  EXPECT_EQ(StoredIn(0), 1);
}

// Stage 4 belongs to area 0, and the position is checked with height included. The stored counter
// reads 2 after the first purchase and 3 after the second, so counting starts from 1.
TEST_F(BoardTest, SpawnBoughtPuxCountsAnnouncesAndPlacesInItsArea) {
  int announced = 0;
  auto token = GameManager::OnPuxBuyed.Add([&] { ++announced; });
  host::GameObject* pux = b.gm->SpawnBoughtPux(0, 4);
  // The event is static and the handler holds a reference to a local, so it has to be removed
  // before the test ends.
  GameManager::OnPuxBuyed.Remove(token);
  EXPECT_EQ(host::Prefs::GetInt("PUX4BOUGHT"), 2);
  EXPECT_EQ(announced, 1);
  ASSERT_NE(pux, nullptr);
  EXPECT_TRUE(b.areas->IsInside(pux->transform()->position(), 0, 0, true));
  b.gm->SpawnBoughtPux(0, 4);
  EXPECT_EQ(host::Prefs::GetInt("PUX4BOUGHT"), 3);
}

// The board has pools for stages 0 to 17 of world 0, so stage 30 and world 3 both find none. Each
// refusal returns null, records nothing and logs one error.
TEST_F(BoardTest, AStageWithoutAPoolAddsNothing) {
  host::LogCapture log;
  EXPECT_EQ(b.gm->SpawnNewPux(0, 30), nullptr);
  EXPECT_EQ(b.gm->SpawnNewPux(3, 1), nullptr);
  EXPECT_EQ(StoredIn(0) + StoredIn(1) + StoredIn(2), 0);
  EXPECT_EQ(log.ErrorCount(), 2);
}

// One area record grows to the board's three, while a list of four keeps its surplus record, so
// loading does not shorten a longer list.
TEST_F(BoardTest, MissingAreaRecordsAreAppended) {
  GameData data;
  data.worldData.resize(1);
  data.worldData[0].AreaData.resize(1);
  b.gm->SpawnAreasFromWorld(data, 0);
  EXPECT_EQ(data.worldData[0].AreaData.size(), 3u);
  data.worldData[0].AreaData.resize(4);
  b.gm->SpawnAreasFromWorld(data, 0);
  EXPECT_EQ(data.worldData[0].AreaData.size(), 4u);
}

TEST_F(BoardTest, EachRebuiltPuxSavesOnce) {
  // The entries look as they do after a load: stages are known but the objects are still null.
  // Entry i holds stage i, which is why both arguments below are i.
  b.gm->gameData.worldData[0].AreaData[0].StoredPux = {{nullptr, 0}, {nullptr, 1}, {nullptr, 2}};
  int writes = 0;
  // Count writes through the file's content changing from a marker.
  for (int i = 0; i < 3; ++i) {
    // The marker is put back before each call, so a call that did not save would leave it in place
    // and the count would end below 3.
    host::DataFolder::Write("savedata.pux", "marker");
    b.gm->SpawnNewPuxFromLoad(0, i, i);
    writes += *env.SaveText() != "marker";
  }
  EXPECT_EQ(writes, 3);
  for (const PuxData& p : b.gm->gameData.worldData[0].AreaData[0].StoredPux) EXPECT_NE(p.puxObject, nullptr);
}

// Counts the times the save file is replaced (a write lands by renaming over it).
class SaveReplacements {
 public:
  // Non-blocking, so that Count can drain the queue and return instead of waiting for a further
  // event. Events are seen from construction on; build it after the test has prepared its own
  // files.
  explicit SaveReplacements(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
    // The rename shows up as IN_MOVED_TO; IN_CLOSE_WRITE also catches a file written in place.
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~SaveReplacements() { close(fd_); }
  int Count() {
    // Aligned because the bytes are read through an inotify_event pointer below.
    alignas(inotify_event) char buffer[1 << 16];
    // Reads until the queue is empty, when the non-blocking read returns -1.
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        // Events without a name have len 0 and must not be read as a string. Temporary files in
        // the folder are skipped by name.
        if (e->len && std::string(e->name) == "savedata.pux") ++count_;
        // Records vary in size: the header is followed by len bytes of padded name.
        p += sizeof(inotify_event) + e->len;
      }
    // The total runs on over repeated calls; it is not reset.
    return count_;
  }

 private:
  int fd_;
  int count_ = 0;
};

// Gives the inside of a StoredPux list, without brackets: stage 7 and count 2 give
// {"evolutionIndex":7},{"evolutionIndex":7}. The same text serves as input and as the expected
// output.
std::string StoredPuxes(int stage, int count) {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += (i ? "," : "") + std::string("{\"evolutionIndex\":") + std::to_string(stage) + "}";
  return list;
}

TEST(BoardLoad, AStartWritesTheFileAtMostOnceAndKeepsTheAreaLimit) {
  GameEnv env;
  host::Prefs::SetInt("Tutorial", 1);
  const std::string text = R"({"worldData":[{"AreaData":[{"StoredPux":[)" + StoredPuxes(1, 200) +
                           R"(]},{"StoredPux":[)" + StoredPuxes(7, 3) + R"(]},{"StoredPux":[]}]}]})";
  env.WriteSave(text);
  // Created after WriteSave, so the test's own write is not counted.
  SaveReplacements replaced(env.folder.path());
  test::GameWorld w;
  Board b = BuildBoard(w);
  host::LogCapture log;
  w.Step();
  const auto& areas = b.gm->gameData.worldData[0].AreaData;
  // Of the 200 entries in area 0, 12 stay, which is the limit BuildBoard sets; the 3 in area 1 are
  // under it and all stay.
  ASSERT_EQ(areas[0].StoredPux.size(), static_cast<size_t>(b.gm->puxLimitPerArea));
  for (const PuxData& p : areas[0].StoredPux) EXPECT_NE(p.puxObject, nullptr);
  EXPECT_EQ(areas[1].StoredPux.size(), 3u);
  EXPECT_LE(replaced.Count(), 1);
  // The Puxes beyond the limit are not lost: the file as it was is kept aside.
  EXPECT_EQ(host::DataFolder::Read("savedata.pux.repaired"), text);
  EXPECT_TRUE(log.HasError("area 0 lists 200 Puxes, more than its limit of 12"));
  EXPECT_TRUE(log.HasError("the original is kept as"));
  // The file must hold the cut list too, not just the record in memory.
  EXPECT_NE(env.SaveText()->find(R"({"StoredPux":[)" + StoredPuxes(1, 12) + "]}"), std::string::npos);
}

TEST(BoardLoad, AGoodBoardIsNotRewrittenAtStart) {
  GameEnv env;
  host::Prefs::SetInt("Tutorial", 1);
  {
    // The first world lives in its own scope: its end closes the store, so its writes are finished
    // before the watch below begins.
    test::GameWorld w;
    Board b = BuildBoard(w);
    w.Step();
    b.gm->SpawnNewPux(0, 0);
    b.gm->SpawnNewPux(0, 8);
  }
  SaveReplacements replaced(env.folder.path());
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  // Stage 8 came back in area 1, so the zero count below belongs to a start that really loaded the
  // board.
  EXPECT_EQ(b.gm->gameData.worldData[0].AreaData[1].StoredPux.size(), 1u);
  EXPECT_EQ(replaced.Count(), 0);
  EXPECT_FALSE(host::DataFolder::Exists("savedata.pux.repaired"));
}

TEST(RandomPositionReturner, PointsAreInsideAndEdgesAreNot) {
  GameEnv env;
  test::GameWorld w;
  Board b = BuildBoard(w);
  for (int i = 0; i < 200; ++i) {
    // Area 2 is centred on x = 40 with size 10 by 1 by 10, which gives x from 35 to 45 and y from
    // -0.5 to 0.5.
    host::Vector3 p = b.areas->GetRandomPosition(0, 2);
    EXPECT_GE(p.x, 35.0f);
    EXPECT_LE(p.x, 45.0f);
    EXPECT_GE(p.y, -0.5f);
    EXPECT_LE(p.y, 0.5f);
  }
  EXPECT_TRUE(b.areas->IsInside({40.0f, 30.0f, 0.0f}, 0, 2, false));  // height ignored
  EXPECT_FALSE(b.areas->IsInside({40.0f, 30.0f, 0.0f}, 0, 2, true));
  EXPECT_FALSE(b.areas->IsInside({45.0f, 0.0f, 0.0f}, 0, 2, false));  // on the edge
  EXPECT_FALSE(b.areas->IsInside({40.0f, 0.0f, -5.0f}, 0, 2, false));
  // World 0 and areas 0 to 2 exist; an index on either side gives the zero vector and "not
  // inside". The point tested is the centre of area 0, so the refusal comes from the index and not
  // from the position.
  for (auto [world, area] : std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {0, -1}, {0, 3}}) {
    EXPECT_EQ(b.areas->GetRandomPosition(world, area), host::Vector3(0.0f));
    EXPECT_FALSE(b.areas->IsInside({0.0f, 0.0f, 0.0f}, world, area, false));
  }
}

TEST(RandomPositionReturner, TurnedBoxesGiveWorldPoints) {
  test::GameWorld w;
  host::GameObject* area = w.Create("Area");
  area->transform()->localPosition = {100.0f, 0.0f, 0.0f};
  area->transform()->localRotation = host::Euler({0.0f, 90.0f, 0.0f});
  auto* box = area->AddComponent<host::BoxCollider>();
  // Size 20 around centre 5 spans local x from -5 to 15. If the turn were ignored, world x would
  // run from 95 to 115 and break the first check below.
  box->size = {20.0f, 0.0f, 2.0f};
  box->center = {5.0f, 0.0f, 0.0f};
  for (int i = 0; i < 50; ++i) {
    host::Vector3 p = RandomPositionReturner::RandomPointInBounds(*box);
    // Local x (−5..15 after the centre) turns onto world −z; local z (−1..1) onto world x.
    EXPECT_NEAR(p.x, 100.0f, 1.0001f);
    EXPECT_LE(p.z, 5.0001f);
    EXPECT_GE(p.z, -15.0001f);
  }
}

TEST(ObjectActivators, FollowTheDiscoveredStages) {
  GameEnv env;
  // Stored before the board is built, since the activators read the store as soon as they are
  // enabled.
  host::Prefs::SetInt("lastEvolutionDiscovered", 3);
  test::GameWorld w;
  Board b = BuildBoard(w);
  host::GameObject* prop = w.Create("Area1Props");
  host::GameObject* ethereal = w.Create("EtherealArea");
  host::GameObject* offer = w.Create("MassOffer");
  w.Create("Activators")->AddComponentWith<AreaObjectActivator>([&](AreaObjectActivator& a) {
    a.evolutionToReach = 6;
    a.objectToActivate = prop;
  });
  w.Create("EtherealActivator")->AddComponentWith<EtherealObjectActivator>([&](EtherealObjectActivator& a) {
    a.etherealEvo = 0;
    a.objectToActivate = ethereal;
  });
  auto* mass =
      w.Create("MassActivator")
          ->AddComponentWith<MassiveEvolutionObjectActivator>([&](MassiveEvolutionObjectActivator& a) {
            a.evolutionsToBuy = {{offer, 5}};
          });
  EXPECT_FALSE(offer->activeSelf());  // applied from the store when enabled: stage 3
  w.Step();
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FALSE(ethereal->activeSelf());
  // The two stage thresholds differ: the offer with 5 is still hidden at stage 5 and appears at 6,
  // while the prop with 6 appears at exactly 6.
  b.gm->SetEvolutionDiscovered(5);
  EXPECT_FALSE(offer->activeSelf());
  b.gm->SetEvolutionDiscovered(6);
  EXPECT_TRUE(prop->activeSelf());
  EXPECT_TRUE(offer->activeSelf());
  b.gm->SetEvolutionDiscovered(2);  // a lower stage hides them again
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FALSE(offer->activeSelf());
  b.gm->SetEtherealDiscovered(0);
  EXPECT_TRUE(ethereal->activeSelf());
  // Hidden by hand, so a second activation would show. Unlike the stage activators, which follow
  // the stage up and down, this one acts a single time.
  ethereal->SetActive(false);
  b.gm->SetEtherealDiscovered(1);  // acted once, listens no more
  EXPECT_FALSE(ethereal->activeSelf());
  (void)mass;
}

}  // namespace
