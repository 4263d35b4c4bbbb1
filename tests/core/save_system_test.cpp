/*
 * Checks how the player's record is turned into JSON text and back, and what loading does with
 * files that are missing, damaged or partly readable. The first tests hand strings straight to
 * ParseGameData and SerializeGameData. Later ones go through LoadPlayerData in the data folder of
 * a GameEnv, where a file that had to be repaired or given up is kept under a .corrupt name and
 * the save is written anew. LogCapture is created before the call under test so that its messages
 * can be checked.
 */
#include "core/save_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game_env.h"
#include "host/log.h"

namespace {

// The comma goes before each element but the first, so Nulls(3) gives [null,null,null] and
// Nulls(0) gives [].
std::string Nulls(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += i ? ",null" : "null";
  return s + "]";
}

// The exact text of a default GameData. Tests compare whole strings with it, so a new field,
// another default or a different field order must be repeated here.
const std::string kNewRecord =
    "{\"cookiePowerDuration\":5.0,\"magnetPowerDuration\":5.0,\"boxSpawnRate\":6.0,"
    "\"headCosmeticIndexes\":" +
    Nulls(22) + ",\"handCosmeticIndexes\":" + Nulls(22) +
    ",\"worldData\":[],\"headCosmetickUnlocked\":" + Nulls(22) + ",\"handCosmetickUnlocked\":" + Nulls(22) +
    "}";

TEST(SaveSystem, NewRecordIsWrittenCompactInDeclarationOrder) {
  EXPECT_EQ(SaveSystem::SerializeGameData(GameData{}), kNewRecord);
}

TEST(SaveSystem, BoardEntriesCarryOnlyTheirStageAndNullsForAbsentValues) {
  // Not a real object: the address must never be followed. Writing has to skip the pointer, and
  // reading the text back leaves it null.
  host::GameObject* fakeObject = reinterpret_cast<host::GameObject*>(0x1234);
  GameData d;
  d.cookiePowerDuration = 0.3f;
  d.headCosmeticIndexes = {std::nullopt, 3};
  d.handCosmetickUnlocked = {std::nullopt, std::vector<bool>{true, false}};
  WorldsData w;
  w.AreaData.resize(2);
  // The second area stays empty, so the text must also show an empty StoredPux list.
  w.AreaData[0].StoredPux = {{fakeObject, 2}, {nullptr, 0}};
  d.worldData = {w, w};
  // The first world keeps no ethereal entry, so one text shows both the null form and the filled
  // one.
  d.worldData[1].StoredEtherealPux = EtherealPuxData{nullptr, 1, 7};
  std::string text = SaveSystem::SerializeGameData(d);
  EXPECT_NE(text.find("\"cookiePowerDuration\":0.3,"), std::string::npos);
  EXPECT_NE(text.find("\"headCosmeticIndexes\":[null,3]"), std::string::npos);
  EXPECT_NE(text.find("\"handCosmetickUnlocked\":[null,[true,false]]"), std::string::npos);
  EXPECT_NE(
      text.find(
          "{\"worldName\":null,\"AreaData\":[{\"StoredPux\":[{\"evolutionIndex\":2},{\"evolutionIndex\":0}]},"
          "{\"StoredPux\":[]}],\"StoredEtherealPux\":null}"),
      std::string::npos);
  EXPECT_NE(text.find("\"StoredEtherealPux\":{\"etherealEvolutionIndex\":1,\"etherealEvolutionProgress\":7}"),
            std::string::npos);
  EXPECT_EQ(text.find(' '), std::string::npos);

  GameData back;
  std::vector<std::string> problems;
  ASSERT_TRUE(SaveSystem::ParseGameData(text, back, problems));
  EXPECT_TRUE(problems.empty());
  // The texts are compared, not the records, which differ: the fake pointer does not come back.
  EXPECT_EQ(SaveSystem::SerializeGameData(back), text);
  EXPECT_EQ(back.worldData[0].AreaData[0].StoredPux[0].puxObject, nullptr);
}

// Floats always carry a decimal point, in exponent form too, and read back as the same float.
TEST(SaveSystem, FloatsInExponentFormCarryADecimalPoint) {
  struct Case {
    float value;
    const char* written;
  };
  // 1e20f has a whole mantissa, so it must gain a ".0" to become 1.0e+20, while 1.5e20f already
  // has its point.
  for (Case c : {Case{1e20f, "1.0e+20"}, Case{-1e20f, "-1.0e+20"}, Case{1e-7f, "1.0e-07"},
                 Case{1.5e20f, "1.5e+20"}, Case{5.0f, "5.0"}}) {
    GameData d;
    d.boxSpawnRate = c.value;
    const std::string text = SaveSystem::SerializeGameData(d);
    EXPECT_NE(text.find(std::string("\"boxSpawnRate\":") + c.written + ","), std::string::npos) << text;
    GameData back;
    std::vector<std::string> problems;
    ASSERT_TRUE(SaveSystem::ParseGameData(text, back, problems)) << c.written;
    EXPECT_EQ(back.boxSpawnRate, c.value) << c.written;
  }
}

TEST(SaveSystem, ReadingIsTolerant) {
  // Any key order, missing keys keep their initial values, unknown keys are dropped, arrays replace
  // the initial ones whatever their length.
  GameData d;
  std::vector<std::string> problems;
  ASSERT_TRUE(SaveSystem::ParseGameData(
      R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":4,"colour":"red"}]}]}],"boxSpawnRate":2,)"
      R"("unknown":{"a":[1,2]},"headCosmeticIndexes":[1,null,2]})",
      d, problems));
  // Neither the unknown keys nor the whole number 2 given for a float counts as a problem.
  EXPECT_TRUE(problems.empty());
  EXPECT_FLOAT_EQ(d.boxSpawnRate, 2.0f);
  EXPECT_FLOAT_EQ(d.cookiePowerDuration, 5.0f);
  // The three elements from the text replace the 22 initial slots, while the hand list, absent
  // from the text, keeps its 22.
  EXPECT_EQ(d.headCosmeticIndexes.size(), 3u);
  EXPECT_EQ(d.handCosmeticIndexes.size(), 22u);
  ASSERT_EQ(d.worldData.size(), 1u);
  EXPECT_FALSE(d.worldData[0].StoredEtherealPux.has_value());
  ASSERT_EQ(d.worldData[0].AreaData[0].StoredPux.size(), 1u);
  EXPECT_EQ(d.worldData[0].AreaData[0].StoredPux[0].evolutionIndex, 4);
  EXPECT_EQ(SaveSystem::SerializeGameData(d).find("unknown"), std::string::npos);
  EXPECT_EQ(SaveSystem::SerializeGameData(d).find("colour"), std::string::npos);
}

TEST(SaveSystem, ValuesOfTheWrongTypeAreNamed) {
  GameData d;
  std::vector<std::string> problems;
  // A value of the wrong type does not fail the parse: it returns true and adds one problem for
  // each such value.
  ASSERT_TRUE(SaveSystem::ParseGameData(
      R"({"boxSpawnRate":"fast","worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":1.5},{"evolutionIndex":3}]}]}]})",
      d, problems));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("boxSpawnRate"), std::string::npos);
  // The path counts entries as they stand in the text. The entry with 1.5 is dropped, not rounded,
  // so the 3 moves from index 1 to index 0 of the loaded list.
  EXPECT_NE(problems[1].find("worldData[0].AreaData[0].StoredPux[0].evolutionIndex"), std::string::npos);
  EXPECT_FLOAT_EQ(d.boxSpawnRate, 6.0f);
  ASSERT_EQ(d.worldData[0].AreaData[0].StoredPux.size(), 1u);  // the readable entry survives
  EXPECT_EQ(d.worldData[0].AreaData[0].StoredPux[0].evolutionIndex, 3);
}

