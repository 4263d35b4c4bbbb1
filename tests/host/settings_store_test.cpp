/*
 * Exercises a key-value settings store over an in-memory backend and over an SQLite file, from
 * single values up to damaged files, locks held elsewhere and a process that exits with the store
 * open. Values set on a store wait in memory until a frame, an explicit flush or the closing of
 * the store commits them. The tests therefore write, flush or reopen, then look at what landed,
 * either through a new store or through a separate SQLite connection. The memory tests share one
 * data object with the backend to count commits and make them fail. The SQLite tests must point
 * the data folder at a temporary folder before opening, because the file is created there.
 */
#include "host/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "host/backends/null/memory_store.h"
#include "host/backends/sqlite/sqlite_store.h"
#include "host/data_folder.h"
#include "host/expect_misuse.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/scene.h"
#include "temp_folder.h"

using host::MemoryPrefsData;
using host::MemorySettingsBackend;
using host::Prefs;
using host::SettingsStore;

namespace {

// Reads the file the way the sqlite3 tool would, outside the store.
struct Row {
  // The value is held as the SQL literal that quote() prints: the text x'y becomes 'x''y' with its
  // outer quotes, while a number stays bare. A comparison can so tell the text '3' from the
  // integer 3.
  std::string key, type, value;
  bool operator==(const Row&) const = default;
};

// An empty result means no rows, but also a file that cannot be opened or has no prefs table.
// Opening read-only keeps this check from creating the file it is asked about.
std::vector<Row> FileRows(const std::string& path) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // The order is by bytes, so capitals sort before small letters; expected lists have to be
    // written in that order.
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &st, nullptr) ==
        SQLITE_OK) {
      // SQLite's text pointers last only until the next step, so each row is copied into strings
      // at once.
      while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 2))});
    }
    // The statement has to go before the connection, since sqlite3_close refuses while one is
    // left. After a failed prepare the pointer is null, which finalize accepts.
    sqlite3_finalize(st);
  }
  // This stands outside the success branch because SQLite usually hands out a handle even when the
  // open fails, and that handle must be released too.
  sqlite3_close(db);
  return rows;
}

// Gives the first column of the first row as text, or an empty string when the open, the prepare
// or the step yields no row. It opens for writing because a checkpoint changes the file, but
// without the create flag, so a missing file stays missing.
std::string FileQuery(const std::string& path, const char* sql) {
  std::string out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// Passes on a missing backend as a null store, so callers assert on the result before they use it.
std::unique_ptr<SettingsStore> OpenSqlite() {
  auto backend = host::OpenSqliteSettings(host::kSettingsFileName);
  return backend ? std::make_unique<SettingsStore>(std::move(backend)) : nullptr;
}

// The same behaviour over both backends.
enum class Kind { Memory, Sqlite };

class SettingsStoreBehaviour : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host::DataFolder::Init(tmp_.path()));
    store_ = Open();
    ASSERT_NE(store_, nullptr);
  }
  std::unique_ptr<SettingsStore> Open() {
    // Each memory backend gets the same shared data object, which plays the part of the file: what
    // one store commits, the next one finds.
    if (GetParam() == Kind::Memory)
      return std::make_unique<SettingsStore>(std::make_unique<MemorySettingsBackend>(memory_));
    return OpenSqlite();
  }
  // Closes the store (flushing it) and opens the next run's store over the same data.
  void Reopen() {
    // The old store must be gone before the next is opened. A plain assignment would open the new
    // one first, and it would load the data before the old one had flushed.
    store_.reset();
    store_ = Open();
    ASSERT_NE(store_, nullptr);
  }

  // Members are destroyed in reverse order, so the store closes and flushes while its folder and
  // the shared memory still exist. Keep the store last.
  test::TempFolder tmp_;
  std::shared_ptr<MemoryPrefsData> memory_ = std::make_shared<MemoryPrefsData>();
  std::unique_ptr<SettingsStore> store_;
};

// The lambda names the instances, so a failure ends in /Memory or /Sqlite instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreBehaviour, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Sqlite"; });

}  // namespace

