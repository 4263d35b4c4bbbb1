#include "host/backends/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <string>

#include "host/data_folder.h"
#include "host/log.h"

namespace host {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value)";

// An error the file itself is not to blame for: moving it aside would throw good settings away.
bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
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
    for (Statement* s : {&begin_, &commit_, &rollback_, &deleteAll_, &deleteOne_, &upsert_}) s->Reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  // Opens, checks and reads the whole file.
  Failure Open() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    std::string mode;
    if ((rc = Query("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(rc, "switch to WAL");
    if (mode != "wal") return {SQLITE_ERROR, "the journal stays in mode \"" + mode + "\" instead of WAL"};
    if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(rc, "set synchronous");
    std::string check;
    if ((rc = Query("PRAGMA quick_check", check)) != SQLITE_OK) return Fail(rc, "check");
    if (check != "ok") return {SQLITE_CORRUPT, "integrity check says: " + check};
    if ((rc = Exec(kCreateTable)) != SQLITE_OK) return Fail(rc, "create the table");
    if ((rc = ReadAll()) != SQLITE_OK) return Fail(rc, "read");
    if ((rc = PrepareWrites()) != SQLITE_OK) return Fail(rc, "prepare");
    return {};
  }

  PrefMap Load() override { return std::move(loaded_); }

  bool Commit(bool clearAll, const std::vector<PrefChange>& changes, const PrefMap& everything) override {
    int rc = db_ ? Write(clearAll, changes) : SQLITE_CANTOPEN;
    if (rc == SQLITE_OK) return true;
    lastError_ = db_ ? sqlite3_errmsg(db_) : "the file is closed";
    int primary = rc & 0xff;
    if (!db_) return Rebuild(everything, false);  // an earlier rebuild failed: try again, quietly
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return Rebuild(everything, true);
    return false;
  }

  std::string lastError() const override { return lastError_; }

  const std::string& path() const { return path_; }

 private:
  int Write(bool clearAll, const std::vector<PrefChange>& changes) {
    int rc = Step(begin_.get());
    if (rc == SQLITE_OK && clearAll) rc = Step(deleteAll_.get());
    for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) rc = Apply(changes[i]);
    if (rc == SQLITE_OK) rc = Step(commit_.get());
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Step(rollback_.get());
    return rc;
  }

  // The file went bad while the game ran. The in-memory copy is complete, so a fresh file written
  // from it loses nothing.
  bool Rebuild(const PrefMap& everything, bool moveAside) {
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
    std::vector<PrefChange> all;
    all.reserve(everything.size());
    for (auto& [key, value] : everything) all.push_back({key, value});
    int rc = Write(true, all);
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

  int PrepareWrites() {
    int rc = begin_.Prepare(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = commit_.Prepare(db_, "COMMIT");
    if (rc == SQLITE_OK) rc = rollback_.Prepare(db_, "ROLLBACK");
    if (rc == SQLITE_OK) rc = deleteAll_.Prepare(db_, "DELETE FROM prefs");
    if (rc == SQLITE_OK) rc = deleteOne_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1");
    if (rc == SQLITE_OK)
      rc = upsert_.Prepare(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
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
  Statement begin_, commit_, rollback_, deleteAll_, deleteOne_, upsert_;
};

std::unique_ptr<SqliteSettingsBackend> TryOpen(const std::string& name, Failure& failure) {
  auto backend = std::make_unique<SqliteSettingsBackend>(name);
  failure = backend->Open();
  if (failure.rc == SQLITE_OK) return backend;
  return nullptr;
}

}  // namespace

std::unique_ptr<SettingsBackend> OpenSqliteSettings(std::string_view fileName, bool* clean) {
  if (clean) *clean = true;
  std::string path = DataFolder::FullPath(fileName);
  if (path.empty()) {
    Log::Error("settings store: \"" + std::string(fileName) + "\" is not a file name of the data folder");
    if (clean) *clean = false;
    return nullptr;
  }
  std::string name(fileName);
  Failure failure;
  if (auto backend = TryOpen(name, failure)) return backend;
  if (clean) *clean = false;
  if (IsTransient(failure.rc)) {
    Log::Error("settings store: cannot use " + path + " now (" + failure.what +
               "); the file is left as it is");
    return nullptr;
  }
  std::optional<std::string> aside;
  if (!MoveBadFileAside(name, aside)) {
    Log::Error("settings store: " + path + " is unusable (" + failure.what + ") and cannot be moved aside");
    return nullptr;
  }
  Log::Error("settings store: " + path + " was unusable (" + failure.what + "); kept as " +
             aside.value_or("(nothing)") + ", starting with empty settings");
  if (auto backend = TryOpen(name, failure)) return backend;
  Log::Error("settings store: cannot create a fresh " + path + ": " + failure.what);
  return nullptr;
}

}  // namespace host