TEST(SaveSystem, MissingFileIsCreatedWithTheNewRecord) {
  test::GameEnv env;
  host::LogCapture log;
  GameData d = SaveSystem::LoadPlayerData();
  EXPECT_TRUE(d.worldData.empty());
  EXPECT_EQ(SaveSystem::savePath, env.folder.path() + "/savedata.pux");
  EXPECT_TRUE(
      log.Has("No se encuentra archivo de guardado, creando uno en " + env.folder.path() + "/savedata.pux"));
  // Loading also writes: the default record is on disk as soon as the call returns.
  EXPECT_EQ(env.SaveText(), kNewRecord);
}

TEST(SaveSystem, RemovingAMissingFileLogsThePath) {
  test::GameEnv env;
  host::LogCapture log;
  SaveSystem::RemoveSaveFile();
  EXPECT_TRUE(log.Has("No se encuentra archivo de guardado" + env.folder.path() + "/savedata.pux"));
  env.WriteSave(kNewRecord);
  SaveSystem::RemoveSaveFile();
  EXPECT_FALSE(env.SaveText().has_value());
}

TEST(SaveSystem, ByteOrderMarkIsSkipped) {
  test::GameEnv env;
  // EF BB BF is the UTF-8 byte order mark, which stands before the opening brace and is not part
  // of the JSON. No error may be logged, so the file does not count as damaged.
  env.WriteSave("\xEF\xBB\xBF{\"boxSpawnRate\":1.5}");
  host::LogCapture log;
  EXPECT_FLOAT_EQ(SaveSystem::LoadPlayerData().boxSpawnRate, 1.5f);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Contents from which no record can be read. The last two cases are valid JSON, but their root is
// not an object.
struct CorruptCase {
  const char* name;
  std::string content;
};

class CorruptSaveFile : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptSaveFile, IsKeptAsideAndANewRecordStarts) {
  test::GameEnv env;
  env.WriteSave(GetParam().content);
  host::LogCapture log;
  GameData d = SaveSystem::LoadPlayerData();
  EXPECT_TRUE(d.worldData.empty());
  EXPECT_TRUE(log.HasError("unusable save file"));
  EXPECT_EQ(host::DataFolder::Read("savedata.pux.corrupt"), GetParam().content);
  EXPECT_EQ(env.SaveText(), kNewRecord);