TEST_P(SettingsStoreBehaviour, EachTypeSurvivesARestart) {
  // The explicit length of 3 keeps the zero byte; built from the literal alone, the string would
  // end after "a".
  const std::string withZero = std::string("a\0b", 3) + " ñandú";
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so negating
  // it would not give an int expression.
  store_->SetInt("coins_int", -2147483647 - 1);
  store_->SetInt("diamonds", 2147483647);
  store_->SetFloat("volume", 0.3f);
  // 1e-38 lies below the smallest normal float, about 1.18e-38, so this checks that a subnormal
  // value is neither rounded nor flushed to zero.
  store_->SetFloat("tiny", 1e-38f);
  // This is 2^64 - 1, too large for SQLite's signed 64-bit integers. If the text were turned into
  // a number on the way, it would come back rounded.
  store_->SetString("coins", "18446744073709551615");
  store_->SetString("text", withZero);
  store_->SetString("empty", "");
  Reopen();
  EXPECT_EQ(store_->GetInt("coins_int", 0), -2147483647 - 1);
  EXPECT_EQ(store_->GetInt("diamonds", 0), 2147483647);
  EXPECT_EQ(store_->GetFloat("volume", 0), 0.3f);
  EXPECT_EQ(store_->GetFloat("tiny", 0), 1e-38f);
  EXPECT_EQ(store_->GetString("coins", "100"), "18446744073709551615");
  EXPECT_EQ(store_->GetString("text", ""), withZero);
  // An empty string is a stored value and must stay distinct from an absent key, hence both the
  // presence check and the unused default.
  EXPECT_TRUE(store_->HasKey("empty"));
  EXPECT_EQ(store_->GetString("empty", "default"), "");
}

// Getters do not convert: the string "7" read as an int gives -1, the default, and the int 5 read
// as a float gives -1.0. Every default here differs from what a conversion would give.
TEST_P(SettingsStoreBehaviour, AbsentKeyOrOtherTypeGivesTheDefault) {
  store_->SetInt("n", 5);
  store_->SetFloat("f", 2.5f);
  store_->SetString("s", "7");
  Reopen();
  EXPECT_EQ(store_->GetInt("missing", 42), 42);
  EXPECT_EQ(store_->GetInt("f", -1), -1);
  EXPECT_EQ(store_->GetInt("s", -1), -1);
  EXPECT_EQ(store_->GetFloat("n", -1.0f), -1.0f);
  EXPECT_EQ(store_->GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store_->GetString("n", "def"), "def");
  EXPECT_EQ(store_->GetString("f", "def"), "def");
}

// A key holds one value of one type. After the string is set the int must be gone, both from the
// lookup and from the stored data.
TEST_P(SettingsStoreBehaviour, SettingAnotherTypeReplacesTheKey) {
  store_->SetInt("CC", 3);
  store_->SetString("CC", "AR");
  Reopen();
  EXPECT_EQ(store_->GetString("CC", "NOT_SET"), "AR");
  EXPECT_EQ(store_->GetInt("CC", -1), -1);
}

TEST_P(SettingsStoreBehaviour, DeleteKeyAndDeleteAllLastAcrossARestart) {
  store_->SetInt("a", 1);
  store_->SetInt("b", 2);
  store_->SetString("c", "3");
  // The values are committed first, so the deletions below have to remove stored entries and not
  // merely cancel pending writes.
  Reopen();
  store_->DeleteKey("a");
  store_->DeleteKey("never-there");
  EXPECT_FALSE(store_->HasKey("a"));
  Reopen();
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("b", 0), 2);
  store_->DeleteAll();
  store_->SetInt("after", 9);  // a write after DeleteAll in the same frame survives it
  EXPECT_FALSE(store_->HasKey("b"));
  Reopen();
  EXPECT_FALSE(store_->HasKey("b"));
  EXPECT_FALSE(store_->HasKey("c"));
  EXPECT_EQ(store_->GetInt("after", 0), 9);
}

TEST_P(SettingsStoreBehaviour, DeleteThenSetInOneFrameKeepsTheNewValue) {
  store_->SetInt("k", 1);
  // With 1 already committed, the next frame holds a deletion and a write for the same key.
  // Applying them in the wrong order would lose the 2.
  store_->Flush();
  store_->DeleteKey("k");
  store_->SetInt("k", 2);
  Reopen();
  EXPECT_EQ(store_->GetInt("k", 0), 2);
}

