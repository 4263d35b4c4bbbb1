/*
 * Checks the folder where the game keeps its files: reading, writing, moving aside and the choice
 * of its place. DataFolder is static, so Init has to come first, and the other calls then act on
 * that folder by plain file name. The tests work in temporary folders, and the last one sets the
 * environment variables that steer the choice and puts them back.
 */
#include "host/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/log.h"
#include "temp_folder.h"

using host::DataFolder;

namespace {

// Sets (or unsets) an environment variable for one test.
class ScopedEnv {
 public:
  // The old value is copied, because setenv may invalidate the pointer getenv gave. The optional
  // keeps a variable that was unset apart from one that was set to an empty text.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, and callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

class DataFolderTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test writes to a folder left over
  // from an earlier one.
  void SetUp() override { ASSERT_TRUE(DataFolder::Init(tmp_.path())); }
  test::TempFolder tmp_;
};

}  // namespace

TEST_F(DataFolderTest, WriteThenReadGivesTheSameBytes) {
  // The zero byte is added as a counted string, since one inside a literal would cut the text
  // short. It shows that contents are treated as bytes, not as a C string.
  std::string bytes = std::string("{\"a\":1}\n") + std::string(1, '\0') + "tail";
  ASSERT_TRUE(DataFolder::Write("save.json", bytes));
  EXPECT_TRUE(DataFolder::Exists("save.json"));
  EXPECT_EQ(DataFolder::Read("save.json"), bytes);
}

TEST_F(DataFolderTest, OverwriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(DataFolder::Write("save.json", std::string(5000, 'x')));
  // Much shorter than the 5000 bytes before it, so any remainder of the old contents would show.
  ASSERT_TRUE(DataFolder::Write("save.json", "short"));
  EXPECT_EQ(DataFolder::Read("save.json"), "short");
  EXPECT_EQ(FolderEntries(tmp_.path()), std::vector<std::string>{"save.json"});
}

TEST_F(DataFolderTest, EmptyFileIsReadAsEmptyNotMissing) {
  ASSERT_TRUE(DataFolder::Write("empty", ""));
  // An empty string, as opposed to the nullopt a missing file gives.
  EXPECT_EQ(DataFolder::Read("empty"), std::string());
}

TEST_F(DataFolderTest, MissingFileReadsAsNothingWithoutAnError) {
  host::LogCapture log;
  EXPECT_EQ(DataFolder::Read("nothing.json"), std::nullopt);
  EXPECT_FALSE(DataFolder::Exists("nothing.json"));
  // Deleting a file that is not there counts as success and logs no error.
  EXPECT_TRUE(DataFolder::Delete("nothing.json"));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(DataFolderTest, DeleteRemovesTheFile) {
  ASSERT_TRUE(DataFolder::Write("icon_7.png", "png"));
  EXPECT_TRUE(DataFolder::Delete("icon_7.png"));
  EXPECT_FALSE(DataFolder::Exists("icon_7.png"));
  EXPECT_EQ(DataFolder::Read("icon_7.png"), std::nullopt);
}

TEST_F(DataFolderTest, NamesThatLeaveTheFolderAreRefused) {
  host::LogCapture log;
  for (const char* bad : {"", ".", "..", "../escape", "sub/file", "/etc/passwd", "a\\b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DataFolder::IsValidName(bad));
    EXPECT_FALSE(DataFolder::Write(bad, "x"));
    EXPECT_EQ(DataFolder::Read(bad), std::nullopt);
    EXPECT_FALSE(DataFolder::Exists(bad));
  }
  // The refused name ../escape would have landed next to the temporary folder, so that place is
  // checked as well.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tmp_.path()).parent_path() / "escape"));
  EXPECT_TRUE(log.HasError("not a plain file name"));
}

TEST_F(DataFolderTest, WriteFailureKeepsTheOldFileAndLogs) {
  ASSERT_TRUE(DataFolder::Write("save.json", "old"));
  // A folder in the way of the rename: the temporary file is written, the rename must fail.
  std::filesystem::create_directory(tmp_ / "blocked");
  std::filesystem::create_directory(tmp_ / "blocked/inner");
  host::LogCapture log;
  EXPECT_FALSE(DataFolder::Write("blocked", "new"));
  EXPECT_TRUE(log.HasError("cannot write"));
  EXPECT_EQ(DataFolder::Read("save.json"), "old");
  // Only the two known entries may remain: the temporary file has to be removed when the rename
  // fails.
  EXPECT_EQ(FolderEntries(tmp_.path()), (std::vector<std::string>{"blocked", "save.json"}));
}

TEST_F(DataFolderTest, MoveAsideNeverOverwritesAnEarlierCopy) {
  std::vector<std::string> names;
  for (const char* content : {"first", "second", "third"}) {
    ASSERT_TRUE(DataFolder::Write("save.json", content));
    // The first copy takes the plain suffix. The second finds save.json.corrupt in use and gets
    // .1, the third .2.
    auto aside = DataFolder::MoveAside("save.json", ".corrupt");
    ASSERT_TRUE(aside.has_value());
    names.push_back(*aside);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"save.json.corrupt", "save.json.corrupt.1", "save.json.corrupt.2"}));
  EXPECT_EQ(DataFolder::Read("save.json.corrupt"), "first");
  EXPECT_EQ(DataFolder::Read("save.json.corrupt.2"), "third");
  // The file is moved, not copied, so the next MoveAside has nothing to take and returns nullopt.
  EXPECT_FALSE(DataFolder::Exists("save.json"));
  EXPECT_EQ(DataFolder::MoveAside("save.json", ".corrupt"), std::nullopt);
}

