/*
 * Keeps lists of comma-separated records under numbered keys in the settings store. No count is
 * stored, so reading, searching and appending walk the keys from 0, and RemoveRecord must leave no
 * gap.
 */
#include "ads/house_ad_records.h"

#include "host/settings_store.h"

namespace house_ads {

bool IsSafeId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::vector<std::string> ReadRecords(const std::string& prefix) {
  std::vector<std::string> records;
  for (int i = 0; host::Prefs::HasKey(prefix + std::to_string(i)); ++i)
    records.push_back(host::Prefs::GetString(prefix + std::to_string(i)));
  return records;
}

// Returns at least one field, which lets FindRecord read fields[0] unchecked. Empty fields are
// kept: "a,,b" gives "a", "" and "b". There is no escaping, so a comma inside a value splits it.
std::vector<std::string> SplitFields(const std::string& record) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = record.find(',', start);
    fields.push_back(record.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

int FindRecord(const std::string& prefix, std::string_view id) {
  for (int i = 0; host::Prefs::HasKey(prefix + std::to_string(i)); ++i) {
    auto fields = SplitFields(host::Prefs::GetString(prefix + std::to_string(i)));
    if (fields[0] == id) return i;
  }
  return -1;
}

int AppendRecord(const std::string& prefix, const std::string& record) {
  int index = 0;
  while (host::Prefs::HasKey(prefix + std::to_string(index))) ++index;
  host::Prefs::SetString(prefix + std::to_string(index), record);
  return index;
}

// With records 0, 1 and 2, removing 0 copies 1 to 0 and 2 to 1, then deletes key 2. Indexes
// obtained earlier may then be stale; a -1 from FindRecord is ignored.
void RemoveRecord(const std::string& prefix, int index) {
  if (index < 0) return;
  int i = index;
  while (host::Prefs::HasKey(prefix + std::to_string(i + 1))) {
    host::Prefs::SetString(prefix + std::to_string(i),
                           host::Prefs::GetString(prefix + std::to_string(i + 1)));
    ++i;
  }
  host::Prefs::DeleteKey(prefix + std::to_string(i));
}

}  // namespace house_ads
