/*
 * Applies one settings transaction to the shared in-memory record; a refused commit returns before
 * touching anything, count included.
 */
#include "host/backends/null/memory_store.h"

namespace host {

bool MemorySettingsBackend::Commit(bool clearAll, const std::vector<PrefChange>& changes,
                                   const StagedFile* file, const PrefMap&, const StoredFiles&) {
  if (data_->failCommits) return false;
  // Clearing comes first, so the file and changes of this same commit survive it.
  if (clearAll) {
    data_->committed.clear();
    data_->files.clear();
  }
  if (file) data_->files.insert_or_assign(file->name, file->bytes);
  for (const PrefChange& c : changes) {
    if (c.value)
      data_->committed.insert_or_assign(c.key, *c.value);
    else
      data_->committed.erase(c.key);
  }
  ++data_->commits;
  return true;
}

}  // namespace host