TEST(DataFolderInit, CreatesAMissingFolderWithItsParents) {
  test::TempFolder tmp;
  std::string nested = tmp / "a/b/pux";
  ASSERT_TRUE(DataFolder::Init(nested));
  EXPECT_EQ(DataFolder::Path(), nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(DataFolder::Write("x", "1"));
  EXPECT_TRUE(std::filesystem::exists(nested + "/x"));
}

TEST(DataFolderInit, ReportsAFolderThatCannotBeCreated) {
  test::TempFolder tmp;
  // The stream is a temporary and closes at the end of this statement. A plain file now stands
  // where a parent folder would be needed, so creation fails whatever the user's rights.
  std::ofstream(tmp / "file") << "in the way";
  host::LogCapture log;
  EXPECT_FALSE(DataFolder::Init(tmp / "file/pux"));
  EXPECT_TRUE(log.HasError("cannot create the data folder"));
  // After a failed Init, writing must fail too and not fall back to a folder set by an earlier
  // test.
  EXPECT_FALSE(DataFolder::Write("save.json", "x"));
}

TEST(DataFolderInit, ChoosesTheFolderByPrecedence) {
  // Every value is a folder under the test's temporary folder ("~" stands for it; "" means unset,
  // "rel/..." stays relative).
  struct Case {
    const char* name;
    const char* flag;
    const char* env;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Each row drops the winner of the row before. The slash at the end of ~/env/ must be gone from
  // the resulting path.
  const Case cases[] = {
      {"--data-dir wins", "~/flag", "~/env", "~/xdg", "~/home", "~/flag"},
      {"then PUX_DATA_DIR", "", "~/env/", "~/xdg", "~/home", "~/env"},
      {"then XDG_DATA_HOME", "", "", "~/xdg", "~/home", "~/xdg/pux"},
      {"a relative XDG_DATA_HOME is ignored", "", "", "rel/xdg", "~/home", "~/home/.local/share/pux"},
      {"then HOME", "", "", "", "~/home", "~/home/.local/share/pux"},
  };
  test::TempFolder tmp;
  auto expand = [&](const char* v) -> std::string {
    std::string s = v;
    // Only a leading ~ is replaced: ~/flag becomes the temporary path followed by /flag. Other
    // values, such as rel/xdg, pass through unchanged.
    return s.rfind("~", 0) == 0 ? tmp.path() + s.substr(1) : s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string env = expand(c.env), xdg = expand(c.xdg), home = expand(c.home);
    // An empty value is set as an empty variable, not removed, so this also checks that empty
    // counts as unset. The guards end with each round, which puts the real HOME back before the
    // next one.
    ScopedEnv e1("PUX_DATA_DIR", env.c_str()), e2("XDG_DATA_HOME", xdg.c_str()), e3("HOME", home.c_str());
    std::optional<std::string> flag;
    // No flag is passed as nullopt, not as an empty path.
    if (*c.flag) flag = expand(c.flag);
    ASSERT_TRUE(DataFolder::Init(flag));
    EXPECT_EQ(DataFolder::Path(), expand(c.expected));
    EXPECT_TRUE(std::filesystem::is_directory(expand(c.expected)));
  }
}
