/*
 * Checks how the game manager starts, loads, repairs, changes and stores the game. Most tests put
 * settings or a save file in place first, then build a board and step one frame, because loading
 * happens in that first frame and not in BuildBoard. Results are read from the manager in memory
 * and from the settings store and save file. Restart tests use two worlds in turn over one
 * GameEnv, whose folder outlives them. Events are static, so handlers that capture locals are
 * removed within the test.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "game_env.h"
#include "host/log.h"

namespace {

using test::Board;
using test::BuildBoard;
using test::GameEnv;
using test::StartedGame;

TEST(GameManager, FirstRunStartsWithDefaultsAndAFreshBoard) {
  GameEnv env;
  test::GameWorld w;
  host::GameObject* normal = w.Create("GameInterface");
  host::GameObject* tutorial = w.Create("TutorialInterface");
  Board b = BuildBoard(w);
  // Set before the first frame, which chooses the interface to show.
  b.gm->gameInterfaces = {normal, tutorial};
  EXPECT_EQ(GameManager::Instance, b.gm);
  EXPECT_FALSE(b.gm->hasFinishedLoading);
  w.Step();
  EXPECT_TRUE(b.gm->hasFinishedLoading);
  EXPECT_EQ(b.gm->Coins(), 100u);
  EXPECT_EQ(b.gm->Diamonds(), 5);
  EXPECT_EQ(b.gm->Cookies(), 1);
  EXPECT_EQ(b.gm->Tickets(), 1);
  EXPECT_EQ(b.gm->Skippers(), 0);
  EXPECT_EQ(b.gm->EvolutionDiscovered(), 1);
  EXPECT_EQ(b.gm->EtherealDiscovered(), -1);
  // The setters stored what they set; tickets and skippers are only read.
  EXPECT_EQ(host::Prefs::GetString("coins"), "100");
  EXPECT_EQ(host::Prefs::GetInt("diamonds"), 5);
  EXPECT_EQ(host::Prefs::GetInt("cookies"), 1);
  // The odd default tells a stored 0 from a missing key.
  EXPECT_EQ(host::Prefs::GetInt("currentWorld", -9), 0);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered"), 1);
  EXPECT_EQ(host::Prefs::GetInt("lastEtherealDiscovered"), -1);
  EXPECT_FALSE(host::Prefs::HasKey("tickets"));
  EXPECT_FALSE(host::Prefs::HasKey("skippers"));
  // Tutorial interface.
  EXPECT_TRUE(b.gm->tutorialIsActive);
  EXPECT_FALSE(normal->activeSelf());
  EXPECT_TRUE(tutorial->activeSelf());
  // One world with three empty areas; the file has the cosmetics widened (rows still absent there).
  ASSERT_EQ(b.gm->gameData.worldData.size(), 1u);
  EXPECT_EQ(b.gm->gameData.worldData[0].AreaData.size(), 3u);
  std::string saved = *env.SaveText();
  // Memory already holds a world, yet the file shows none: it was written earlier in the start,
  // before the world was added.
  EXPECT_NE(saved.find("\"worldData\":[]"), std::string::npos);
  // The next save writes the world and the unlock tables as 22 rows of 32 false.
  b.gm->SaveGameData();
  saved = *env.SaveText();
  EXPECT_NE(
      saved.find("\"worldData\":[{\"worldName\":null,\"AreaData\":[{\"StoredPux\":[]},{\"StoredPux\":[]},"
                 "{\"StoredPux\":[]}],\"StoredEtherealPux\":null}]"),
      std::string::npos);
  // Builds the expected text of one unlock row, "[false,...]" with 32 values, and then a table of
  // 22 such rows.
  std::string row = "[false";
  for (int i = 1; i < 32; ++i) row += ",false";
  row += "]";
  std::string table = "[" + row;
  for (int i = 1; i < 22; ++i) table += "," + row;
  table += "]";
  // The closing brace in the pattern also proves that these two tables are the last fields in the
  // file.
  EXPECT_NE(saved.find("\"headCosmetickUnlocked\":" + table + ",\"handCosmetickUnlocked\":" + table + "}"),
            std::string::npos);
}

TEST(GameManager, RestartPutsEveryStoredPuxBackInItsArea) {
  GameEnv env;
  host::Prefs::SetInt("Tutorial", 1);
  // Area 0 holds stages 0, 3 and 3, area 1 nothing, area 2 stage 12 (12 / 6 = 2). The double stage
  // 3 shows that equal entries are not merged.
  env.WriteSave(R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":3},)"
                R"({"evolutionIndex":3}]},{"StoredPux":[]},{"StoredPux":[{"evolutionIndex":12}]}]}]})");
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  EXPECT_FALSE(b.gm->tutorialIsActive);
  const auto& areas = b.gm->gameData.worldData[0].AreaData;
  ASSERT_EQ(areas[0].StoredPux.size(), 3u);
  ASSERT_EQ(areas[2].StoredPux.size(), 1u);
  int i = 0;
  for (int a : {0, 2}) {
    for (const PuxData& p : areas[static_cast<size_t>(a)].StoredPux) {
      ASSERT_NE(p.puxObject, nullptr);
      EXPECT_TRUE(p.puxObject->activeSelf());
      // The object taken from the pool must match the stage of its record, not just be present.
      EXPECT_EQ(p.puxObject->GetComponent<Pux>()->evolutionIndex, p.evolutionIndex);
      EXPECT_TRUE(b.areas->IsInside(p.puxObject->transform()->position(), 0, a, false)) << "pux " << i++;
    }
  }
  // Three from area 0 and one from area 2; no further Pux may be active.
  EXPECT_EQ(Pux::ActivePuxs.size(), 4u);
  // The file still holds the same board.
  EXPECT_NE(env.SaveText()->find(
                R"({"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":3},{"evolutionIndex":3}]})"),
            std::string::npos);
}

// Without the "Tutorial" setting the stored Pux is not brought back, neither in the record nor in
// the scene.
TEST(GameManager, RestartBeforeTheTutorialIsFinishedStartsAnEmptyBoard) {
  GameEnv env;
  env.WriteSave(R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":1}]}]}]})");
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  EXPECT_TRUE(b.gm->tutorialIsActive);
  EXPECT_TRUE(b.gm->gameData.worldData[0].AreaData[0].StoredPux.empty());
  EXPECT_TRUE(Pux::ActivePuxs.empty());
}

TEST(GameManager, BoardRecordWithBadEntriesIsRepaired) {
  GameEnv env;
  host::Prefs::SetInt("Tutorial", 1);
  // A single area record, a stage that does not exist, and a stage-7 Pux stored in area 0.
  env.WriteSave(R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":40},{"evolutionIndex":7},)"
                R"({"evolutionIndex":2}]}]}]})");
  test::GameWorld w;
  Board b = BuildBoard(w);
  // Captured before the step, because the repair and its messages happen in the first frame.
  host::LogCapture log;
  w.Step();
  const auto& areas = b.gm->gameData.worldData[0].AreaData;
  // The file lists one area; the missing two are added, which also gives the stage 7 Pux (7 / 6 =
  // 1) a place to go.
  ASSERT_EQ(areas.size(), 3u);
  // Stage 40 has no pool and is dropped, stage 7 moves to area 1, so stage 2 is what remains here.
  ASSERT_EQ(areas[0].StoredPux.size(), 1u);
  EXPECT_EQ(areas[0].StoredPux[0].evolutionIndex, 2);
  ASSERT_EQ(areas[1].StoredPux.size(), 1u);
  EXPECT_EQ(areas[1].StoredPux[0].evolutionIndex, 7);
  EXPECT_NE(areas[1].StoredPux[0].puxObject, nullptr);
  EXPECT_TRUE(log.HasError("stage 40"));
  EXPECT_TRUE(log.HasError("goes back to area 1"));
}

// Loading stage 6 goes through the same steps as reaching it: it is announced once and the view
// moves to area 1. The start then brings the view back to area 0.
TEST(GameManager, StoredStageSixAtStartMovesTheViewAndBack) {
  GameEnv env;
  host::Prefs::SetInt("lastEvolutionDiscovered", 6);
  test::GameWorld w;
  Board b = BuildBoard(w);
  std::vector<int> startedAreas;
  // Both handlers must be in place before the step, or the events of the first frame would be
  // missed.
  auto token = WorldCameraPosition::OnWorldStartedMoving.Add([&](int, int a) { startedAreas.push_back(a); });
  std::vector<int> reached;
  auto token2 = GameManager::OnEvolutionReached.Add([&](int s) { reached.push_back(s); });
  w.Step();
  WorldCameraPosition::OnWorldStartedMoving.Remove(token);
  GameManager::OnEvolutionReached.Remove(token2);
  EXPECT_EQ(startedAreas, (std::vector<int>{1, 0}));
  EXPECT_EQ(reached, (std::vector<int>{6}));
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 0);
}

TEST_F(StartedGame, EvolutionDiscoveredStoresAnyValueAndOpensAreasOnlyWhenCrossing) {
  b.gm->SetEvolutionDiscovered(6);
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 1);
  // Puts the view back by hand, so a wrong move by the next two changes would show.
  b.rig->ChangeWorld0View(0);
  b.gm->SetEvolutionDiscovered(7);
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 0);
  b.gm->SetEvolutionDiscovered(6);  // lower: stored, no view change
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 0);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered"), 6);
  // From 6 to 12 reaches the first stage of area 2, so the view goes there without stopping at
  // area 1.
  b.gm->SetEvolutionDiscovered(12);
  EXPECT_EQ(b.rig->GetAreaBeingWatched(), 2);
}

// A negative quantity spends: 100 - 40 = 60 coins, and 1 + 1 = 2 tickets. The event vectors show
// one announcement per change, carrying the new balance and not the difference.
TEST_F(StartedGame, CurrencyChangesAreStoredAndAnnounced) {
  std::vector<uint64_t> coinEvents;
  std::vector<int> ticketEvents;
  auto t1 = GameManager::CoinsChangedEvent.Add([&](uint64_t v) { coinEvents.push_back(v); });
  auto t2 = GameManager::TicketsChangedEvent.Add([&](int v) { ticketEvents.push_back(v); });
  b.gm->AddGameCurrency(coinType::Coin, "-40");
  b.gm->AddGameCurrency(coinType::Ticket, "1");
  GameManager::CoinsChangedEvent.Remove(t1);
  GameManager::TicketsChangedEvent.Remove(t2);
  EXPECT_EQ(b.gm->Coins(), 60u);
  EXPECT_EQ(host::Prefs::GetString("coins"), "60");
  EXPECT_EQ(coinEvents, (std::vector<uint64_t>{60}));
  EXPECT_EQ(host::Prefs::GetInt("tickets"), 2);
  EXPECT_EQ(ticketEvents, (std::vector<int>{2}));
}

TEST(GameManager, CurrenciesSurviveARestart) {
  GameEnv env;
  {
    test::GameWorld w;
    Board b = BuildBoard(w);
    w.Step();
    // Far beyond 32 bits, so a narrowing on the way to the store or back would show; with the
    // starting 100 the total is 12345678901334.
    b.gm->AddGameCurrency(coinType::Coin, "12345678901234");
    b.gm->AddGameCurrency(coinType::Diamond, "-2");
    b.gm->AddGameCurrency(coinType::Ticket, "4");
    b.gm->AddGameCurrency(coinType::Skipper, "3");
    b.gm->AddGameCurrency(coinType::Cookie, "2");
  }
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  EXPECT_EQ(b.gm->Coins(), 12345678901334u);
  EXPECT_EQ(b.gm->Diamonds(), 3);
  EXPECT_EQ(b.gm->Tickets(), 5);
  EXPECT_EQ(b.gm->Skippers(), 3);
  EXPECT_EQ(b.gm->Cookies(), 3);
}

// One row for the coin rules. An empty add skips the call, so such a row tests the loading alone;
// error says whether anything at all may be logged.
struct CoinCase {
  const char* name;
  std::string stored;  // "coins" in the store before the start ("" = absent)
  std::string add;     // quantity text given to AddGameCurrency
  uint64_t expected;
  bool error;
};

class CoinArithmetic : public testing::TestWithParam<CoinCase> {};

TEST_P(CoinArithmetic, NeverWrapsAndNeverCrashes) {
  const CoinCase& c = GetParam();
  GameEnv env;
  if (!c.stored.empty()) host::Prefs::SetString("coins", c.stored);
  test::GameWorld w;
  Board b = BuildBoard(w);
  // Opened before the step so that errors from loading a bad balance are counted together with
  // those from the change.
  host::LogCapture log;
  w.Step();
  if (!c.add.empty()) b.gm->AddGameCurrency(coinType::Coin, c.add);
  EXPECT_EQ(b.gm->Coins(), c.expected);
  // The stored text must follow the result, also where a bad balance was replaced by the default
  // 100.
  EXPECT_EQ(host::Prefs::GetString("coins"), std::to_string(c.expected));
  EXPECT_EQ(log.ErrorCount() > 0, c.error);
}

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// A stored value one above the maximum is refused and becomes 100. Spending 101 of 100 stops at 0
// with an error, while a grant past the top stops at the maximum without one: 18446744073709551600
// + 100 would exceed it by 85.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinArithmetic,
    testing::Values(
        CoinCase{"largestStored", "18446744073709551615", "", kMax, false},
        CoinCase{"storedTooLarge", "18446744073709551616", "", 100, true},
        CoinCase{"storedNegative", "-5", "", 100, true}, CoinCase{"storedText", "lots", "", 100, true},
        CoinCase{"storedEmpty", " ", "", 100, true}, CoinCase{"storedFraction", "12.5", "", 100, true},
        CoinCase{"spendAll", "", "-100", 0, false}, CoinCase{"spendTooMuch", "", "-101", 0, true},
        CoinCase{"grantToTheTop", "18446744073709551600", "100", kMax, false},
        CoinCase{"spendLargest", "18446744073709551615", "-18446744073709551615", 0, false},
        CoinCase{"plusSign", "", "+5", 105, false}, CoinCase{"quantityText", "", "five", 100, true},
        CoinCase{"quantityDoubleSign", "", "--5", 100, true}, CoinCase{"quantityEmpty", "", "", 100, false}),
    [](const testing::TestParamInfo<CoinCase>& i) { return i.param.name; });

// Values of the wrong type are converted where possible: the integer 250 becomes the text "250",
// and the text "7" becomes 7. Stage 99 is cut to the highest stage. Before being overwritten, each
// original is copied to its key plus ".invalid" with its own type.
TEST(GameManager, StoredValuesOfAnotherTypeAreUsedAndTheOriginalsKeptAside) {
  GameEnv env;
  host::Prefs::SetInt("coins", 250);
  host::Prefs::SetString("diamonds", "7");
  host::Prefs::SetInt("lastEvolutionDiscovered", 99);
  test::GameWorld w;
  Board b = BuildBoard(w);
  host::LogCapture log;
  w.Step();
  EXPECT_EQ(b.gm->Coins(), 250u);
  EXPECT_EQ(host::Prefs::GetString("coins"), "250");
  EXPECT_EQ(host::Prefs::GetInt("coins.invalid"), 250);
  EXPECT_EQ(b.gm->Diamonds(), 7);
  EXPECT_EQ(host::Prefs::GetString("diamonds.invalid"), "7");
  EXPECT_EQ(b.gm->EvolutionDiscovered(), GameManager::MAX_PUX_EVOLUTIONS);
  EXPECT_EQ(host::Prefs::GetInt("lastEvolutionDiscovered.invalid"), 99);
  // One error for each of the three repaired keys.
  EXPECT_EQ(log.ErrorCount(), 3);
}

// Text that cannot be read as a number falls back to the default 100, so the copy under
// "coins.invalid" is what preserves the old value.
TEST(GameManager, ATextCoinsBalanceIsKeptAsideBeforeTheRestart) {
  GameEnv env;
  host::Prefs::SetString("coins", "lots");
  test::GameWorld w;
  Board b = BuildBoard(w);
  host::LogCapture log;
  w.Step();
  EXPECT_EQ(b.gm->Coins(), 100u);
  EXPECT_EQ(host::Prefs::GetString("coins.invalid"), "lots");
  EXPECT_TRUE(log.HasError("the original is kept as \"coins.invalid\""));
}

TEST_F(StartedGame, IntCurrenciesRefuseBadQuantitiesAndStayInRange) {
  host::LogCapture log;
  // This is 2 to the power 32, which would turn into 0 if narrowed to an int; it must be refused,
  // leaving the 5 diamonds.
  b.gm->AddGameCurrency(coinType::Diamond, "4294967296");
  b.gm->AddGameCurrency(coinType::Diamond, "x");
  EXPECT_EQ(b.gm->Diamonds(), 5);
  EXPECT_EQ(log.ErrorCount(), 2);
  // The quantity itself fits an int but 5 more does not, so the sum stops at the maximum instead
  // of wrapping to a negative balance.
  b.gm->AddGameCurrency(coinType::Diamond, "2147483647");
  EXPECT_EQ(b.gm->Diamonds(), std::numeric_limits<int>::max());
  b.gm->AddGameCurrency(static_cast<coinType>(9), "5");  // not a currency: ignored
  // Still two: neither the capped sum nor the unknown currency logs an error.
  EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(StartedGame, SetAndRemoveCurrencies) {
  b.gm->SetGameCurrency(coinType::Coin, 77);
  b.gm->SetGameCurrency(coinType::Skipper, 2);
  EXPECT_EQ(host::Prefs::GetString("coins"), "77");
  EXPECT_EQ(host::Prefs::GetInt("skippers"), 2);
  b.gm->RemoveAllCurrency();
  EXPECT_EQ(b.gm->Coins(), 0u);
  EXPECT_EQ(b.gm->Skippers(), 0);
  // The default -1 shows that a 0 was written and the key was not merely deleted.
  EXPECT_EQ(host::Prefs::GetInt("cookies", -1), 0);
}

TEST(GameManager, RemoveGameDataMakesTheNextRunAFirstRun) {
  GameEnv env;
  {
    test::GameWorld w;
    Board b = BuildBoard(w);
    // Set before the step, so this run is normal play and the spawned Pux is part of a regular
    // board.
    host::Prefs::SetInt("Tutorial", 1);
    w.Step();
    b.gm->AddGameCurrency(coinType::Coin, "500");
    b.gm->SpawnNewPux(0, 2);
    b.gm->RemoveGameData();
    // SaveText commits what is pending before it reads, so the earlier spawn must not bring the
    // file back.
    EXPECT_FALSE(env.SaveText().has_value());
    EXPECT_FALSE(host::Prefs::HasKey("Tutorial"));
    EXPECT_EQ(b.gm->gameData.worldData[0].AreaData[0].StoredPux.size(), 1u);  // kept in memory
  }
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  // The 600 coins of the first world are gone, and ending that world with a Pux still in memory
  // did not restore any progress.
  EXPECT_EQ(b.gm->Coins(), 100u);
  EXPECT_TRUE(b.gm->tutorialIsActive);
  EXPECT_TRUE(env.SaveText().has_value());
}

TEST(GameManager, InterfaceModeOnlyKnowsTwoModes) {
  GameEnv env;
  test::GameWorld w;
  host::GameObject* normal = w.Create("GameInterface");
  host::GameObject* tutorial = w.Create("TutorialInterface");
  Board b = BuildBoard(w);
  b.gm->gameInterfaces = {normal, tutorial};
  // Mode 0 shows the normal interface and hides the tutorial one; mode 2 is unknown and must leave
  // that as it is.
  b.gm->InterfaceMode(0);
  b.gm->InterfaceMode(2);
  EXPECT_TRUE(normal->activeSelf());
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_FALSE(b.gm->tutorialIsActive);
}

TEST(GameManager, InteractablesVisibilityTogglesTheBlockedLayers) {
  GameEnv env;
  test::GameWorld w;
  Board b = BuildBoard(w);
  // A bit mask, not a layer number: 1 << 8 selects layer 8. Layer 0 is outside the mask and must
  // stay drawn throughout.
  b.gm->layerToBlock = 1 << 8;
  w.Step();
  b.gm->ChangeInteractablesVisibility(false);
  EXPECT_FALSE(b.camera->DrawsLayer(8));
  EXPECT_TRUE(b.camera->DrawsLayer(0));
  EXPECT_FALSE(b.gm->areInteractablesVisible);
  b.gm->ChangeInteractablesVisibility(true);
  EXPECT_TRUE(b.camera->DrawsLayer(8));
}

TEST(GameManager, TearDownLeavesNoInstance) {
  GameEnv env;
  {
    test::GameWorld w;
    BuildBoard(w);
    w.Step();
  }
  // The instance pointers are static and outlive the scene, so they must be cleared or the next
  // world would find destroyed objects.
  EXPECT_EQ(GameManager::Instance, nullptr);
  EXPECT_EQ(PoolManager::Instance, nullptr);
  EXPECT_EQ(WorldCameraPosition::instance, nullptr);
  EXPECT_EQ(RandomPositionReturner::instance, nullptr);
  EXPECT_TRUE(Pux::ActivePuxs.empty());
  // Shows that no component of the destroyed world is still subscribed.
  EXPECT_TRUE(GameManager::CoinsChangedEvent.Empty());
}

}  // namespace

namespace {

// Gives a JSON row of n booleans; Row(3, true) is "[true,false,false]". The true in front marks an
// unlock whose survival can be checked.
std::string Row(int n, bool firstTrue) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + (i == 0 && firstTrue ? "true" : "false");
  return s + "]";
}

TEST(GameManagerSaveFile, OlderNarrowerFileIsWidened) {
  GameEnv env;
  host::Prefs::SetInt("Tutorial", 1);
  // Builds a list of 20 entries, the first 3 and the rest null, two short of the 22 expected after
  // loading.
  std::string heads = "[3";
  for (int i = 1; i < 20; ++i) heads += ",null";
  heads += "]";
  std::string rows = "[" + Row(30, true);
  for (int i = 1; i < 20; ++i) rows += ",null";
  rows += "," + Row(40, true) + "]";  // 21 rows, the last longer than 32
  // Adds a field the game does not know, which loading must tolerate.
  env.WriteSave("{\"headCosmeticIndexes\":" + heads + ",\"headCosmetickUnlocked\":" + rows +
                ",\"futureField\":{\"x\":1},\"worldData\":[]}");
  test::GameWorld w;
  Board b = BuildBoard(w);
  w.Step();
  const GameData& d = b.gm->gameData;
  ASSERT_EQ(d.headCosmeticIndexes.size(), 22u);
  EXPECT_EQ(d.headCosmeticIndexes[0], 3);
  // Index 21 lies beyond the 20 entries of the file, so it was added, and added as "no value"
  // rather than 0.
  EXPECT_FALSE(d.headCosmeticIndexes[21].has_value());
  ASSERT_EQ(d.headCosmetickUnlocked.size(), 22u);
  ASSERT_TRUE(d.headCosmetickUnlocked[0].has_value());
  // The row had 30 values and gains two at the end, both false; its leading true must stay.
  EXPECT_EQ(d.headCosmetickUnlocked[0]->size(), 32u);
  EXPECT_TRUE((*d.headCosmetickUnlocked[0])[0]);
  EXPECT_FALSE((*d.headCosmetickUnlocked[0])[31]);
  EXPECT_EQ(d.headCosmetickUnlocked[20]->size(), 32u);  // cut to the cosmetics that exist
  for (const auto& row : d.headCosmetickUnlocked) EXPECT_TRUE(row.has_value());  // absent rows filled
  b.gm->SaveGameData();
  const std::string saved = *env.SaveText();
  // Saving writes the known fields alone, so the unknown one is dropped here.
  EXPECT_EQ(saved.find("futureField"), std::string::npos);
  EXPECT_NE(saved.find("\"headCosmetickUnlocked\":[" + Row(32, true) + ","), std::string::npos);
}

}  // namespace