// Committed entries are recycled for later changes: keys, types and deletions that come and go over
// many flushes must still reach the disk exactly.
TEST_P(SettingsStoreBehaviour, ChangesOverManyFlushesAllReachTheDisk) {
  // A plain map that receives the same changes as the store and serves as the reference at the
  // end.
  host::PrefMap expected;
  for (int round = 0; round < 40; ++round) {
    // Five keys and three types share no common factor, so each key changes type as it comes
    // round: key0 is an int in round 0, a string in round 5 and a float in round 10.
    const std::string key = "key" + std::to_string(round % 5);
    // The offset of 2 out of 5 means the deleted key is not the one just written. In round 7, key2
    // is set to 3.5 and key4 is deleted.
    const std::string gone = "key" + std::to_string((round + 2) % 5);
    if (round % 3 == 0) {
      store_->SetInt(key, round);
      expected[key] = round;
    } else if (round % 3 == 1) {
      store_->SetFloat(key, round * 0.5f);
      expected[key] = round * 0.5f;
    } else {
      const std::string text = "a value long enough to live on the heap, round " + std::to_string(round);
      store_->SetString(key, text);
      expected[key] = text;
    }
    store_->SetString("coins", std::to_string(round * 1000));
    expected["coins"] = std::to_string(round * 1000);
    // Deleted keys come back later: key0 goes in round 3 and returns as a string in round 5, so an
    // entry left over from the deletion would show.
    if (round % 4 == 3) {
      store_->DeleteKey(gone);
      expected.erase(gone);
    }
    ASSERT_TRUE(store_->Flush());
  }
  Reopen();
  // Comparing whole maps also catches keys that should have gone, which looking up the expected
  // keys one by one would miss.
  EXPECT_EQ(store_->entries(), expected);
}

TEST(SettingsStore, CommitsOneTransactionPerFrameAtTheFlushPhase) {
  auto data = std::make_shared<MemoryPrefsData>();
  host::Scene scene;
  host::FrameLoop loop(scene);
  SettingsStore store(std::make_unique<MemorySettingsBackend>(data));
  for (int i = 0; i < 20; ++i) store.SetInt("k" + std::to_string(i), i);
  EXPECT_EQ(data->commits, 0);
  EXPECT_TRUE(data->committed.empty());
  EXPECT_EQ(store.GetInt("k7", -1), 7);  // reads see writes at once
  // The frame itself triggers the flush; nothing in this test calls Flush. All twenty writes must
  // arrive as one commit.
  loop.Frame(1.0f / 60);
  EXPECT_EQ(data->commits, 1);
  EXPECT_EQ(data->committed.size(), 20u);
  loop.RunFixed(3, 1.0f / 60);  // nothing changed: no empty transactions
  EXPECT_EQ(data->commits, 1);
  store.SetInt("k0", 100);
  // Two writes to one key within a frame still make one commit, taking the count from 1 to 2.
  store.SetInt("k0", 100);
  loop.Frame(1.0f / 60);
  EXPECT_EQ(data->commits, 2);
}

TEST(SettingsStore, FindsALoopCreatedAfterItAndOutlivesALoop) {
  auto data = std::make_shared<MemoryPrefsData>();
  SettingsStore store(std::make_unique<MemorySettingsBackend>(data));
  // The store is older than both loops, and each loop is destroyed at the end of its round. The
  // store therefore has to find the current loop anew and hold on to nothing from the last one.
  for (int round = 1; round <= 2; ++round) {
    host::Scene scene;
    host::FrameLoop loop(scene);
    store.SetInt("round", round);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(data->committed.at("round"), host::PrefValue(round));
  }
  store.SetInt("round", 3);  // no loop now: the explicit flush still works
  EXPECT_TRUE(store.Flush());
  // Two commits came from the frames and one from the explicit flush.
  EXPECT_EQ(data->commits, 3);
}

