#pragma once
// The settings store: integers, floats and strings under string keys, kept across runs.
//
//   host::Prefs::SetInt("coins", 5);            // visible to every Get at once
//   int c = host::Prefs::GetInt("coins", 100);  // the default when absent or of another type
//
// Reads come from an in-memory copy. Writes apply to it at once and reach the backend in one
// transaction at the end of the frame (FramePhase::Flush), on Save() and when the store closes.
// Backends: SQLite ("settings.sqlite3" in the data folder) for the game, memory for tests.
//
// A file of the data folder can ride in the same transaction (StageFile): the store keeps its bytes
// beside the settings, so the frame's settings and that file are committed together or not at all,
// and then replaces the file in the folder from them. The committed bytes are the truth at start.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/event.h"
#include "host/frame_hook.h"

namespace host {

// Index order is the stored type: 0 int, 1 float, 2 string.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct PrefChange {
  std::string key;
  std::optional<PrefValue> value;  // nullopt: deleted
};

// A file of the data folder committed with the settings.
struct StagedFile {
  std::string name;
  std::string bytes;
};
using StoredFiles = std::map<std::string, std::string, std::less<>>;

// Why a commit did not happen. Busy and Full pass by themselves; the store retries at every flush.
enum class CommitError { None, Busy, Full, Io, Other };

// Where the store's contents persist. Engine-internal: game code only sees Prefs.
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // Everything stored; called once when the store opens (or, for one that was not ready, once it is).
  virtual PrefMap Load() = 0;
  // The files committed with the settings; called with Load.
  virtual StoredFiles LoadFiles() { return {}; }
  // One transaction: with clearAll every key (and every file) goes first, then the changes apply in
  // order, and the file when there is one. everything is the whole in-memory copy (after the
  // changes), for a backend that has to rebuild its file; files likewise.
  // False when nothing was written; the store keeps the changes and tries again at the next flush.
  virtual bool Commit(bool clearAll, const std::vector<PrefChange>& changes, const StagedFile* file,
                      const PrefMap& everything, const StoredFiles& files) = 0;
  // Why the last Commit failed.
  virtual std::string lastError() const { return {}; }
  virtual CommitError lastErrorKind() const { return CommitError::Other; }
  // False while what is stored cannot be read yet (held locked by another process, an I/O error):
  // nothing has been loaded, and the store must not be taken for an empty one. Retry tries again
  // without waiting; true once loaded.
  virtual bool ready() const { return true; }
  virtual bool Retry() { return true; }
  // False when the contents were restored from an older copy or started empty after damage: the
  // data folder's own files may then be newer than the files stored here.
  virtual bool authoritative() const { return true; }
  // The store closes: the last commit may wait a little for another process's lock, no frame runs.
  virtual void Closing() {}
};

// One line that tells stored states apart (settings and files), for test runs that compare the
// state on disk with the states the game committed (PUX_COMMIT_LOG=FILE appends one per commit).
std::string DescribeStored(const PrefMap& values, const StoredFiles& files);

class SettingsStore {
 public:
  explicit SettingsStore(std::unique_ptr<SettingsBackend> backend);
  ~SettingsStore();  // flushes
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the pending changes now; true when nothing is left pending.
  bool Flush();
  bool hasPendingChanges() const { return clearAll_ || !pending_.empty() || staged_; }
  const PrefMap& entries() const { return values_; }
  const StoredFiles& files() const { return files_; }

  // The file joins the next commit; its bytes are asked for once, just before it. A later call in
  // the same frame replaces the earlier one (a merge that saves three times commits once).
  void StageFile(std::string_view name, std::function<std::string()> bytes);
  // Takes the staged file's bytes now, for a source that is about to go away.
  void SettleStagedFile();
  // The bytes committed under the name (nullptr when none).
  const std::string* StoredFile(std::string_view name) const;
  // Called at every commit, before the changes are gathered: the place to add what every commit
  // carries (the game records the time of its last durable state there).
  Event<>& beforeCommit() { return beforeCommit_; }
  // A commit now even when nothing changed, so that beforeCommit runs (the app goes to the
  // background).
  bool Checkpoint();

  // See SettingsBackend::ready: false while nothing could be loaded yet. TryLoad tries again.
  bool ready() const { return !backend_ || backend_->ready(); }
  bool TryLoad();
  bool authoritative() const { return !backend_ || backend_->authoritative(); }
  // The reason of the last failed commit; None once commits (and file updates) work.
  CommitError failure() const { return failure_; }

 private:
  void Put(std::string_view key, const PrefValue& value);
  // The key's change for the next commit: its new value, or null when it was deleted.
  void MarkPending(std::string_view key, const PrefValue* value);

  std::unique_ptr<SettingsBackend> backend_;
  PrefMap values_;
  using PendingMap = std::map<std::string, std::optional<PrefValue>, std::less<>>;
  PendingMap pending_;
  // Entries of committed changes, kept to hold the next ones, and the list handed to the backend:
  // a setting changed every frame costs no allocation.
  std::vector<PendingMap::node_type> spareNodes_;
  std::vector<PrefChange> changes_;
  bool clearAll_ = false;
  bool failing_ = false;  // the last commit failed (logged once per run of failures)
  CommitError failure_ = CommitError::None;
  // The staged file: its name and where its bytes come from.
  std::optional<std::string> staged_;
  std::function<std::string()> stagedBytes_;
  StoredFiles files_;
  // Committed files whose copy in the data folder could not be replaced yet.
  std::vector<std::string> unmirrored_;
  Event<> beforeCommit_;
  FrameHook flushHook_;

  bool Mirror();
};

// The game's settings store: a static facade over the store in use.
class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Commits now instead of at the end of the frame.
  static void Save();
  // A commit even without changes (see SettingsStore::Checkpoint); the app calls it when it goes
  // to the background.
  static void Checkpoint();

  // Opens "settings.sqlite3" in the data folder. A damaged file is moved aside with a ".corrupt"
  // suffix and the last good copy (or else a fresh store) is used; a store held by another process
  // or failing on I/O opens not ready (see SettingsStore::ready), and is retried. Without a usable
  // folder, a memory store (logged). False in all of those cases.
  static bool OpenInDataFolder();
  // A store that keeps nothing after it closes (tests).
  static void UseMemory();
  // Installs a store; the previous one is flushed and closed.
  static void Use(std::unique_ptr<SettingsStore> store);
  // Flushes and closes the store (at exit).
  static void Close();
  // The store in use; one is opened in memory (with an error in the log) if none was chosen.
  static SettingsStore& Store();
  static bool isOpen();
};

}  // namespace host
