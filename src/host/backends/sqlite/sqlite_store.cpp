#include "host/backends/sqlite/sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "host/data_folder.h"
#include "host/log.h"
#include "host/write_points.h"

namespace host {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value)";
// Files of the data folder committed with the settings of the same frame (the board).
constexpr const char* kCreateFiles =
    "CREATE TABLE IF NOT EXISTS files(name TEXT PRIMARY KEY, bytes BLOB NOT NULL)";

// Only an error that blames the file's contents makes it damaged. Anything else (a lock held by
// another process, an I/O error, a full disk failing to grow the WAL index) says nothing about the
// file: moving it aside then would throw good settings away.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
      return true;
    default:
      return false;
  }
}

CommitError KindOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
      return CommitError::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return CommitError::Busy;
    case SQLITE_FULL:
      return CommitError::Full;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
      return CommitError::Io;
    default:
      return CommitError::Other;
  }
}

// The copy of the store taken at every start that found it sound.
std::string LastGoodName(const std::string& name) {
  return name + ".last-good";
}

bool IsEmptyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) return false;
  // A fresh file whose pages all sit in its journal still has them.
  struct stat wal {};
  return ::stat((path + "-wal").c_str(), &wal) != 0 || wal.st_size == 0;
}

// Moves a bad file and its journal aside; false when it exists but cannot be moved.
bool MoveBadFileAside(const std::string& name, std::optional<std::string>& aside) {
  aside = DataFolder::MoveAside(name, ".corrupt");
  if (!aside && DataFolder::Exists(name)) return false;
  // The journal files belong to the bad copy; a fresh file must not pick them up.
  for (const char* side : {"-wal", "-shm"}) {
    std::string sideName = name + side;
    if (DataFolder::Exists(sideName) && !DataFolder::MoveAside(sideName, ".corrupt"))
      DataFolder::Delete(sideName);
  }
  return true;
}

struct Failure {
  int rc = SQLITE_OK;
  std::string what;
};

