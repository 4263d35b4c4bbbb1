/*
 * Holds settings in memory and saves their changes to a backend, one commit per flush. Getters
 * read values_ alone; setters change it at once, note the key in pending_ and attach the hook that
 * runs Flush. Flush passes pending_, the clear mark and at most one staged file to the backend,
 * and these are emptied only after the commit succeeds, so a failed one is tried again in full.
 * Mirror then copies committed files into the data folder. Prefs forwards its static calls to one
 * current store, which should be opened before use.
 */
#include "host/settings_store.h"

#include <cstdio>
#include <cstdlib>

#include "host/assert.h"
#include "host/backends/null/memory_store.h"
#include "host/backends/sqlite/sqlite_store.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/write_points.h"

namespace host {

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend)
    : backend_(std::move(backend)), flushHook_(FramePhase::Flush, [this] { Flush(); }) {
  // With a backend that is not ready both maps stay empty, and getters give defaults until TryLoad
  // succeeds.
  if (backend_ && backend_->ready()) {
    values_ = backend_->Load();
    files_ = backend_->LoadFiles();
  }
  flushHook_.Attach();
}

bool SettingsStore::TryLoad() {
  if (!backend_ || backend_->ready()) return true;
  if (!backend_->Retry()) return false;
  // What was set meanwhile stays on top of what is stored.
  PrefMap stored = backend_->Load();
  // An empty entry means the key was deleted. Stored a=1 and b=2, with a set to 5 and b set and
  // then deleted meanwhile, ends as a=5 alone. pending_ is kept, since these changes still have to
  // be committed.
  for (auto& [key, value] : pending_) {
    if (value)
      stored.insert_or_assign(key, *value);
    else if (auto it = stored.find(key); it != stored.end())
      stored.erase(it);
  }
  values_ = std::move(stored);
  files_ = backend_->LoadFiles();
  Log::Info("settings store: read at last");
  return true;
}

// One file can be staged at a time; a second call replaces the first. bytes is called only at the
// flush, so what it reads must last until then or be fixed with SettleStagedFile.
void SettingsStore::StageFile(std::string_view name, std::function<std::string()> bytes) {
  staged_ = std::string(name);
  stagedBytes_ = std::move(bytes);
  flushHook_.Attach();
}

void SettingsStore::SettleStagedFile() {
  if (!staged_ || !stagedBytes_) return;
  // Calls the producer now and puts its result in its place, so the flush no longer depends on
  // what the producer reads.
  stagedBytes_ = [bytes = stagedBytes_()] { return bytes; };
}

// Gives committed bytes only, not a staged file. The pointer leads into files_, so it should not
// be kept across a flush or a load.
const std::string* SettingsStore::StoredFile(std::string_view name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

bool SettingsStore::Checkpoint() {
  // Flush calls these listeners only when something is pending; calling them here lets them add
  // the first change. If changes are pending, Flush calls them again, so they must bear running
  // twice.
  beforeCommit_.Invoke();
  return Flush();
}

// Copies committed files into the data folder. A copy that cannot be written is tried again at the
// next flush; the committed bytes are safe meanwhile.
bool SettingsStore::Mirror() {
  while (!unmirrored_.empty()) {
    const std::string& name = unmirrored_.back();
    auto it = files_.find(name);
    // A name no longer in files_ has nothing to copy and is just taken off the list.
    if (it != files_.end()) {
      bool ok = WritePoint("replace " + name) == WriteOutcome::Go;
      if (ok) ok = DataFolder::Write(name, it->second, /*durable=*/false);
      if (!ok) {
        // Flush resets failure_ before the first try, so the error is logged once and not at each
        // retry.
        if (failure_ == CommitError::None)
          Log::Error("settings store: " + name + " could not be replaced (the device may be full); retrying");
        failure_ = CommitError::Full;
        return false;
      }
    }
    unmirrored_.pop_back();
  }
  return true;
}

// Writes everything stored as one line: int 3 under a and float 0.5 under b give a=3;b=0.500000f;
// and strings are quoted, so the type shows. Files appear as a hash, not as their bytes.
std::string DescribeStored(const PrefMap& values, const StoredFiles& files) {
  std::string line;
  for (const auto& [key, value] : values) {
    line += key;
    line += '=';
    if (const int* i = std::get_if<int>(&value))
      line += std::to_string(*i);
    else if (const float* f = std::get_if<float>(&value))
      line += std::to_string(*f) + "f";
    else
      line += '"' + std::get<std::string>(value) + '"';
    line += ';';
  }
  for (const auto& [name, bytes] : files) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    line += name + "#" + std::to_string(h) + ";";
  }
  // A line break inside a value would split the entry, and the log holds one line per commit.
  for (char& c : line)
    if (c == '\n') c = ' ';
  return line;
}

