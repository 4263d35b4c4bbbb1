#include "core/save_system.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "host/data_folder.h"
#include "host/frame_hook.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "ui/pop_up_manager.h"

namespace {

// Floats as float, so 0.3f is written 0.3 and 5 is written 5.0; keys keep their insertion order.
using SaveJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

// The save file's name inside the data folder (fileName carries its own leading slash).
std::string_view FileNameInFolder() { return std::string_view(SaveSystem::fileName).substr(1); }

// One pop-up when commits fail for want of space: the game plays on from memory, and what was paid
// for reaches the disk with the first commit that succeeds.
bool toldFull = false;
// The board was set aside this run: what is committed is no longer the board to rebuild.
bool boardDropped = false;

host::FrameHook& WatchHook() {
  static host::FrameHook hook(host::FramePhase::Flush, [] {
    if (!host::Prefs::isOpen()) return;
    const host::CommitError failure = host::Prefs::Store().failure();
    if (failure == host::CommitError::None) {
      toldFull = false;
      return;
    }
    // Told once, when no other pop-up is up (it would replace that one's message).
    if (failure != host::CommitError::Full || toldFull || !PopUpManager::Instance ||
        PopUpManager::Instance->isOpen())
      return;
    toldFull = true;
    PopUpManager::Instance->ShowSimplePopUp(
        "SIN ESPACIO", "¡El dispositivo está lleno! Tu progreso se guardará en cuanto haya espacio libre.",
        "OK", "error");
  });
  return hook;
}

void Stage(std::function<std::string()> bytes) {
  host::Prefs::Store().StageFile(FileNameInFolder(), std::move(bytes));
  WatchHook().Attach();
  // Without a frame loop nothing ends the frame: commit now.
  if (!host::FrameLoop::Current()) host::Prefs::Save();
}

// ---- writing ----

SaveJson IndexesToJson(const CosmeticIndexes& indexes) {
  SaveJson a = SaveJson::array();
  for (const auto& i : indexes) a.push_back(i ? SaveJson(*i) : SaveJson(nullptr));
  return a;
}

SaveJson UnlockedToJson(const CosmeticUnlockTable& table) {
  SaveJson a = SaveJson::array();
  for (const auto& row : table) {
    if (!row) {
      a.push_back(nullptr);
      continue;
    }
    SaveJson r = SaveJson::array();
    for (bool b : *row) r.push_back(b);
    a.push_back(std::move(r));
  }
  return a;
}

SaveJson WorldToJson(const WorldsData& world) {
  SaveJson w = SaveJson::object();
  w["worldName"] = world.worldName ? SaveJson(*world.worldName) : SaveJson(nullptr);
  SaveJson areas = SaveJson::array();
  for (const AreaData& area : world.AreaData) {
    SaveJson stored = SaveJson::array();
    for (const PuxData& pux : area.StoredPux) {
      SaveJson p = SaveJson::object();
      p["evolutionIndex"] = pux.evolutionIndex;
      stored.push_back(std::move(p));
    }
    SaveJson a = SaveJson::object();
    a["StoredPux"] = std::move(stored);
    areas.push_back(std::move(a));
  }
  w["AreaData"] = std::move(areas);
  if (world.StoredEtherealPux) {
    SaveJson e = SaveJson::object();
    e["etherealEvolutionIndex"] = world.StoredEtherealPux->etherealEvolutionIndex;
    e["etherealEvolutionProgress"] = world.StoredEtherealPux->etherealEvolutionProgress;
    w["StoredEtherealPux"] = std::move(e);
  } else {
    w["StoredEtherealPux"] = nullptr;
  }
  return w;
}

// ---- reading ----

class Reader {
 public:
  explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

  void Problem(const std::string& field, const char* expected) {
    problems_.push_back(field + ": " + expected);
  }