TEST(SettingsStore, AFailedCommitIsKeptAndRetried) {
  auto data = std::make_shared<MemoryPrefsData>();
  SettingsStore store(std::make_unique<MemorySettingsBackend>(data));
  // The test keeps its own pointer to the shared data, so it can turn failure on and off while the
  // store owns the backend.
  data->failCommits = true;
  store.SetString("LastExitTime", "now");
  host::LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.ErrorCount(), 1);  // once per run of failures, not once per frame
  // The change stays pending after a failure, which is why the later flush can commit it without
  // the value being set again.
  EXPECT_TRUE(store.hasPendingChanges());
  data->failCommits = false;
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(data->committed.at("LastExitTime"), host::PrefValue(std::string("now")));
}

TEST(SqliteSettings, FileHasTheTableWalAndOneRowPerKeyAfterAFrame) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  host::Scene scene;
  host::FrameLoop loop(scene);
  auto store = OpenSqlite();
  ASSERT_NE(store, nullptr);
  std::string path = tmp / "settings.sqlite3";
  store->SetInt("tickets", 3);
  store->SetFloat("music", 0.5f);
  // The key and the value both hold quotes and the key holds SQL as well. They must land as plain
  // data, which works only if they are not pasted raw into a statement.
  store->SetString("O'Brien; DROP TABLE prefs;--", "x'y");
  EXPECT_TRUE(FileRows(path).empty()) << "nothing reaches the file before the frame's flush";
  loop.Frame(1.0f / 60);
  // In byte order 'O' comes before 'm' and 't'. The 0.5 is exact in binary, so its printed form
  // has no rounding digits.
  EXPECT_EQ(FileRows(path), (std::vector<Row>{{"O'Brien; DROP TABLE prefs;--", "string", "'x''y'"},
                                              {"music", "float", "0.5"},
                                              {"tickets", "int", "3"}}));
  // WAL mode is recorded in the file, so a separate connection reports it too.
  EXPECT_EQ(FileQuery(path, "PRAGMA journal_mode"), "wal");
  // SQLite keeps the text of the CREATE statement, so a change in its spacing alone fails this
  // check. The value column has no declared type, so SQLite stores each value as given, without
  // converting text to numbers.
  EXPECT_EQ(
      FileQuery(path, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
      "value)");
  // A second run reads what the first one left, while the first is still open.
  auto second = OpenSqlite();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetInt("tickets", 0), 3);
}

TEST(SqliteSettings, RowsThatDoNotFitTheirTypeAreSkipped) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  // Opening and closing at once leaves a file that has the table but no rows.
  OpenSqlite().reset();  // creates the file
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((tmp / "settings.sqlite3").c_str(), &db), SQLITE_OK);
  // The table's CHECK limits only the type name, so these mismatched rows are accepted. 4294967296
  // is 2^32 and does not fit an int, and 'abc' is no number. The integer 3 in a float row is a
  // fair value and must load as 3.0.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('big','int',4294967296),('word','int','abc'),"
                         "('good','int',12),('f','float',3)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  host::LogCapture log;
  auto store = OpenSqlite();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("big"));
  EXPECT_FALSE(store->HasKey("word"));
  EXPECT_EQ(store->GetInt("good", 0), 12);
  EXPECT_EQ(store->GetFloat("f", 0), 3.0f);
  // The log has to name the skipped key in quotes, so that the bad row can be found.
  EXPECT_TRUE(log.HasError("\"big\""));
  EXPECT_TRUE(log.HasError("\"word\""));
}