namespace {

void LogCommit(const PrefMap& values, const StoredFiles& files) {
  // The variable is read once, at the first commit; without it nothing is logged.
  static const char* path = std::getenv("PUX_COMMIT_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::string line = DescribeStored(values, files) + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

}  // namespace

SettingsStore::~SettingsStore() {
  // Detached first, so the hook cannot call into a store that is being destroyed. The last Flush
  // then runs while the backend still exists.
  flushHook_.Detach();
  if (backend_) backend_->Closing();
  if (!Flush())
    Log::Error("settings store: closed with " + std::to_string(pending_.size()) + " unsaved change(s)");
}

// Types are not converted: a key that holds a float gives defaultValue here, just as a missing key
// does.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(defaultValue);
}

void SettingsStore::Put(std::string_view key, const PrefValue& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), value).first;
  } else if (it->second == value) {
    return;  // unchanged: nothing to commit
  } else {
    // The comparison above covers the type as well, so going from int 1 to float 1.0 counts as a
    // change and is saved.
    it->second = value;
  }
  MarkPending(key, &it->second);
  flushHook_.Attach();
}

// Keeps one entry per key with its latest state; a null value records a deletion. Ten changes to a
// key between two flushes become one change in the commit.
void SettingsStore::MarkPending(std::string_view key, const PrefValue* value) {
  // Assigned over what the entry held, so a string changed on every frame keeps its storage.
  auto assign = [value](std::optional<PrefValue>& slot) {
    if (!value)
      slot.reset();
    else if (slot)
      *slot = *value;
    else
      slot.emplace(*value);
  };
  if (auto it = pending_.find(key); it != pending_.end()) {
    assign(it->second);
  } else if (spareNodes_.empty()) {
    assign(pending_.emplace(std::string(key), std::nullopt).first->second);
  } else {
    // A map node taken out of pending_ by an earlier flush is used again with a new key, which
    // spares allocating a node.
    PendingMap::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key().assign(key);
    assign(node.mapped());
    pending_.insert(std::move(node));
  }
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Put(key, PrefValue(value));
}
void SettingsStore::SetFloat(std::string_view key, float value) {
  Put(key, PrefValue(value));
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  // Compared and assigned in place: a string set again, or set anew every frame, makes no copy.
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::string(value)).first;
  } else if (auto* held = std::get_if<std::string>(&it->second)) {
    if (*held == value) return;
    held->assign(value);
  } else {
    it->second = std::string(value);
  }
  MarkPending(key, &it->second);
  flushHook_.Attach();
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting a key that is not there leaves nothing to commit.
  if (it == values_.end()) return;
  values_.erase(it);
  MarkPending(key, nullptr);
  flushHook_.Attach();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  // Files committed with the settings go with them; their copies in the folder are their owners'.
  staged_.reset();
  stagedBytes_ = nullptr;
  unmirrored_.clear();
  // One mark stands for all the deletions. Keys set afterwards collect in pending_ and go with it
  // in the same commit, while files_ is kept until that commit succeeds.
  clearAll_ = true;
  flushHook_.Attach();
}