class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int Prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }
  void Reset() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteSettingsBackend : public SettingsBackend {
 public:
  explicit SqliteSettingsBackend(std::string name)
      : name_(std::move(name)), path_(DataFolder::FullPath(name_)) {}
  ~SqliteSettingsBackend() override { Close(); }

  void Close() {
    // Statements first: sqlite3_close refuses a connection with live statements.
    for (Statement* s : {&begin_, &commit_, &rollback_, &deleteAll_, &deleteOne_, &upsert_, &deleteFiles_,
                         &upsertFile_, &syncFull_, &syncNormal_})
      s->Reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  // Opens, checks and reads the whole file.
  Failure Open() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // No busy wait: this runs on the game thread, and a frame never waits on another process's
    // lock. A busy store is tried again at the next flush.
    sqlite3_busy_timeout(db_, 0);
    std::string mode;
    if ((rc = Query("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(rc, "switch to WAL");
    if (mode != "wal") return {SQLITE_ERROR, "the journal stays in mode \"" + mode + "\" instead of WAL"};
    if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(rc, "set synchronous");
    std::string check;
    if ((rc = Query("PRAGMA quick_check", check)) != SQLITE_OK) return Fail(rc, "check");
    if (check != "ok") return {SQLITE_CORRUPT, "integrity check says: " + check};
    if ((rc = Exec(kCreateTable)) != SQLITE_OK) return Fail(rc, "create the table");
    if ((rc = Exec(kCreateFiles)) != SQLITE_OK) return Fail(rc, "create the table of files");
    loaded_.clear();
    loadedFiles_.clear();
    if ((rc = ReadAll()) != SQLITE_OK) return Fail(rc, "read");
    if ((rc = ReadFiles()) != SQLITE_OK) return Fail(rc, "read the files");
    if ((rc = PrepareWrites()) != SQLITE_OK) return Fail(rc, "prepare");
    return {};
  }

  PrefMap Load() override { return std::move(loaded_); }
  StoredFiles LoadFiles() override { return std::move(loadedFiles_); }

  bool ready() const override { return !waiting_; }
  void Closing() override {
    if (db_) sqlite3_busy_timeout(db_, 2000);
  }
  bool authoritative() const override { return authoritative_; }

  // Opens the file as a start does: a sound file is copied as the last good one; a damaged one is
  // moved aside and replaced by the last good copy, or by a fresh file; a file that cannot be read
  // now (locked, I/O) is left as it is and the backend waits (not ready). False when no file can be
  // used at all. clean: the file was sound and read.
  bool Start(bool& clean) {
    clean = true;
    const bool empty = IsEmptyFile(path_);
    Failure failure = empty ? Failure{SQLITE_NOTADB, "the file is empty (0 bytes)"} : Open();
    if (failure.rc == SQLITE_OK) {
      waiting_ = false;
      KeepLastGoodCopy();
      return true;
    }
    Close();
    clean = false;
    if (!IsDamage(failure.rc)) {
      if (!waiting_)
        Log::Error("settings store: cannot read " + path_ + " now (" + failure.what +
                   "); the file is left as it is and tried again without waiting");
      waiting_ = true;
      lastErrorKind_ = KindOf(failure.rc);
      return true;
    }
    waiting_ = false;
    authoritative_ = false;
    std::optional<std::string> aside;
    if (!MoveBadFileAside(name_, aside)) {
      Log::Error("settings store: " + path_ + " is unusable (" + failure.what +
                 ") and cannot be moved aside");
      return false;
    }
    const std::string kept = aside ? DataFolder::FullPath(*aside) : std::string("(nothing)");
    const std::string why = failure.what;
    if (std::optional<std::string> good = DataFolder::Read(LastGoodName(name_))) {
      if (DataFolder::Write(name_, *good) && (failure = Open()).rc == SQLITE_OK) {
        Log::Error("settings store: " + path_ + " was unusable (" + why + "); kept as " + kept +
                   ", restored from its last good copy");
        return true;
      }
      Close();
      std::optional<std::string> ignored;
      MoveBadFileAside(name_, ignored);
      Log::Error("settings store: the last good copy of " + path_ + " is unusable too");
    }
    Log::Error("settings store: " + path_ + " was unusable (" + why + "); kept as " + kept +
               ", starting with empty settings");
    if ((failure = Open()).rc == SQLITE_OK) return true;
    Close();
    Log::Error("settings store: cannot create a fresh " + path_ + ": " + failure.what);
    return false;
  }

  bool Retry() override {
    if (!waiting_) return true;
    bool clean = true;
    if (!Start(clean)) {
      waiting_ = false;  // nothing usable at all: an empty store, from memory
      return true;
    }
    return !waiting_;
  }

  bool Commit(bool clearAll, const std::vector<PrefChange>& changes, const StagedFile* file,
              const PrefMap& everything, const StoredFiles& files) override {
    if (waiting_) {
      lastError_ = "the file could not be read yet";
      lastErrorKind_ = CommitError::Busy;
      return false;
    }
    int rc = db_ ? Write(clearAll, changes, file) : SQLITE_CANTOPEN;
    if (rc == SQLITE_OK) {
      lastErrorKind_ = CommitError::None;
      return true;
    }
    lastError_ = db_ ? sqlite3_errmsg(db_) : "the file is closed";
    lastErrorKind_ = KindOf(rc);
    if (!db_)
      return Rebuild(everything, files, file, false);  // an earlier rebuild failed: try again, quietly
    if (IsDamage(rc)) return Rebuild(everything, files, file, true);
    return false;
  }

  std::string lastError() const override { return lastError_; }
  CommitError lastErrorKind() const override { return lastErrorKind_; }

  const std::string& path() const { return path_; }

 private:
  // One transaction. A frame that carries a file (the board: a purchase, a merge) is made safe from
  // a power cut at once (synchronous=FULL syncs the journal at the commit); the other frames only
  // from a crash of the game, which costs no sync.
  int Write(bool clearAll, const std::vector<PrefChange>& changes, const StagedFile* file) {
    int rc = SQLITE_OK;
    if (file != nullptr) rc = Step(syncFull_.get());
    if (rc == SQLITE_OK) rc = Step(begin_.get());
    if (rc == SQLITE_OK && clearAll) rc = Step(deleteAll_.get());
    if (rc == SQLITE_OK && clearAll) rc = Step(deleteFiles_.get());
    for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) rc = Apply(changes[i]);
    if (rc == SQLITE_OK && file != nullptr) rc = PutFile(file->name, file->bytes);
    if (rc == SQLITE_OK) rc = Step(commit_.get());
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Step(rollback_.get());
    if (file != nullptr) Step(syncNormal_.get());
    return rc;
  }

  int PutFile(const std::string& name, const std::string& bytes) {
    sqlite3_stmt* st = upsertFile_.get();
    int rc = sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_blob(st, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      return rc;
    }
    return Step(st);
  }

  // A copy of the sound file beside it, through SQLite's backup (a consistent snapshot whatever the
  // journal holds), written under a temporary name and renamed: a crash keeps the previous copy.
  void KeepLastGoodCopy() {
    const std::string target = DataFolder::FullPath(LastGoodName(name_));
    const std::string temp = target + ".tmp";
    if (WritePoint("last good copy of " + name_) != WriteOutcome::Go) {
      Log::Error("settings store: no last good copy of " + path_ + " this time (the device is full)");
      return;
    }
    std::remove(temp.c_str());
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The copy is nothing until it is renamed, so it needs no journal and no syncs of its own while
    // it is written: one sync of the finished file, below, instead of four at every start.
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
      if (backup) {
        rc = sqlite3_backup_step(backup, -1);
        rc = rc == SQLITE_DONE ? sqlite3_backup_finish(backup) : (sqlite3_backup_finish(backup), rc);
      } else {
        rc = sqlite3_errcode(copy);
      }
    }
    if (copy) sqlite3_close(copy);
    if (rc == SQLITE_OK && !DataFolder::Sync(LastGoodName(name_) + ".tmp")) rc = SQLITE_IOERR_FSYNC;
    if (rc != SQLITE_OK || std::rename(temp.c_str(), target.c_str()) != 0) {
      std::remove(temp.c_str());
      Log::Error("settings store: could not keep a last good copy of " + path_ + " (" + sqlite3_errstr(rc) +
                 ")");
    }
  }

  // The file went bad while the game ran. The in-memory copy is complete, so a fresh file written
  // from it loses nothing.
  bool Rebuild(const PrefMap& everything, const StoredFiles& files, const StagedFile* file, bool moveAside) {
    Close();
    if (moveAside) {
      std::optional<std::string> aside;
      if (!MoveBadFileAside(name_, aside)) return false;
      Log::Error("settings store: " + path_ + " became unusable (" + lastError_ + "); kept as " +
                 aside.value_or("(nothing)") + ", writing the settings into a fresh file");
    }
    Failure failure = Open();
    if (failure.rc != SQLITE_OK) {
      lastError_ = failure.what;
      Close();
      return false;
    }
    loaded_.clear();
    loadedFiles_.clear();
    std::vector<PrefChange> all;
    all.reserve(everything.size());
    for (auto& [key, value] : everything) all.push_back({key, value});
    int rc = Write(true, all, file);
    for (auto it = files.begin(); rc == SQLITE_OK && it != files.end(); ++it)
      if (!file || it->first != file->name) rc = PutFile(it->first, it->second);
    if (rc == SQLITE_OK) return true;
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }

  Failure Fail(int rc, const char* step) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {rc, std::string(step) + ": " + msg};
  }

  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  // First column of the first row.
  int Query(const char* sql, std::string& out) {
    Statement s;
    int rc = s.Prepare(db_, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(s.get(), 0);
      out = t ? reinterpret_cast<const char*>(t) : "";
      return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int ReadAll() {
    Statement s;
    int rc = s.Prepare(db_, "SELECT key, type, value FROM prefs");
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      sqlite3_stmt* st = s.get();
      const unsigned char* keyText = sqlite3_column_text(st, 0);
      const unsigned char* typeText = sqlite3_column_text(st, 1);
      if (!keyText || !typeText) continue;  // a NULL key cannot be asked for
      std::string key(reinterpret_cast<const char*>(keyText), sqlite3_column_bytes(st, 0));
      std::string type(reinterpret_cast<const char*>(typeText), sqlite3_column_bytes(st, 1));
      int storage = sqlite3_column_type(st, 2);
      if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v >= INT_MIN && v <= INT_MAX) {
          loaded_.insert_or_assign(key, PrefValue(static_cast<int>(v)));
          continue;
        }
      } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        loaded_.insert_or_assign(key, PrefValue(static_cast<float>(sqlite3_column_double(st, 2))));
        continue;
      } else if (type == "float" && storage == SQLITE_NULL) {
        // SQLite keeps NaN as NULL.
        loaded_.insert_or_assign(key, PrefValue(std::nanf("")));
        continue;
      } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        const void* p = storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 2))
                                               : sqlite3_column_blob(st, 2);
        int n = sqlite3_column_bytes(st, 2);
        loaded_.insert_or_assign(key, PrefValue(std::string(static_cast<const char*>(p), p ? n : 0)));
        continue;
      }
      Log::Error("settings store: ignoring key \"" + key + "\": its value does not fit its type " + type);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int ReadFiles() {
    Statement s;
    int rc = s.Prepare(db_, "SELECT name, bytes FROM files");
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(s.get(), 0);
      if (!name) continue;
      const void* p = sqlite3_column_blob(s.get(), 1);
      int n = sqlite3_column_bytes(s.get(), 1);
      loadedFiles_.insert_or_assign(std::string(reinterpret_cast<const char*>(name)),
                                    std::string(static_cast<const char*>(p), p ? static_cast<size_t>(n) : 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int PrepareWrites() {
    int rc = begin_.Prepare(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = commit_.Prepare(db_, "COMMIT");
    if (rc == SQLITE_OK) rc = rollback_.Prepare(db_, "ROLLBACK");
    if (rc == SQLITE_OK) rc = deleteAll_.Prepare(db_, "DELETE FROM prefs");
    if (rc == SQLITE_OK) rc = deleteOne_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1");
    if (rc == SQLITE_OK)
      rc = upsert_.Prepare(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    if (rc == SQLITE_OK) rc = deleteFiles_.Prepare(db_, "DELETE FROM files");
    if (rc == SQLITE_OK)
      rc = upsertFile_.Prepare(db_, "INSERT OR REPLACE INTO files(name, bytes) VALUES(?1, ?2)");
    if (rc == SQLITE_OK) rc = syncFull_.Prepare(db_, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = syncNormal_.Prepare(db_, "PRAGMA synchronous=NORMAL");
    return rc;
  }

  static int Step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

  int Apply(const PrefChange& c) {
    auto bindKey = [&c](sqlite3_stmt* st) {
      return sqlite3_bind_text(st, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
    };
    if (!c.value) {
      int rc = bindKey(deleteOne_.get());
      return rc == SQLITE_OK ? Step(deleteOne_.get()) : rc;
    }
    sqlite3_stmt* st = upsert_.get();
    int rc = bindKey(st);
    const PrefValue& v = *c.value;
    if (rc == SQLITE_OK) {
      if (const int* i = std::get_if<int>(&v)) {
        rc = sqlite3_bind_text(st, 2, "int", 3, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 3, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        rc = sqlite3_bind_text(st, 2, "float", 5, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(v);
        rc = sqlite3_bind_text(st, 2, "string", 6, SQLITE_STATIC);
        if (rc == SQLITE_OK)
          rc = sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (rc != SQLITE_OK) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      return rc;
    }
    return Step(st);
  }

  std::string name_;
  std::string path_;
  std::string lastError_;
  sqlite3* db_ = nullptr;
  PrefMap loaded_;
  StoredFiles loadedFiles_;
  bool waiting_ = false;
  bool authoritative_ = true;
  CommitError lastErrorKind_ = CommitError::None;
  Statement begin_, commit_, rollback_, deleteAll_, deleteOne_, upsert_, deleteFiles_, upsertFile_, syncFull_,
      syncNormal_;
};

}  // namespace

std::unique_ptr<SettingsBackend> OpenSqliteSettings(std::string_view fileName, bool* clean) {
  if (clean) *clean = true;
  std::string path = DataFolder::FullPath(fileName);
  if (path.empty()) {
    Log::Error("settings store: \"" + std::string(fileName) + "\" is not a file name of the data folder");
    if (clean) *clean = false;
    return nullptr;
  }
  struct stat folder {};
  if (::stat(DataFolder::Path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    Log::Error("settings store: the data folder " + DataFolder::Path() + " is not a folder");
    if (clean) *clean = false;
    return nullptr;
  }
  auto backend = std::make_unique<SqliteSettingsBackend>(std::string(fileName));
  bool wasClean = true;
  bool usable = backend->Start(wasClean);
  if (clean) *clean = wasClean;
  if (!usable) return nullptr;
  return backend;
}

}  // namespace host
