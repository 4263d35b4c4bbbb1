/*
 * Turns GameData into JSON and back, and moves it between memory, the settings store and the save
 * file. A save is staged with the store, or written straight to the file when no store is open.
 * Loading first lets RebuildFromCommitted bring the file in line with the last committed board,
 * then parses it, moves aside an original that could not be fully read and stages what was
 * recovered. KeepBoardAside sets boardDropped, which blocks rebuilding until the next board is
 * staged.
 */
#include "core/save_system.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// The writer prints a float that needs an exponent as 1e+20, without the decimal point that every float
// of the file carries: 1.0e+20. Integers never take an exponent, so a number with one is a float.
std::string WithDecimalPoints(std::string text) {
  // Quoted text is passed over unchanged, so a world named "1e5" keeps its name.
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    // A number starts with a minus or a digit, so the e in true or false is not taken for an
    // exponent.
    if (c != '-' && (c < '0' || c > '9')) continue;
    size_t end = i, exponent = std::string::npos;
    bool point = false;
    for (; end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos;
         ++end) {
      if (text[end] == '.') point = true;
      if ((text[end] == 'e' || text[end] == 'E') && exponent == std::string::npos) exponent = end;
    }
    // In 1e+20 the exponent is at offset 1, and inserting there gives 1.0e+20; end moves by the
    // two added characters. 1.5e+20 already has its point and stays.
    if (exponent != std::string::npos && !point) {
      text.insert(exponent, ".0");
      end += 2;
    }
    // The loop's own increment then lands on the first character after the number.
    i = end - 1;
  }
  return text;
}

// The save file's name inside the data folder (fileName carries its own leading slash).
std::string_view FileNameInFolder() {
  return std::string_view(SaveSystem::fileName).substr(1);
}

// One pop-up when commits fail for want of space: the game plays on from memory, and what was paid
// for reaches the disk with the first commit that succeeds.
bool toldFull = false;
// The board was set aside this run: what is committed is no longer the board to rebuild.
bool boardDropped = false;

// One hook for the whole run, built on first use; Stage attaches it whenever something is staged.
host::FrameHook& WatchHook() {
  static host::FrameHook hook(host::FramePhase::Flush, [] {
    if (!host::Prefs::isOpen()) return;
    const host::CommitError failure = host::Prefs::Store().failure();
    if (failure == host::CommitError::None) {
      // Rearms the notice, so a disk that fills up again later is reported again.
      toldFull = false;
      return;
    }
    // Told once, when no other pop-up is up (it would replace that one's message).
    if (failure != host::CommitError::Full || toldFull || !PopUpManager::Instance ||
        PopUpManager::Instance->isOpen())
      return;
    // Set only when the pop-up is really shown. While another one is open the flag stays false,
    // and a later frame tries again.
    toldFull = true;
    PopUpManager::Instance->ShowSimplePopUp(
        "SIN ESPACIO", "¡El dispositivo está lleno! Tu progreso se guardará en cuanto haya espacio libre.",
        "OK", "error");
  });
  return hook;
}

// Takes a function instead of a text so that the store can ask for the bytes later. Whatever the
// function refers to must live until then.
void Stage(std::function<std::string()> bytes) {
  if (!host::Prefs::isOpen()) {
    // No store (a scene torn down after it closed): the file alone, as before there was one.
    host::DataFolder::Write(FileNameInFolder(), bytes());
    return;
  }
  host::Prefs::Store().StageFile(FileNameInFolder(), std::move(bytes));
  WatchHook().Attach();
  // Without a frame loop nothing ends the frame: commit now.
  if (!host::FrameLoop::Current()) host::Prefs::Save();
}

// ---- writing ----

SaveJson IndexesToJson(const CosmeticIndexes& indexes) {
  SaveJson a = SaveJson::array();
  // An empty slot is written as null, not left out, so the entries after it keep their index.
  for (const auto& i : indexes) a.push_back(i ? SaveJson(*i) : SaveJson(nullptr));
  return a;
}