  bool Int(const SaveJson& v, const std::string& field, int& out) {
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
          out = static_cast<int>(u);
          return true;
        }
      } else {
        auto i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
          out = static_cast<int>(i);
          return true;
        }
      }
    } else if (v.is_number_float()) {
      float f = v.get<float>();
      if (std::isfinite(f) && std::floor(f) == f && std::fabs(f) < 2147483520.0f) {
        out = static_cast<int>(f);
        return true;
      }
    }
    Problem(field, "expected a 32-bit integer");
    return false;
  }

  void Float(const SaveJson& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_number()) {
      out = it->get<float>();
      return;
    }
    Problem(key, "expected a number");
  }

  void Indexes(const SaveJson& obj, const char* key, CosmeticIndexes& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_array()) return Problem(key, "expected an array");
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
      const SaveJson& e = (*it)[i];
      int value = 0;
      if (e.is_null())
        out.emplace_back(std::nullopt);
      else if (Int(e, std::string(key) + "[" + std::to_string(i) + "]", value))
        out.emplace_back(value);
      else
        out.emplace_back(std::nullopt);
    }
  }

  void Unlocked(const SaveJson& obj, const char* key, CosmeticUnlockTable& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_array()) return Problem(key, "expected an array");
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
      const SaveJson& row = (*it)[i];
      std::string field = std::string(key) + "[" + std::to_string(i) + "]";
      if (row.is_null()) {
        out.emplace_back(std::nullopt);
        continue;
      }
      if (!row.is_array()) {
        Problem(field, "expected an array of booleans or null");
        out.emplace_back(std::nullopt);
        continue;
      }
      std::vector<bool> values;
      values.reserve(row.size());
      for (size_t j = 0; j < row.size(); ++j) {
        if (row[j].is_boolean()) {
          values.push_back(row[j].get<bool>());
        } else {
          Problem(field + "[" + std::to_string(j) + "]", "expected a boolean");
          values.push_back(false);
        }
      }
      out.emplace_back(std::move(values));
    }
  }

  void World(const SaveJson& w, const std::string& field, WorldsData& out) {
    if (!w.is_object()) return Problem(field, "expected an object");
    if (auto it = w.find("worldName"); it != w.end()) {
      if (it->is_string())
        out.worldName = it->get<std::string>();
      else if (!it->is_null())
        Problem(field + ".worldName", "expected a string or null");
    }
    if (auto it = w.find("AreaData"); it != w.end() && !it->is_null()) {
      if (!it->is_array()) {
        Problem(field + ".AreaData", "expected an array");
      } else {
        for (size_t i = 0; i < it->size(); ++i) {
          std::string areaField = field + ".AreaData[" + std::to_string(i) + "]";
          out.AreaData.emplace_back();
          Area((*it)[i], areaField, out.AreaData.back());
        }
      }
    }
    if (auto it = w.find("StoredEtherealPux"); it != w.end() && !it->is_null()) {
      if (!it->is_object()) {
        Problem(field + ".StoredEtherealPux", "expected an object or null");
      } else {
        EtherealPuxData e;
        if (auto k = it->find("etherealEvolutionIndex"); k != it->end())
          Int(*k, field + ".StoredEtherealPux.etherealEvolutionIndex", e.etherealEvolutionIndex);
        if (auto k = it->find("etherealEvolutionProgress"); k != it->end())
          Int(*k, field + ".StoredEtherealPux.etherealEvolutionProgress", e.etherealEvolutionProgress);
        out.StoredEtherealPux = e;
      }
    }
  }

  void Area(const SaveJson& a, const std::string& field, AreaData& out) {
    if (!a.is_object()) return Problem(field, "expected an object");
    auto it = a.find("StoredPux");
    if (it == a.end() || it->is_null()) return;
    if (!it->is_array()) return Problem(field + ".StoredPux", "expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
      const SaveJson& p = (*it)[i];
      std::string puxField = field + ".StoredPux[" + std::to_string(i) + "]";
      if (!p.is_object()) {
        Problem(puxField, "expected an object");
        continue;
      }
      PuxData pux;
      if (auto k = p.find("evolutionIndex"); k != p.end() && !Int(*k, puxField + ".evolutionIndex", pux.evolutionIndex))
        continue;
      out.StoredPux.push_back(pux);
    }
  }

 private:
  std::vector<std::string>& problems_;
};

}  // namespace

