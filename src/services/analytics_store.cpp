/*
 * Queues events from many threads and writes them to SQLite in batches from one writer thread,
 * while statistics are read over a second, read-only connection. A caller puts its event and a
 * shared outcome in the queue under mutex_ and sleeps; the writer takes the whole queue, commits
 * it as one transaction, fills in the outcomes and wakes the callers. Closing sets a flag under
 * the same mutex and joins the writer, which leaves only once the queue is empty. Reads have their
 * own mutex, so they do not hold up callers that are queueing events.
 */
#include "services/analytics_store.h"

#include <sqlite3.h>

#include <chrono>

namespace services {
namespace {

// IF NOT EXISTS lets this run at each opening and keeps the rows of earlier runs. The index holds
// both columns that the per-day count reads.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY,"
    " endpoint TEXT NOT NULL,"
    " received_ms INTEGER NOT NULL,"
    " player TEXT,"
    " body TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_by_day ON events(received_ms, endpoint);";

// A statement that finalizes itself.
class Stmt {
 public:
  // When preparing fails stmt_ stays null, and finalizing null does nothing, so the destructor
  // needs no check.
  Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// error is written only on failure. SQLite allocates the message, so it must go back through
// sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Wall clock time since the Unix epoch, not a steady clock, because the statistics turn it into
// calendar days.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use one at the
// same time: the writer thread works on writer_, and Stats takes readMutex_ for reader_.
bool OpenConnection(const std::string& path, int flags, sqlite3*& db, std::string& error) {
  if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle that carries the message, so the text is read
    // before the handle is closed. The handle is null when SQLite could not allocate it.
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    db = nullptr;
    return false;
  }
  // A statement that meets another connection's lock retries for up to 5 seconds before it fails
  // as busy.
  sqlite3_busy_timeout(db, 5000);
  return true;
}

}  // namespace

AnalyticsStore::~AnalyticsStore() {
  Close();
}

bool AnalyticsStore::Open(const std::string& path, std::string& error, bool syncEveryCommit) {
  Close();
  if (!OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, writer_, error)) return false;
  // FULL: a commit is synced before anyone is told it is stored (one sync per batch, not per event).
  const char* pragmas = syncEveryCommit ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                        : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
  // The writer goes first: it creates the file, switches it to WAL and makes the table, none of
  // which the read-only connection could do.
  if (!Exec(writer_, pragmas, error) || !Exec(writer_, kSchema, error) ||
      !OpenConnection(path, SQLITE_OPEN_READONLY, reader_, error)) {
    error = path + ": " + error;
    Close();
    return false;
  }
  // The Close() above left this true; unless it is cleared before the thread starts, the writer
  // would return at once and Store() would refuse events.
  stopping_ = false;
  writer_thread_ = std::thread([this] { WriterLoop(); });
  return true;
}

// Does no harm on a store that was never opened or is already closed: there is no thread to join,
// and closing a null handle does nothing.
void AnalyticsStore::Close() {
  {
    // Setting the flag under the mutex keeps the writer from missing the wake-up between testing
    // its condition and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  // The join lets the writer commit what is still queued, so it has to come before the connections
  // are closed.
  if (writer_thread_.joinable()) writer_thread_.join();
  sqlite3_close(reader_);
  sqlite3_close(writer_);
  reader_ = writer_ = nullptr;
}

bool AnalyticsStore::Store(const std::string& endpoint, const std::string& body, const std::string& player,
                           std::string& error) {
  std::unique_lock lock(mutex_);
  // Tested under the same lock that Close() sets the flag with, so an event that gets past this
  // point is in the queue before the writer can find it empty and leave.
  if (!writer_ || stopping_) {
    error = "the analytics store is closed";
    return false;
  }
  auto outcome = std::make_shared<Outcome>();
  // The arrival time is taken on queueing, so waiting for a slow commit does not shift it.
  queue_.push_back({endpoint, body, player, NowMs(), outcome});
  queued_.notify_one();
  // The wait releases mutex_, which lets others queue and the writer report. Each caller checks
  // its own outcome, so being woken for another batch just sends it back to sleep.
  committed_.wait(lock, [&] { return outcome->done; });
  if (!outcome->ok) error = outcome->error;
  return outcome->ok;
}

void AnalyticsStore::WriterLoop() {
  std::vector<Pending> batch;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to write
      // The events are moved out and the lock is dropped before the disk work. If three events
      // arrive during one commit, they form the next batch together.
      batch.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
      queue_.clear();
    }
    std::string error;
    bool ok = CommitBatch(batch, error);
    ++batches_;
    {
      std::lock_guard lock(mutex_);
      for (Pending& p : batch) {
        p.outcome->done = true;
        p.outcome->ok = ok;
        if (!ok) p.outcome->error = "the event could not be stored: " + error;
      }
    }
    committed_.notify_all();
    batch.clear();
  }
}

