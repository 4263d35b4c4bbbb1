#pragma once
// The persistent data folder: the save file, the settings store and downloaded files live here.
// Names are plain file names inside the folder; anything that could leave it ("a/b", "..") is refused,
// so remote data can never choose where a file lands.
//
// Folder: the explicit override (--data-dir), else $PUX_DATA_DIR, else $XDG_DATA_HOME/pux, else
// ~/.local/share/pux. Writes are atomic: a crash leaves either the old file or the new one.
#include <optional>
#include <string>
#include <string_view>

namespace host {

class DataFolder {
 public:
  // Chooses the folder and creates it when missing. False (and an error in the log) when it cannot be
  // created; the chosen path is kept anyway so later writes report their own errors.
  static bool Init(std::optional<std::string> overridePath = std::nullopt);
  // The folder in use; the first call without Init chooses the default one.
  static const std::string& Path();
  // Where Init would go without an override, from the environment.
  static std::string DefaultPath();

  // True for a plain file name that stays inside the folder.
  static bool IsValidName(std::string_view name);
  // Path() + "/" + name; empty for an invalid name.
  static std::string FullPath(std::string_view name);

  // The whole file, or nullopt when it is missing or unreadable (the latter is logged).
  static std::optional<std::string> Read(std::string_view name);
  // Temporary file in the folder + fsync + rename over the old file. With durable false the fsyncs
  // are left to a later Sync: the replacement is still atomic for this and any other process (a
  // killed game leaves the old file or the new one), only a power cut may bring the old one back.
  static bool Write(std::string_view name, std::string_view bytes, bool durable = true);
  // Makes an earlier non-durable Write of the file safe from a power cut. True when it is (or the
  // file does not exist).
  static bool Sync(std::string_view name);
  static bool Exists(std::string_view name);
  // True when the file is gone afterwards (also when it never existed).
  static bool Delete(std::string_view name);
  // Renames name to name + suffix, or name + suffix + ".1", ".2", ... so an earlier copy is never
  // overwritten. Returns the new name, or nullopt when the file is missing or cannot be moved.
  static std::optional<std::string> MoveAside(std::string_view name, std::string_view suffix);
  // Deletes the temporary files Write leaves behind when the game is killed mid-write
  // ("<name>.tmp.XXXXXX", regular files only); called once at start, before anything writes. Returns
  // how many were removed (data_folder_cleanup.cpp).
  static int RemoveLeftoverTemporaries();
};

}  // namespace host