SaveJson UnlockedToJson(const CosmeticUnlockTable& table) {
  SaveJson a = SaveJson::array();
  for (const auto& row : table) {
    // A missing row becomes null and an empty row becomes [], and the reader keeps the two apart.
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

// Keys are written in the order they are assigned here, so moving these lines changes the file's
// layout.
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

// The length of the well-formed UTF-8 sequence at text[i], or 0 (overlong forms, surrogates and
// code points past U+10FFFF are not well formed).
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t len = 0;
  // Most leads allow 80 to BF. E0 and F0 raise the lower end to shut out overlong forms, ED lowers
  // the upper end to shut out surrogates, and F4 lowers it to stop at U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF)
    len = 2;
  else if (lead == 0xE0)
    len = 3, lo = 0xA0;
  else if (lead == 0xED)
    len = 3, hi = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF)
    len = 3;
  else if (lead == 0xF0)
    len = 4, lo = 0x90;
  else if (lead == 0xF4)
    len = 4, hi = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3)
    len = 4;
  else
    return 0;
  // Must come before the bytes that follow are read: a sequence cut off by the end of the text is
  // refused instead of read past it.
  if (i + len > text.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return len;
}

// The parser refuses a whole file for one value it cannot hold: a number beyond float range or a
// text that is not UTF-8 (another program's writing, or a damaged byte). This copy of the text reads
// such a number as null and replaces the bad bytes with U+FFFD, so the rest of the record can be
// used; each repair is listed as a problem, which keeps the original aside.
std::string RepairValues(std::string_view text, std::vector<std::string>& repairs) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      out += c;
      ++i;
      bool replaced = false;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\') {
          // The pair is copied together, so an escaped quote does not end the text. A backslash at
          // the very end is copied alone; i then passes the end, which the tests below allow for.
          out.append(text.substr(i, 2));
          i += 2;
          continue;
        }
        const size_t len = Utf8SequenceAt(text, i);
        if (len == 0) {
          out += "\xEF\xBF\xBD";
          replaced = true;
          // Moves on by one byte only, so a good character after a broken lead survives: the bytes
          // C3 41 become U+FFFD and then A.
          ++i;
        } else {
          out.append(text.substr(i, len));
          i += len;
        }
      }
      if (i < text.size()) out += text[i++];
      // One entry for each damaged text, however many of its bytes were replaced.
      if (replaced) repairs.push_back("a text that is not UTF-8 (its bad bytes are replaced)");
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i;
      while (end < text.size() &&
             std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
        ++end;
      const std::string token(text.substr(i, end - i));
      // Read as a double, 1e39 is still finite and can be compared with the float maximum of about
      // 3.4e38. 1e999 becomes infinity and is caught as well.
      if (std::fabs(std::strtod(token.c_str(), nullptr)) > std::numeric_limits<float>::max()) {
        out += "null";
        repairs.push_back("the number " + token.substr(0, 40) + " is beyond float range (read as null)");
      } else {
        out += token;
      }
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Reads fields one at a time, so that one bad value costs only itself. A value of the wrong kind
// is listed as a problem; an absent key is not, and leaves the default in place. The problem list
// is held by reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

  void Problem(const std::string& field, const char* expected) {
    problems_.push_back(field + ": " + expected);
  }

  // Writes out only on success, so a caller's default survives a refused value.
  bool Int(const SaveJson& v, const std::string& field, int& out) {
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // Compared while still unsigned, so 3000000000 is refused instead of wrapping to a
        // negative int.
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
      // Whole floats are accepted: 5.0 gives 5, while 5.5 is refused. The bound keeps the cast
      // inside the range of int, outside which it would be undefined.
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
    // A number that RepairValues turned into null also ends here and keeps its default.
    Problem(key, "expected a number");
  }

  void Indexes(const SaveJson& obj, const char* key, CosmeticIndexes& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_array()) return Problem(key, "expected an array");
    // Cleared only once an array is known to be there; a missing, null or mistyped field keeps
    // what GameData starts with.
    out.clear();
    // Each element yields one slot, even a bad one, so positions hold: [3, "x", 7] reads as 3,
    // nothing, 7.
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
        // A bad row still takes its place, so the rows after it keep their index.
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
          // An unreadable flag counts as not unlocked and keeps the later ones in place: [true, 1,
          // true] reads as true, false, true.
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
          // Added before it is read, so a broken area stays as a default one and the areas after
          // it do not shift.
          out.AreaData.emplace_back();
          Area((*it)[i], areaField, out.AreaData.back());
        }
      }
    }
    if (auto it = w.find("StoredEtherealPux"); it != w.end() && !it->is_null()) {
      if (!it->is_object()) {
        Problem(field + ".StoredEtherealPux", "expected an object or null");
      } else {
        // A bad index or progress keeps its default, and the ethereal Pux is stored all the same.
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
    // Unlike areas, a Pux that cannot be read is dropped and the later ones move up. One without
    // an evolutionIndex is kept with the default.
    for (size_t i = 0; i < it->size(); ++i) {
      const SaveJson& p = (*it)[i];
      std::string puxField = field + ".StoredPux[" + std::to_string(i) + "]";
      if (!p.is_object()) {
        Problem(puxField, "expected an object");
        continue;
      }
      PuxData pux;
      if (auto k = p.find("evolutionIndex");
          k != p.end() && !Int(*k, puxField + ".evolutionIndex", pux.evolutionIndex))
        continue;
      out.StoredPux.push_back(pux);
    }
  }

 private:
  std::vector<std::string>& problems_;
};

}  // namespace

