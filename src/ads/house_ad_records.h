#pragma once
// The numbered settings-store records of the stored house ads ("TRAILER0", "TRAILER1", ... and
// "ICON0", ...): "id,field,field..." each. The list ends at the first missing index, so a delete
// moves the later records down one to keep it whole, and a new record goes after the last one
// present (never over a record still in use).
#include <string>
#include <string_view>
#include <vector>

namespace house_ads {

// Letters, digits, '-' and '_', 1 to 64 of them: what may become a file name.
bool IsSafeId(std::string_view id);
// The records under prefix + 0, 1, ... up to the first missing index.
std::vector<std::string> ReadRecords(const std::string& prefix);
// Index of the first record whose first field is id, or -1.
int FindRecord(const std::string& prefix, std::string_view id);
// Stores the record after the last one present; returns its index.
int AppendRecord(const std::string& prefix, const std::string& record);
// Deletes the record at index and moves the later ones down.
void RemoveRecord(const std::string& prefix, int index);
std::vector<std::string> SplitFields(const std::string& record);

}  // namespace house_ads