TEST(SqliteSettings, UnusableFileIsMovedAsideAndAFreshStoreUsed) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // An SQLite header is 100 bytes long and begins with a 16-byte signature that includes its final
  // zero. With the signature right and the rest wrong, the file gets past a check of its first
  // bytes and must be caught later.
  std::string header(100, '\0');
  header.replace(0, 16, std::string("SQLite format 3\0", 16));
  const Case cases[] = {
      {"text", "this is not a database, just some text that is long enough to be looked at"},
      {"damaged header", header + std::string(4000, '\x7f')},
      {"binary noise", std::string(8192, '\xA5')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder tmp;
    ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the store opens the file.
    std::ofstream(tmp / "settings.sqlite3", std::ios::binary) << c.bytes;
    host::LogCapture log;
    // Prefs is shared by the whole process, so a store left by another test is closed before this
    // one opens its own.
    Prefs::Close();
    // False reports that the existing settings could not be used, not that there is no store: the
    // writes below go to a fresh file.
    EXPECT_FALSE(Prefs::OpenInDataFolder());
    EXPECT_TRUE(log.HasError("settings.sqlite3"));
    EXPECT_TRUE(log.HasError("settings.sqlite3.corrupt"));
    // The moved file must match byte for byte, since it is the only remainder of the old settings.
    EXPECT_EQ(host::DataFolder::Read("settings.sqlite3.corrupt"), c.bytes);
    EXPECT_FALSE(Prefs::HasKey("anything"));
    Prefs::SetInt("after", 1);
    Prefs::Save();
    EXPECT_EQ(FileRows(tmp / "settings.sqlite3"), (std::vector<Row>{{"after", "int", "1"}}));
    Prefs::Close();
  }
}

TEST(SqliteSettings, ASecondCorruptionKeepsTheFirstCopy) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  host::LogCapture log;
  for (const char* junk :
       {"first junk file, not a database at all....", "second junk file, not a database......"}) {
    std::ofstream(tmp / "settings.sqlite3", std::ios::binary | std::ios::trunc) << junk;
    // The returned store is a temporary and closes at the end of the statement, so the next round
    // can overwrite the file.
    ASSERT_NE(OpenSqlite(), nullptr);
  }
  EXPECT_EQ(host::DataFolder::Read("settings.sqlite3.corrupt"), "first junk file, not a database at all....");
  // When the .corrupt name is taken, a number is added, so the second junk file does not replace
  // the first copy.
  EXPECT_EQ(host::DataFolder::Read("settings.sqlite3.corrupt.1"), "second junk file, not a database......");
}

TEST(SqliteSettings, NoUsableFolderFallsBackToMemory) {
  test::TempFolder tmp;
  std::ofstream(tmp / "file") << "a file where the folder should be";
  host::LogCapture log;
  // A path below a regular file cannot become a folder, so this setup is meant to fail and its
  // result is not checked.
  host::DataFolder::Init(tmp / "file/pux");
  EXPECT_FALSE(Prefs::OpenInDataFolder());
  EXPECT_TRUE(log.HasError("memory store"));
  Prefs::SetInt("still", 1);  // the game keeps running on the memory store
  EXPECT_EQ(Prefs::GetInt("still", 0), 1);
  Prefs::Close();
}

TEST(Prefs, FacadeReachesTheStoreInUseAndFlushesOnClose) {
  auto data = std::make_shared<MemoryPrefsData>();
  Prefs::Use(std::make_unique<SettingsStore>(std::make_unique<MemorySettingsBackend>(data)));
  Prefs::SetInt("Tutorial", 1);
  Prefs::SetFloat("sfx", -6.0f);
  Prefs::SetString("CC", "AR");
  EXPECT_EQ(Prefs::GetInt("Tutorial", 0), 1);
  EXPECT_EQ(Prefs::GetFloat("sfx", 0), -6.0f);
  EXPECT_EQ(Prefs::GetString("CC", "NOT_SET"), "AR");
  EXPECT_TRUE(Prefs::HasKey("CC"));
  Prefs::DeleteKey("CC");
  EXPECT_EQ(Prefs::GetString("CC", "NOT_SET"), "NOT_SET");
  // There is no frame loop here, so nothing has been committed before Close.
  EXPECT_EQ(data->commits, 0);
  Prefs::Close();
  EXPECT_EQ(data->commits, 1);
  // Three keys were set, but CC was deleted before the commit, which leaves Tutorial and sfx.
  EXPECT_EQ(data->committed.size(), 2u);
  EXPECT_FALSE(Prefs::isOpen());
}

TEST(Prefs, UseBeforeOpeningIsAMistakeThatStillWorksWhereAssertsLog) {
  // Makes sure no store is open, whichever test ran before.
  Prefs::Close();
  EXPECT_MISUSE(Prefs::SetInt("early", 4), "used before Prefs::Use");
  // The read back makes sense only in builds where a failed assert logs and lets the program go
  // on.
  if (!PUX_ASSERT_ABORTS) {
    EXPECT_EQ(Prefs::GetInt("early", 0), 4);  // a memory store stands in
  }
  Prefs::Close();
}

