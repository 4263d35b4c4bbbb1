#pragma once
// The settings store: integers, floats and strings under string keys, kept across runs.
//
//   host::Prefs::SetInt("coins", 5);            // visible to every Get at once
//   int c = host::Prefs::GetInt("coins", 100);  // the default when absent or of another type
//
// Reads come from an in-memory copy. Writes apply to it at once and reach the backend in one
// transaction at the end of the frame (FramePhase::Flush), on Save() and when the store closes.
// Backends: SQLite ("settings.sqlite3" in the data folder) for the game, memory for tests.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/frame_hook.h"

namespace host {

// Index order is the stored type: 0 int, 1 float, 2 string.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct PrefChange {
  std::string key;
  std::optional<PrefValue> value;  // nullopt: deleted
};

// Where the store's contents persist. Engine-internal: game code only sees Prefs.
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // Everything stored; called once when the store opens.
  virtual PrefMap Load() = 0;
  // One transaction: with clearAll every key goes first, then the changes apply in order. everything
  // is the whole in-memory copy (after the changes), for a backend that has to rebuild its file.
  // False when nothing was written; the store keeps the changes and tries again at the next flush.
  virtual bool Commit(bool clearAll, const std::vector<PrefChange>& changes, const PrefMap& everything) = 0;
  // Why the last Commit failed.
  virtual std::string lastError() const { return {}; }
};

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
  bool hasPendingChanges() const { return clearAll_ || !pending_.empty(); }
  const PrefMap& entries() const { return values_; }

 private:
  void Put(std::string_view key, PrefValue value);
  void MarkPending(std::string_view key, std::optional<PrefValue> value);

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
  FrameHook flushHook_;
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

  // Opens "settings.sqlite3" in the data folder. A corrupt or unreadable file is moved aside with a
  // ".corrupt" suffix and a fresh store is used; if even that fails, a memory store (logged). False in
  // both of those cases.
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
