/*
 * Feeds short JSON texts through one call of each kind of read and compares the resulting message
 * word for word. ReadAll runs all the reads on the same reader and returns its error, which is
 * empty when everything passed. The table then holds one text per problem, so a new rule is tested
 * by adding a row. A separate test covers reading the file from disk, before any parsing.
 */
#include "scene/content_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "host/temp_folder.h"

namespace {

using json = nlohmann::json;

struct ReadCase {
  // Becomes the suffix of the generated test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  const char* text;
  const char* error;  // "" when the reads pass
};

// One read of each kind on a small file; the first problem names the file and the field.
std::string ReadAll(const std::string& text) {
  scene::ContentReader r("sample.json");
  json root;
  // Without a parsed object there is nothing to read fields from, so a syntax error or a root that
  // is not an object ends here.
  if (!r.Parse(text, root)) return r.error();
  int whole = 0;
  float number = 0.0f;
  std::string name, sprite, price;
  host::Vector3 at{0.0f};
  std::vector<float> values;
  const json* list = nullptr;
  // No result is checked between the reads, because the reader keeps its first error. The order of
  // the calls therefore decides which message wins: with whole 11 and an empty name, whole is the
  // one reported.
  r.Int(root, "whole", "whole", whole, 0, 10);
  // The closing false makes the field optional: the "good" case has no number and still passes.
  r.Float(root, "number", "number", number, 0.0f, 1.0f, false);
  r.Text(root, "name", "name", name, true);
  r.AssetPath(root, "sprite", "sprite", sprite, false);
  r.Vec3(root, "at", "at", at, false);
  // Price takes the value itself and not its parent and key, so Get looks it up first. A null
  // pointer means the optional field is absent, and the check is skipped.
  if (const json* p = r.Get(root, "price", "price", false)) r.Price(*p, "price", price);
  // This call and the two below have no flag for an optional field, so contains lets the other
  // cases leave these lists out.
  if (root.contains("values")) r.Numbers(root, "values", "values", values, 2);
  if (root.contains("rows")) r.List(root, "rows", "rows", list, 1);
  if (root.contains("objects")) r.Objects(root, "objects", "objects", 1, 2);
  return r.error();
}

class ContentReaderCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ContentReaderCases, NamesTheFileAndTheFieldOfTheFirstProblem) {
  EXPECT_EQ(ReadAll(GetParam().text), GetParam().error);
}

// Apart from firstProblemWins, each failing row spoils a single thing. The number in hugeWhole is
// 2^64 - 1, which no signed 64-bit integer can hold; it must be reported as out of range and not
// wrap to a value such as -1.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentReaderCases,
    testing::Values(
        ReadCase{"good",
                 R"({"whole": 3, "name": "a", "sprite": "sprites/a.png", "price": "150", "at": [1, 2, 3]})",
                 ""},
        ReadCase{"notJson", "{", "content/sample.json: not valid JSON"},
        ReadCase{"notObject", "[1]", "content/sample.json: expected a JSON object"},
        ReadCase{"missing", R"({"name": "a"})", "content/sample.json: whole: missing"},
        ReadCase{"notWhole", R"({"whole": 1.5, "name": "a"})",
                 "content/sample.json: whole: expected a whole number"},
        ReadCase{"outOfRange", R"({"whole": 11, "name": "a"})",
                 "content/sample.json: whole: expected a whole number from 0 to 10"},
        ReadCase{"hugeWhole", R"({"whole": 18446744073709551615, "name": "a"})",
                 "content/sample.json: whole: expected a whole number from 0 to 10"},
        ReadCase{"firstProblemWins", R"({"whole": 11, "name": ""})",
                 "content/sample.json: whole: expected a whole number from 0 to 10"},
        ReadCase{"emptyName", R"({"whole": 1, "name": ""})",
                 "content/sample.json: name: expected a text that is not empty"},
        ReadCase{"numberRange", R"({"whole": 1, "number": 2, "name": "a"})",
                 "content/sample.json: number: expected a number from 0 to 1"},
        ReadCase{"pathOutside", R"({"whole": 1, "name": "a", "sprite": "../x.png"})",
                 "content/sample.json: sprite: expected a path inside the assets folder"},
        ReadCase{"vectorEntry", R"({"whole": 1, "name": "a", "at": [1, "b", 3]})",
                 "content/sample.json: at[1]: expected a number"},
        ReadCase{"priceSign", R"({"whole": 1, "name": "a", "price": "+5"})",
                 "content/sample.json: price: expected a whole number as text, like \"150\""},
        ReadCase{"priceNumber", R"({"whole": 1, "name": "a", "price": 5})",
                 "content/sample.json: price: expected a whole number as text, like \"150\""},
        ReadCase{"negativeValue", R"({"whole": 1, "name": "a", "values": [1, -1]})",
                 "content/sample.json: values[1]: expected a number of 0 or more"},
        ReadCase{"shortList", R"({"whole": 1, "name": "a", "rows": []})",
                 "content/sample.json: rows: expected a list of at least 1"},
        ReadCase{"notObjects", R"({"whole": 1, "name": "a", "objects": [{}, 2]})",
                 "content/sample.json: objects[1]: expected an object"},
        ReadCase{"tooManyObjects", R"({"whole": 1, "name": "a", "objects": [{}, {}, {}]})",
                 "content/sample.json: objects: expected from 1 to 2 entries, found 3"}),
    [](const testing::TestParamInfo<ReadCase>& i) { return i.param.name; });

TEST(ContentReader, AFileThatCannotBeReadIsNamedWithItsFolder) {
  test::TempFolder dir;
  std::string text, error;
  // The folder is still empty, so this read fails. The message names the file under "content/"
  // even though the folder is a temporary one, and gives the real folder at the end.
  EXPECT_FALSE(scene::ReadContentFile(dir.path(), "stages.json", text, error));
  EXPECT_EQ(error, "content/stages.json: cannot be read from " + dir.path());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream(dir / "stages.json") << "{}";
  EXPECT_TRUE(scene::ReadContentFile(dir.path(), "stages.json", text, error));
  EXPECT_EQ(text, "{}");
}

}  // namespace