void SaveSystem::RecomputePath() { savePath = host::DataFolder::Path() + fileName; }

std::string SaveSystem::SerializeGameData(const GameData& gameData) {
  SaveJson root = SaveJson::object();
  root["cookiePowerDuration"] = gameData.cookiePowerDuration;
  root["magnetPowerDuration"] = gameData.magnetPowerDuration;
  root["boxSpawnRate"] = gameData.boxSpawnRate;
  root["headCosmeticIndexes"] = IndexesToJson(gameData.headCosmeticIndexes);
  root["handCosmeticIndexes"] = IndexesToJson(gameData.handCosmeticIndexes);
  SaveJson worlds = SaveJson::array();
  for (const WorldsData& w : gameData.worldData) worlds.push_back(WorldToJson(w));
  root["worldData"] = std::move(worlds);
  root["headCosmetickUnlocked"] = UnlockedToJson(gameData.headCosmetickUnlocked);
  root["handCosmetickUnlocked"] = UnlockedToJson(gameData.handCosmetickUnlocked);
  // Replace rather than throw on a world name that is not UTF-8.
  return root.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
}

bool SaveSystem::ParseGameData(std::string_view text, GameData& out, std::vector<std::string>& problems) {
  SaveJson root = SaveJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) return false;
  Reader r(problems);
  out = GameData{};
  r.Float(root, "cookiePowerDuration", out.cookiePowerDuration);
  r.Float(root, "magnetPowerDuration", out.magnetPowerDuration);
  r.Float(root, "boxSpawnRate", out.boxSpawnRate);
  r.Indexes(root, "headCosmeticIndexes", out.headCosmeticIndexes);
  r.Indexes(root, "handCosmeticIndexes", out.handCosmeticIndexes);
  if (auto it = root.find("worldData"); it != root.end() && !it->is_null()) {
    if (!it->is_array()) {
      r.Problem("worldData", "expected an array");
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        out.worldData.emplace_back();
        r.World((*it)[i], "worldData[" + std::to_string(i) + "]", out.worldData.back());
      }
    }
  }
  r.Unlocked(root, "headCosmetickUnlocked", out.headCosmetickUnlocked);
  r.Unlocked(root, "handCosmetickUnlocked", out.handCosmetickUnlocked);
  return true;
}

void SaveSystem::SavePlayerData(const GameData& gameData) {
  RecomputePath();
  boardDropped = false;
  Stage([text = SerializeGameData(gameData)] { return text; });
}

void SaveSystem::StageBoard(const GameData& live) {
  RecomputePath();
  boardDropped = false;
  Stage([&live] { return SerializeGameData(live); });
}

void SaveSystem::SettleBoard() {
  if (host::Prefs::isOpen()) host::Prefs::Store().SettleStagedFile();
}