// All or nothing: one failing event rolls back the batch, and each caller in it gets the same
// error.
bool AnalyticsStore::CommitBatch(std::vector<Pending>& batch, std::string& error) {
  // IMMEDIATE takes the write lock now, so a conflict with another writer shows up here and not
  // halfway through the inserts.
  if (!Exec(writer_, "BEGIN IMMEDIATE", error)) return false;
  Stmt insert(writer_, "INSERT INTO events(endpoint, received_ms, player, body) VALUES(?1, ?2, ?3, ?4)");
  if (!insert.ok()) {
    error = sqlite3_errmsg(writer_);
    Exec(writer_, "ROLLBACK", error);
    return false;
  }
  for (const Pending& p : batch) {
    // SQLITE_STATIC means SQLite does not copy the text; the batch must stay unchanged until the
    // step is done.
    sqlite3_bind_text(insert.get(), 1, p.endpoint.data(), static_cast<int>(p.endpoint.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert.get(), 2, p.receivedMs);
    // Stored as NULL and not as an empty text, because count(DISTINCT player) skips NULL and would
    // count an empty text as one more player.
    if (p.player.empty())
      sqlite3_bind_null(insert.get(), 3);
    else
      sqlite3_bind_text(insert.get(), 3, p.player.data(), static_cast<int>(p.player.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert.get(), 4, p.body.data(), static_cast<int>(p.body.size()), SQLITE_STATIC);
    int rc = sqlite3_step(insert.get());
    sqlite3_reset(insert.get());
    if (rc != SQLITE_DONE) {
      error = sqlite3_errmsg(writer_);
      // A separate string, so that a failing rollback cannot overwrite the reason for the failure.
      std::string ignored;
      Exec(writer_, "ROLLBACK", ignored);
      return false;
    }
  }
  // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail; hence the
  // rollback.
  if (!Exec(writer_, "COMMIT", error)) {
    std::string ignored;
    Exec(writer_, "ROLLBACK", ignored);
    return false;
  }
  return true;
}

bool AnalyticsStore::Stats(AnalyticsStats& out, std::string& error) {
  std::lock_guard lock(readMutex_);
  if (!reader_) {
    error = "the analytics store is closed";
    return false;
  }
  out = {};
  {
    // Milliseconds become whole seconds and then a UTC date: 86400000 gives 86400 and so
    // 1970-01-02.
    Stmt q(reader_,
           "SELECT endpoint, date(received_ms / 1000, 'unixepoch') AS day, count(*) FROM events "
           "GROUP BY day, endpoint ORDER BY day, endpoint");
    if (!q.ok()) {
      error = sqlite3_errmsg(reader_);
      return false;
    }
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
      EventCount c;
      // SQLite's text pointer lasts only until the next step, so it is copied into the string
      // here.
      c.endpoint = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
      c.day = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1));
      c.count = sqlite3_column_int64(q.get(), 2);
      out.perEndpointAndDay.push_back(std::move(c));
    }
  }
  // The comparison yields 1 or 0, so the sum counts the matching rows. Over an empty table sum()
  // is NULL, which coalesce turns into 0.
  Stmt totals(reader_,
              "SELECT count(*), count(DISTINCT player), "
              "coalesce(sum(endpoint = 'PlayerWatchedAd'), 0) FROM events");
  if (!totals.ok() || sqlite3_step(totals.get()) != SQLITE_ROW) {
    error = sqlite3_errmsg(reader_);
    return false;
  }
  out.events = sqlite3_column_int64(totals.get(), 0);
  out.playersSeen = sqlite3_column_int64(totals.get(), 1);
  out.adsWatched = sqlite3_column_int64(totals.get(), 2);
  return true;
}

}  // namespace services
