#include "host/backends/null/memory_store.h"

namespace host {

bool MemorySettingsBackend::Commit(bool clearAll, const std::vector<PrefChange>& changes, const PrefMap&) {
  if (data_->failCommits) return false;
  if (clearAll) data_->committed.clear();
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
