#include "host/settings_store.h"

#include "host/backends/null/memory_store.h"
#include "host/backends/sqlite/sqlite_store.h"
#include "host/assert.h"
#include "host/log.h"

namespace host {

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend)
    : backend_(std::move(backend)), flushHook_(FramePhase::Flush, [this] { Flush(); }) {
  if (backend_) values_ = backend_->Load();
  flushHook_.Attach();
}

SettingsStore::~SettingsStore() {
  flushHook_.Detach();
  if (!Flush())
    Log::Error("settings store: closed with " + std::to_string(pending_.size()) + " unsaved change(s)");
}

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

void SettingsStore::Put(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second == value) {
    return;  // unchanged: nothing to commit
  } else {
    it->second = value;
  }
  MarkPending(key, std::optional<PrefValue>(std::move(value)));
  flushHook_.Attach();
}

void SettingsStore::MarkPending(std::string_view key, std::optional<PrefValue> value) {
  if (auto it = pending_.find(key); it != pending_.end()) {
    it->second = std::move(value);
  } else if (spareNodes_.empty()) {
    pending_.emplace(std::string(key), std::move(value));
  } else {
    PendingMap::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key().assign(key);
    node.mapped() = std::move(value);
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
  Put(key, PrefValue(std::string(value)));
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkPending(key, std::nullopt);
  flushHook_.Attach();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  clearAll_ = true;
  flushHook_.Attach();
}

bool SettingsStore::Flush() {
  if (!hasPendingChanges()) return true;
  if (!backend_) return false;
  // Assigned over the last flush's list, so the strings keep their storage.
  changes_.resize(pending_.size());
  size_t i = 0;
  for (auto& [key, value] : pending_) {
    changes_[i].key = key;
    changes_[i].value = value;
    ++i;
  }
  if (!backend_->Commit(clearAll_, changes_, values_)) {
    // Kept for the next flush; the in-memory copy stays right meanwhile.
    if (!failing_)
      Log::Error("settings store: changes could not be saved (" + backend_->lastError() +
                 "); retrying at every flush");
    failing_ = true;
    return false;
  }
  if (failing_) Log::Info("settings store: saving works again");
  failing_ = false;
  constexpr size_t kSpareNodes = 16;  // enough for the settings a frame changes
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
  Current().reset();
  bool clean = true;
  std::unique_ptr<SettingsBackend> backend = OpenSqliteSettings(kSettingsFileName, &clean);
  if (!backend) {
    Log::Error("settings store: using a memory store; settings of this run will not be kept");
    backend = std::make_unique<MemorySettingsBackend>();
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
  Store().Flush();
}

}  // namespace host
