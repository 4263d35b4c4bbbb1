#pragma once
// Settings backend in memory, for tests. The committed data lives in a shared record, so a test can
// open a second store over it (as the next run would) and count the transactions.
#include <memory>

#include "host/settings_store.h"

namespace host {

struct MemoryPrefsData {
  PrefMap committed;
  StoredFiles files;
  int commits = 0;
  bool failCommits = false;  // a disk that refuses writes
};

class MemorySettingsBackend : public SettingsBackend {
 public:
  explicit MemorySettingsBackend(std::shared_ptr<MemoryPrefsData> data = std::make_shared<MemoryPrefsData>())
      : data_(std::move(data)) {}

  PrefMap Load() override { return data_->committed; }
  StoredFiles LoadFiles() override { return data_->files; }
  bool Commit(bool clearAll, const std::vector<PrefChange>& changes, const StagedFile* file,
              const PrefMap& everything, const StoredFiles& files) override;
  std::string lastError() const override { return data_->failCommits ? "commits are refused (test)" : ""; }
  CommitError lastErrorKind() const override {
    return data_->failCommits ? CommitError::Full : CommitError::None;
  }

  const std::shared_ptr<MemoryPrefsData>& data() const { return data_; }

 private:
  std::shared_ptr<MemoryPrefsData> data_;
};

}  // namespace host