  // A second bad file never overwrites the first copy.
  env.WriteSave(GetParam().content + " ");
  SaveSystem::LoadPlayerData();
  EXPECT_EQ(host::DataFolder::Read("savedata.pux.corrupt"), GetParam().content);
  // The added space tells the two files apart, and the second one goes to a name with .1 appended.
  EXPECT_EQ(host::DataFolder::Read("savedata.pux.corrupt.1"), GetParam().content + " ");
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptSaveFile,
                         testing::Values(CorruptCase{"empty", ""},
                                         CorruptCase{"truncated",
                                                     kNewRecord.substr(0, kNewRecord.size() / 2)},
                                         CorruptCase{"notJson", "PUX\x01\x02 save"},
                                         CorruptCase{"jsonArray", "[1,2,3]"}, CorruptCase{"jsonNumber", "5"}),
                         [](const testing::TestParamInfo<CorruptCase>& i) { return i.param.name; });

TEST(SaveSystem, PartlyUnusableFileIsKeptAsideAndTheRestIsUsed) {
  test::GameEnv env;
  const std::string text =
      R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":"two"},{"evolutionIndex":2}]}]}]})";
  env.WriteSave(text);
  host::LogCapture log;
  GameData d = SaveSystem::LoadPlayerData();
  EXPECT_TRUE(log.HasError("worldData[0].AreaData[0].StoredPux[0].evolutionIndex"));
  EXPECT_EQ(host::DataFolder::Read("savedata.pux.corrupt"), text);
  ASSERT_EQ(d.worldData[0].AreaData[0].StoredPux.size(), 1u);
  EXPECT_EQ(d.worldData[0].AreaData[0].StoredPux[0].evolutionIndex, 2);
  // The save is rewritten with just the readable entry, so the file on disk matches what was
  // loaded.
  EXPECT_NE(env.SaveText()->find("{\"StoredPux\":[{\"evolutionIndex\":2}]}"), std::string::npos);
}

// Each text joins kBoard with one damaged value, so the same two board entries and the same
// duration must load whatever the damage is.
struct DamagedValueCase {
  const char* name;
  std::string text;
  std::string problem;  // a fragment of the logged problem
};