bool SaveSystem::RebuildFromCommitted() {
  RecomputePath();
  if (!host::Prefs::isOpen() || boardDropped) return false;
  const host::SettingsStore& store = host::Prefs::Store();
  const std::string* committed = store.StoredFile(FileNameInFolder());
  if (!committed) return false;  // nothing committed yet (a store of an earlier version): the file holds
  std::optional<std::string> bytes = host::DataFolder::Exists(FileNameInFolder())
                                         ? host::DataFolder::Read(FileNameInFolder())
                                         : std::nullopt;
  if (bytes && *bytes == *committed) return false;
  GameData ignored;
  std::vector<std::string> problems;
  const bool usable = bytes && ParseGameData(ConvertBinaryToJson(*bytes), ignored, problems);
  // A store brought back from its last good copy (or started empty) is older than a sound file.
  if (usable && !store.authoritative()) return false;
  if (bytes && !usable) KeepCorruptCopy(bytes->empty() ? "empty" : "not a JSON object");
  if (!host::DataFolder::Write(FileNameInFolder(), *committed)) {
    host::Log::Error("the save file could not be rebuilt from the last committed board: " + savePath);
    return false;
  }
  host::Log::Info(std::string("the save file was ") +
                  (bytes ? usable ? "older than" : "damaged, not" : "missing, not") +
                  " the last committed board; rebuilt from it: " + savePath);
  return true;
}

void SaveSystem::KeepBoardAside(const std::string& why) {
  RebuildFromCommitted();
  if (!host::DataFolder::Exists(FileNameInFolder())) return;
  boardDropped = true;
  auto kept = host::DataFolder::MoveAside(FileNameInFolder(), ".dropped");
  if (kept)
    host::Log::Info("the board is set aside (" + why + "); kept as " + host::DataFolder::FullPath(*kept));
  else
    host::Log::Error("the board is set aside (" + why + ") but could not be kept: " + savePath);
}

bool SaveSystem::ConvertJsonToBinary(const std::string& textJson, const std::string& binaryFilePath) {
  const std::string& folder = host::DataFolder::Path();
  std::string_view path(binaryFilePath);
  if (path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder || path[folder.size()] != '/') {
    host::Log::Error("refusing to write the save file outside the data folder: " + binaryFilePath);
    return false;
  }
  std::string_view name = path.substr(folder.size() + 1);
  if (!host::DataFolder::Write(name, textJson)) {
    host::Log::Error("could not write the save file " + binaryFilePath);
    return false;
  }
  return true;
}

std::string SaveSystem::ConvertBinaryToJson(std::string_view binaryData) {
  if (binaryData.substr(0, 3) == "\xEF\xBB\xBF") binaryData.remove_prefix(3);
  return std::string(binaryData);
}

void SaveSystem::KeepCorruptCopy(const std::string& why) {
  auto kept = host::DataFolder::MoveAside(FileNameInFolder(), ".corrupt");
  if (kept)
    host::Log::Error("unusable save file (" + why + "); the original is kept as " + host::DataFolder::FullPath(*kept));
  else
    host::Log::Error("unusable save file (" + why + "); it could not be moved aside: " + savePath);
}

GameData SaveSystem::LoadPlayerData() {
  RecomputePath();
  RebuildFromCommitted();
  if (host::DataFolder::Exists(FileNameInFolder())) {
    std::optional<std::string> bytes = host::DataFolder::Read(FileNameInFolder());
    if (bytes) {
      GameData data;
      std::vector<std::string> problems;
      if (ParseGameData(ConvertBinaryToJson(*bytes), data, problems)) {
        if (problems.empty()) return data;
        // Usable in part: keep the original for the player, go on with what could be read.
        std::string list;
        for (const std::string& p : problems) list += (list.empty() ? "" : "; ") + p;
        KeepCorruptCopy(list);
        SavePlayerData(data);
        return data;
      }
      KeepCorruptCopy(bytes->empty() ? "empty" : "not a JSON object");
    } else {
      KeepCorruptCopy("unreadable");
    }
    GameData fresh;
    SavePlayerData(fresh);
    return fresh;
  }
  host::Log::Info("No se encuentra archivo de guardado, creando uno en " + savePath);
  GameData fresh;
  SavePlayerData(fresh);
  return fresh;
}

void SaveSystem::RemoveSaveFile() {
  RecomputePath();
  if (host::DataFolder::Exists(FileNameInFolder())) {
    host::DataFolder::Delete(FileNameInFolder());
    return;
  }
  host::Log::Info("No se encuentra archivo de guardado" + savePath);
}
