#pragma once
// Settings backend on an SQLite file in the data folder (engine-internal).
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value)
// WAL journal, synchronous=NORMAL: a commit per frame is cheap and a crash loses at most that frame.
#include <memory>
#include <string_view>

#include "host/settings_store.h"

namespace host {

inline constexpr std::string_view kSettingsFileName = "settings.sqlite3";

// Opens (or creates) the file and reads it. A file that is corrupt or cannot be read is moved aside
// with a ".corrupt" suffix (logged) and a fresh one is created; *clean is then false. nullptr when no
// usable file can be had at all (the folder is not writable, or the file is locked by another run).
std::unique_ptr<SettingsBackend> OpenSqliteSettings(std::string_view fileName, bool* clean = nullptr);

}  // namespace host