// The entry points call this first so that savePath follows the current data folder. File access
// here goes by the bare name; the full path appears in the log messages.
void SaveSystem::RecomputePath() {
  savePath = host::DataFolder::Path() + fileName;
}

std::string SaveSystem::SerializeGameData(const GameData& gameData) {
  // These key spellings are the file format. ParseGameData looks up the same ones, so a key
  // changed on one side only would read back as its default.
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
  return WithDecimalPoints(root.dump(-1, ' ', false, SaveJson::error_handler_t::replace));
}

bool SaveSystem::ParseGameData(std::string_view text, GameData& out, std::vector<std::string>& problems) {
  // Without exceptions a failed parse gives a discarded value, which leads to the repair attempt.
  SaveJson root = SaveJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    std::vector<std::string> repairs;
    const std::string repaired = RepairValues(text, repairs);
    // With nothing to repair, the JSON itself is broken and a second parse would fail the same
    // way.
    if (repairs.empty()) return false;
    root = SaveJson::parse(repaired, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return false;
    // Reported even though the parse now succeeds, so that LoadPlayerData sees problems and keeps
    // the original.
    problems.insert(problems.end(), repairs.begin(), repairs.end());
  }
  if (!root.is_object()) return false;
  Reader r(problems);
  // Reset only after the root is known to be an object, so out is untouched whenever the result is
  // false.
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
        // As with areas, a broken world keeps its slot so that later worlds keep their index.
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
  // The text is made now, so later changes to gameData are not part of this save.
  Stage([text = SerializeGameData(gameData)] { return text; });
}

void SaveSystem::StageText(std::string text) {
  RecomputePath();
  boardDropped = false;
  Stage([text = std::move(text)] { return text; });
}

// Compares every byte, so it answers for exactly the text given to StageText. With no store open
// it is false, even if the file was written directly.
bool SaveSystem::IsCommitted(const std::string& text) {
  if (!host::Prefs::isOpen()) return false;
  const std::string* committed = host::Prefs::Store().StoredFile(FileNameInFolder());
  return committed && *committed == text;
}

void SaveSystem::StageBoard(const GameData& live) {
  RecomputePath();
  boardDropped = false;
  // Captures live by reference: the text is made when the store asks for it and includes changes
  // up to that moment. The object must still exist then.
  Stage([&live] { return SerializeGameData(live); });
}

void SaveSystem::SettleBoard() {
  // With no store open nothing is waiting, because Stage has already written the file.
  if (host::Prefs::isOpen()) host::Prefs::Store().SettleStagedFile();
}