TEST(SqliteSettings, FileSpoiledWhileRunningIsRebuiltFromMemory) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  auto store = OpenSqlite();
  ASSERT_NE(store, nullptr);
  // Fifty values of 200 bytes make some 10000 bytes of data, enough to need several database pages
  // at SQLite's usual page size.
  for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(store->Flush());
  // Another program checkpoints the journal into the file, then scribbles over the file.
  EXPECT_EQ(FileQuery(tmp / "settings.sqlite3", "PRAGMA wal_checkpoint(TRUNCATE)"), "0");
  {
    // Opening for both reading and writing avoids truncation, so the bytes are overwritten in
    // place in the very file the store still has open.
    std::ofstream f(tmp / "settings.sqlite3", std::ios::binary | std::ios::in | std::ios::out);
    f << std::string(20000, '\x5a');
  }
  host::LogCapture log;
  store->SetInt("after", 1);
  // The flush itself has to notice the damage, move the file aside, write everything out again and
  // still succeed.
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(log.HasError("became unusable")) << (log.lines().empty() ? "" : log.lines()[0].text);
  EXPECT_TRUE(host::DataFolder::Exists("settings.sqlite3.corrupt"));
  // The store is closed before the new one opens, so the checks below read the rebuilt file and
  // not the old store's memory.
  store.reset();
  store = OpenSqlite();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("after", 0), 1);
  // The value for key49 repeats one letter: 49 % 26 is 23, which gives 'x'. It was not touched
  // after the damage, so it can only come from the rebuild.
  EXPECT_EQ(store->GetString("key49", ""), std::string(200, 'a' + 49 % 26));
}

TEST(Prefs, StoreLeftOpenIsFlushedWhenTheProcessExits) {
  test::TempFolder tmp;
  // The exit has to be a real one, so it happens in a child process while the parent checks the
  // file afterwards.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A run that ends without closing the store, and within a frame (nothing flushed yet).
    host::Log::SetEcho(false);
    host::DataFolder::Init(tmp.path());
    Prefs::OpenInDataFolder();
    Prefs::SetString("LastExitTime", "12/22/2026 23:00:00");
    // std::exit runs exit handlers and static destructors, where the flush can happen; _exit would
    // skip them. It does not destroy locals, so the child leaves the temporary folder in place for
    // the parent.
    std::exit(0);
  }
  int status = 0;
  // Waiting for the child to end guarantees that its last writes are done before the file is read.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(FileRows(tmp / "settings.sqlite3"),
            (std::vector<Row>{{"LastExitTime", "string", "'12/22/2026 23:00:00'"}}));
}

namespace {

// A store left by an earlier run, with its last good copy taken at that run's start.
void StoreWithLastGoodCopy(const std::string& folder) {
  ASSERT_TRUE(host::DataFolder::Init(folder));
  {
    // The inner block closes this store before the second start, so the copy is taken from a
    // finished file.
    auto first = OpenSqlite();
    ASSERT_NE(first, nullptr);
    first->SetInt("Tutorial", 1);
    first->SetString("coins", "777");
    ASSERT_TRUE(first->Flush());
  }
  auto second = OpenSqlite();  // this start finds it sound and copies it
  ASSERT_NE(second, nullptr);
}

}  // namespace