class OneDamagedValue : public testing::TestWithParam<DamagedValueCase> {};

TEST_P(OneDamagedValue, IsRepairedAndTheRestOfTheBoardLoads) {
  test::GameEnv env;
  env.WriteSave(GetParam().text);
  host::LogCapture log;
  GameData d = SaveSystem::LoadPlayerData();
  EXPECT_TRUE(log.HasError(GetParam().problem)) << "the repair is named";
  EXPECT_EQ(host::DataFolder::Read("savedata.pux.corrupt"), GetParam().text) << "the original is kept aside";
  ASSERT_EQ(d.worldData.size(), 1u);
  ASSERT_EQ(d.worldData[0].AreaData.size(), 1u);
  ASSERT_EQ(d.worldData[0].AreaData[0].StoredPux.size(), 2u);
  EXPECT_EQ(d.worldData[0].AreaData[0].StoredPux[1].evolutionIndex, 4);
  EXPECT_FLOAT_EQ(d.magnetPowerDuration, 9.0f);
}

// Members without the outer braces, so a case can put its damaged member before or after them. The
// duration 9.0 differs from the default 5.0, so finding it proves that it came from the file.
const std::string kBoard =
    R"("magnetPowerDuration":9.0,"worldData":[{"worldName":"W","AreaData":[{"StoredPux":[)"
    R"({"evolutionIndex":3},{"evolutionIndex":4}]}]}])";

// 1e39 fits a double but not a float, whose top is about 3.4e38, and 1e400 does not fit even a
// double. In the texts, C3 needs a continuation byte and "(" is not one, FF never occurs in UTF-8,
// and ED A0 80 would encode a surrogate, which UTF-8 forbids. The last case swaps the three
// characters "W", quotes included, for the damaged name.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneDamagedValue,
    testing::Values(DamagedValueCase{"floatBeyondRange", "{\"cookiePowerDuration\":1e39," + kBoard + "}",
                                     "the number 1e39 is beyond float range"},
                    DamagedValueCase{"doubleBeyondRange", "{\"boxSpawnRate\":-1e400," + kBoard + "}",
                                     "the number -1e400 is beyond float range"},
                    DamagedValueCase{"nameNotUtf8", "{" + kBoard + ",\"x\":\"caf\xC3(\xFF\"}",
                                     "a text that is not UTF-8"},
                    DamagedValueCase{
                        "worldNameNotUtf8",
                        "{" + std::string(kBoard).replace(kBoard.find("\"W\""), 3, "\"W\xED\xA0\x80\"") + "}",
                        "a text that is not UTF-8"}),
    [](const testing::TestParamInfo<DamagedValueCase>& i) { return i.param.name; });

TEST(SaveSystem, ABadNameIsReplacedCharacterByCharacter) {
  test::GameEnv env;
  env.WriteSave("{\"worldData\":[{\"worldName\":\"Pux\xFFland\"}]}");
  host::LogCapture log;
  GameData d = SaveSystem::LoadPlayerData();
  ASSERT_EQ(d.worldData.size(), 1u);
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. The one bad byte becomes one such
  // character and the letters around it stay.
  EXPECT_EQ(d.worldData[0].worldName, "Pux\xEF\xBF\xBDland");
}

TEST(SaveSystem, WritesOnlyInsideTheDataFolder) {
  test::GameEnv env;
  host::LogCapture log;
  EXPECT_FALSE(SaveSystem::ConvertJsonToBinary("{}", "/tmp/elsewhere.pux"));
  // Starting with the data folder's path is not enough: a path into a subfolder is refused too,
  // and only a name directly in the folder is accepted.
  EXPECT_FALSE(SaveSystem::ConvertJsonToBinary("{}", env.folder.path() + "/sub/x.pux"));
  EXPECT_TRUE(log.HasError("outside the data folder"));
  EXPECT_TRUE(SaveSystem::ConvertJsonToBinary("{}", env.folder.path() + "/other.pux"));
  // The text reaches the file unchanged, whatever the method's name suggests.
  EXPECT_EQ(host::DataFolder::Read("other.pux"), "{}");
}

}  // namespace