bool SettingsStore::Flush() {
  // Everything is committed and only copies are outstanding, so Mirror runs without a new commit.
  if (!unmirrored_.empty() && !hasPendingChanges()) {
    if (Mirror()) failure_ = CommitError::None;
    return unmirrored_.empty();
  }
  if (!hasPendingChanges()) return true;
  if (!backend_) return false;
  if (!backend_->ready()) {
    // Nothing could be read yet: writing now would replace what is stored with defaults.
    TryLoad();
    if (!backend_->ready()) {
      failure_ = CommitError::Busy;
      return false;
    }
  }
  // Must come before pending_ is copied and the file's bytes are taken, so that what the listeners
  // change is part of this commit.
  beforeCommit_.Invoke();
  // Assigned over the last flush's list, so the strings keep their storage.
  changes_.resize(pending_.size());
  size_t i = 0;
  for (auto& [key, value] : pending_) {
    changes_[i].key = key;
    changes_[i].value = value;
    ++i;
  }
  // The file's bytes are taken now, once for the frame, and kept until they are committed.
  std::optional<StagedFile> file;
  if (staged_) {
    file = StagedFile{*staged_, stagedBytes_ ? stagedBytes_() : std::string()};
    stagedBytes_ = [bytes = file->bytes] { return bytes; };
  }
  bool committed = false;
  // When WritePoint says no, the backend is not asked, and the failure is reported as a full
  // device.
  CommitError why = CommitError::Full;
  if (WritePoint("commit") == WriteOutcome::Go) {
    committed = backend_->Commit(clearAll_, changes_, file ? &*file : nullptr, values_, files_);
    if (!committed) why = backend_->lastErrorKind();
  }
  if (!committed) {
    // Kept for the next flush; the in-memory copy stays right meanwhile.
    if (!failing_)
      Log::Error("settings store: changes could not be saved (" +
                 (why == CommitError::Full && backend_->lastError().empty()
                      ? std::string("the device is full")
                      : backend_->lastError()) +
                 "); retrying at every flush");
    // Limits the log to one error per run of failures and lets the next success report that saving
    // works again.
    failing_ = true;
    failure_ = why == CommitError::None ? CommitError::Other : why;
    return false;
  }
  if (failing_) Log::Info("settings store: saving works again");
  failing_ = false;
  failure_ = CommitError::None;
  // Cleared before the new file goes in, so a file staged after DeleteAll stays.
  if (clearAll_) files_.clear();
  if (file) {
    std::string name = file->name;
    files_.insert_or_assign(name, std::move(file->bytes));
    // Keeps each name in the list once. The newest goes to the back, where Mirror starts.
    std::erase(unmirrored_, name);
    unmirrored_.push_back(std::move(name));
    staged_.reset();
    stagedBytes_ = nullptr;
  }
  LogCommit(values_, files_);
  // The result is not needed: the commit already succeeded, and a copy that failed stays in
  // unmirrored_ for a later flush.
  Mirror();
  constexpr size_t kSpareNodes = 16;  // enough for the settings a frame changes
  // Keeps up to 16 nodes for MarkPending: with 20 pending and no spares, 16 are kept and 4 are
  // freed.
  while (!pending_.empty() && spareNodes_.size() < kSpareNodes)
    spareNodes_.push_back(pending_.extract(pending_.begin()));
  pending_.clear();
  clearAll_ = false;
  return true;
}

// ---------------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<SettingsStore> OpenNone() {
  Log::Create();  // before the store, so it outlives the store's last flush at exit
  return nullptr;
}

std::unique_ptr<SettingsStore>& Current() {
  static std::unique_ptr<SettingsStore> current = OpenNone();
  return current;
}

}  // namespace

SettingsStore& Prefs::Store() {
  auto& current = Current();
  if (!PUX_ASSERT(current, "the settings store was used before Prefs::Use or Prefs::OpenInDataFolder")) {
    Log::Error("settings store used before one was opened; using a memory store, nothing will be kept");
    // Becomes the current store, so later calls share it and the error is not repeated.
    current = std::make_unique<SettingsStore>(std::make_unique<MemorySettingsBackend>());
  }
  return *current;
}

bool Prefs::isOpen() {
  return Current() != nullptr;
}

void Prefs::Use(std::unique_ptr<SettingsStore> store) {
  auto& current = Current();
  current.reset();  // flushes the old one before the new one reads the same file
  current = std::move(store);
}

void Prefs::UseMemory() {
  Use(std::make_unique<SettingsStore>(std::make_unique<MemorySettingsBackend>()));
}

bool Prefs::OpenInDataFolder() {
  // The old store must flush and close before the file is opened below; the reset inside Use would
  // come too late for that.
  Current().reset();
  bool clean = true;
  std::unique_ptr<SettingsBackend> backend = OpenSqliteSettings(kSettingsFileName, &clean);
  if (!backend) {
    Log::Error("settings store: using a memory store; settings of this run will not be kept");
    backend = std::make_unique<MemorySettingsBackend>();
    // The caller learns from false that the settings file is not in use, even though Prefs works.
    clean = false;
  }
  Use(std::make_unique<SettingsStore>(std::move(backend)));
  return clean;
}

void Prefs::Close() {
  Current().reset();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
  return Store().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
  Store().DeleteAll();
}
void Prefs::Save() {
  // The result is dropped: changes that could not be saved stay pending for the next flush.
  Store().Flush();
}
void Prefs::Checkpoint() {
  Store().Checkpoint();
}

}  // namespace host