TEST(SqliteSettings, ADamagedStoreAtStartComesBackFromItsLastGoodCopy) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> spoil;
    const char* logged;
  };
  // SQLite takes an empty file for a valid new database and reports no error, so that case needs
  // its own detection and has its own log text. The other two are logged as unusable.
  const Case cases[] = {
      {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, "empty"},
      {"garbage",
       [](const std::string& p) { std::ofstream(p, std::ios::trunc) << std::string(5000, '\x42'); },
       "unusable"},
      {"truncated",
       [](const std::string& p) {
         // The checkpoint moves what the journal still holds into the main file; otherwise the cut
         // could miss data that lives only in the journal.
         FileQuery(p, "PRAGMA wal_checkpoint(TRUNCATE)");
         std::filesystem::resize_file(p, 1500);
       },
       "unusable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder tmp;
    StoreWithLastGoodCopy(tmp.path());
    c.spoil(tmp / "settings.sqlite3");
    host::LogCapture log;
    // Starts as true so that the false checked below must have been set by the open.
    bool clean = true;
    auto backend = host::OpenSqliteSettings(host::kSettingsFileName, &clean);
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(clean);
    // The restored copy may be older than what was lost, and the backend says so to its users.
    EXPECT_FALSE(backend->authoritative());
    SettingsStore store(std::move(backend));
    EXPECT_EQ(store.GetInt("Tutorial", 0), 1) << "a returning player, not a new one";
    EXPECT_EQ(store.GetString("coins", ""), "777");
    EXPECT_TRUE(log.HasError(c.logged));
    EXPECT_TRUE(log.HasError("last good copy"));
    EXPECT_TRUE(host::DataFolder::Exists("settings.sqlite3.corrupt")) << "the damaged file is kept";
  }
}