bool SaveSystem::RebuildFromCommitted() {
  RecomputePath();
  // After KeepBoardAside the committed text is the very board that was set aside, and rebuilding
  // would bring it back.
  if (!host::Prefs::isOpen() || boardDropped) return false;
  const host::SettingsStore& store = host::Prefs::Store();
  const std::string* committed = store.StoredFile(FileNameInFolder());
  if (!committed) return false;  // nothing committed yet (a store of an earlier version): the file holds
  std::optional<std::string> bytes = host::DataFolder::Exists(FileNameInFolder())
                                         ? host::DataFolder::Read(FileNameInFolder())
                                         : std::nullopt;
  // The file already holds the committed board byte for byte.
  if (bytes && *bytes == *committed) return false;
  GameData ignored;
  std::vector<std::string> problems;
  // A file readable only in part counts as usable; its problems are ignored here and handled by
  // LoadPlayerData.
  const bool usable = bytes && ParseGameData(ConvertBinaryToJson(*bytes), ignored, problems);
  // A store brought back from its last good copy (or started empty) is older than a sound file.
  if (usable && !store.authoritative()) return false;
  // Moves the damaged file away before the write below takes its name. A missing file has nothing
  // to keep.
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
  // Done first so that the copy set aside is the last committed board, not an older file. It has
  // to precede boardDropped, which would make it return at once.
  RebuildFromCommitted();
  // With no file there is nothing to move, and boardDropped stays as it was.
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
  // The length test requires a name after the slash and keeps the index below in range. The slash
  // test refuses a neighbour sharing the prefix: with folder /data/a, the path /data/ab/x fails on
  // the b.
  if (path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder ||
      path[folder.size()] != '/') {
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
  // Drops a UTF-8 byte order mark. The rest is passed on unchanged, since the file is plain JSON
  // text.
  if (binaryData.substr(0, 3) == "\xEF\xBB\xBF") binaryData.remove_prefix(3);
  return std::string(binaryData);
}

void SaveSystem::KeepCorruptCopy(const std::string& why) {
  // This moves the file, so nothing is left under the save name until the next write. savePath
  // must be current for the message below.
  auto kept = host::DataFolder::MoveAside(FileNameInFolder(), ".corrupt");
  if (kept)
    host::Log::Error("unusable save file (" + why + "); the original is kept as " +
                     host::DataFolder::FullPath(*kept));
  else
    host::Log::Error("unusable save file (" + why + "); it could not be moved aside: " + savePath);
}

// Copies where KeepCorruptCopy moves, so the save file stays in place. The result tells whether a
// copy was really kept.
bool SaveSystem::KeepCopyAside(const std::string& why) {
  RecomputePath();
  const std::optional<std::string> bytes = host::DataFolder::Read(FileNameInFolder());
  if (!bytes) {
    host::Log::Error("save file repaired (" + why + "); there was no file to keep a copy of");
    return false;
  }
  const std::string base = std::string(FileNameInFolder()) + ".repaired";
  // Tries the plain name, then .1, .2 and so on, so an earlier copy is not overwritten. A failed
  // write ends the search at once.
  for (int n = 0; n < 10000; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    if (host::DataFolder::Exists(name)) continue;
    if (!host::DataFolder::Write(name, *bytes)) break;
    host::Log::Error("save file repaired (" + why + "); the original is kept as " +
                     host::DataFolder::FullPath(name));
    return true;
  }
  host::Log::Error("save file repaired (" + why + "); no copy of the original could be kept");
  return false;
}

GameData SaveSystem::LoadPlayerData() {
  RecomputePath();
  // The result does not matter here: whether rebuilt or not, the file is examined next.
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
        // The original has to be moved before the recovered data is saved, or the save would
        // replace it.
        KeepCorruptCopy(list);
        SavePlayerData(data);
        return data;
      }
      KeepCorruptCopy(bytes->empty() ? "empty" : "not a JSON object");
    } else {
      KeepCorruptCopy("unreadable");
    }
    // Reached when nothing could be read: the original has been dealt with above and play starts
    // from default data.
    GameData fresh;
    SavePlayerData(fresh);
    return fresh;
  }
  host::Log::Info("No se encuentra archivo de guardado, creando uno en " + savePath);
  GameData fresh;
  // Staged at once, so that a first run leaves a save behind even if nothing else is saved.
  SavePlayerData(fresh);
  return fresh;
}

// Acts on the file alone; when there is none, it only logs that.
void SaveSystem::RemoveSaveFile() {
  RecomputePath();
  if (host::DataFolder::Exists(FileNameInFolder())) {
    host::DataFolder::Delete(FileNameInFolder());
    return;
  }
  host::Log::Info("No se encuentra archivo de guardado" + savePath);
}