TEST(SqliteSettings, AStoreThatCannotBeReadNowIsWaitedForAndNeverReplaced) {
  test::TempFolder tmp;
  StoreWithLastGoodCopy(tmp.path());
  // Another process holds the file exclusively (readers shut out too).
  sqlite3* holder = nullptr;
  // In WAL mode BEGIN EXCLUSIVE alone would still let readers in; the exclusive locking mode set
  // before it shuts them out. The change to 778 stays uncommitted for now.
  ASSERT_EQ(sqlite3_open((tmp / "settings.sqlite3").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE prefs SET value='778' WHERE key='coins';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  host::LogCapture log;
  auto backend = host::OpenSqliteSettings(host::kSettingsFileName);
  ASSERT_NE(backend, nullptr);
  SettingsStore store(std::move(backend));
  // The store exists but has not loaded. Until ready() is true, a missing key means "not known
  // yet" and not "not set", as the next check on Tutorial shows.
  EXPECT_FALSE(store.ready());
  EXPECT_FALSE(store.HasKey("Tutorial"));
  EXPECT_FALSE(store.TryLoad());
  store.SetInt("volume", 3);
  EXPECT_FALSE(store.Flush()) << "nothing is written over settings that could not be read";
  EXPECT_TRUE(log.HasError("tried again"));
  EXPECT_FALSE(host::DataFolder::Exists("settings.sqlite3.corrupt"));

  // The commit makes 778 the stored value, and closing the connection gives up the exclusive lock.
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(store.TryLoad());
  EXPECT_EQ(store.GetInt("Tutorial", 0), 1);
  // 778 proves that the file itself was read, since the last good copy still has 777.
  EXPECT_EQ(store.GetString("coins", ""), "778");
  EXPECT_EQ(store.GetInt("volume", 0), 3) << "what was set meanwhile stays";
  EXPECT_TRUE(store.Flush());
}

TEST(SqliteSettings, AnIoErrorAtStartIsNotTakenForDamage) {
  test::TempFolder tmp;
  StoreWithLastGoodCopy(tmp.path());
  // The journal cannot be opened (as when a full disk refuses it): the file itself is sound.
  std::filesystem::remove(tmp / "settings.sqlite3-wal");
  // A directory under the journal's name makes opening the journal fail, although the database
  // file is untouched.
  std::filesystem::create_directory(tmp / "settings.sqlite3-wal");
  host::LogCapture log;
  auto backend = host::OpenSqliteSettings(host::kSettingsFileName);
  ASSERT_NE(backend, nullptr);
  // The failure must leave the backend waiting, as with a lock: moving a sound file aside would
  // lose good settings.
  EXPECT_FALSE(backend->ready()) << (log.lines().empty() ? "" : log.lines()[0].text);
  EXPECT_FALSE(host::DataFolder::Exists("settings.sqlite3.corrupt"));
  std::filesystem::remove(tmp / "settings.sqlite3-wal");
  SettingsStore store(std::move(backend));
  EXPECT_TRUE(store.TryLoad());
  EXPECT_EQ(store.GetString("coins", ""), "777");
}

TEST(SqliteSettings, AWriteLockHeldElsewhereFailsTheCommitAtOnceAndTheNextFrameRetries) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  auto store = OpenSqlite();
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Flush());
  // Two signals between the threads: "locked" tells the test that the lock is held, and "tried"
  // tells the holder that it may let go.
  std::atomic<bool> locked{false}, tried{false};
  // Held until the commit has been tried, or for a second: a commit that waited on the lock would
  // get it and succeed.
  std::thread holder([&] {
    sqlite3* db = nullptr;
    sqlite3_open((tmp / "settings.sqlite3").c_str(), &db);
    // BEGIN IMMEDIATE takes the write lock at once, and the rollback below ensures that the 9 is
    // not stored.
    sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE prefs SET value=9 WHERE key='a';", nullptr, nullptr, nullptr);
    locked = true;
    for (int i = 0; i < 100 && !tried; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  store->SetInt("a", 2);
  // The result is kept and checked only after the join, because leaving the test early with the
  // thread still running would end the whole program.
  const bool committed = store->Flush();
  tried = true;
  holder.join();
  EXPECT_FALSE(committed);
  EXPECT_EQ(store->failure(), host::CommitError::Busy);
  // The join has made sure the lock is gone, so this retry commits the 2 still pending from the
  // failed flush.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->failure(), host::CommitError::None);
  EXPECT_EQ(FileRows(tmp / "settings.sqlite3"), (std::vector<Row>{{"a", "int", "2"}}));
}

TEST(SqliteSettings, AStagedFileIsCommittedWithTheFramesSettingsAndThenReplacedInTheFolder) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  {
    auto store = OpenSqlite();
    ASSERT_NE(store, nullptr);
    int asked = 0;
    store->SetInt("PUX0BOUGHT", 2);
    // Staging takes a function instead of bytes, and a second one for the same name replaces the
    // first. The result "second1" shows that only the second ran: had both run, the count would
    // have reached 2.
    store->StageFile("board.txt", [&] { return "first" + std::to_string(++asked); });
    store->StageFile("board.txt", [&] { return "second" + std::to_string(++asked); });
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(asked, 1) << "the bytes are taken once, at the commit";
    EXPECT_EQ(host::DataFolder::Read("board.txt"), "second1");
    EXPECT_EQ(FileQuery(tmp / "settings.sqlite3", "SELECT bytes FROM files WHERE name='board.txt'"),
              "second1");
  }
  // The copy in the folder lags behind (a kill between the commit and the file): the store has it.
  host::DataFolder::Write("board.txt", "stale");
  auto store = OpenSqlite();
  ASSERT_NE(store, nullptr);
  // A name without a stored file is expected to give null, so this is asserted before the pointer
  // is followed.
  ASSERT_NE(store->StoredFile("board.txt"), nullptr);
  EXPECT_EQ(*store->StoredFile("board.txt"), "second1");
  EXPECT_EQ(store->GetInt("PUX0BOUGHT", 0), 2);
}

TEST(SettingsStore, ACommitRefusedByAFullDiskKeepsTheSettingsAndTheFileTogetherUntilItPasses) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  auto data = std::make_shared<MemoryPrefsData>();
  SettingsStore store(std::make_unique<MemorySettingsBackend>(data));
  data->failCommits = true;
  store.SetString("coins", "75");
  store.StageFile("board.txt", [] { return std::string("with the new Pux"); });
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.failure(), host::CommitError::Full);
  // The file may reach the folder only after its commit has passed. Otherwise the board would show
  // the new Pux while the coins it cost were still unspent in the settings.
  EXPECT_FALSE(host::DataFolder::Exists("board.txt"));
  EXPECT_TRUE(data->committed.empty());
  data->failCommits = false;
  // The retry carries both the setting and the staged file, without either being handed over
  // again.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.failure(), host::CommitError::None);
  EXPECT_EQ(data->committed.at("coins"), host::PrefValue(std::string("75")));
  EXPECT_EQ(data->files.at("board.txt"), "with the new Pux");
  EXPECT_EQ(host::DataFolder::Read("board.txt"), "with the new Pux");
}
