#pragma once
// The save file: GameData as compact JSON at the data folder + "/savedata.pux".
//
// The board is committed with the frame's settings, in one transaction of the settings store, and the
// file is then replaced from what was committed: a purchase or a merge (board and currencies) is on
// disk whole or not at all. At start a file that differs from the committed board (older, missing,
// damaged) is rebuilt from it. Reading is tolerant: keys in any order, missing keys keep
// their initial values, unknown keys are dropped, arrays replace the initial ones whatever their
// length. A file that is empty, truncated or not JSON is kept aside as "savedata.pux.corrupt" (".1",
// ".2", ... after the first, never overwritten), an error is logged and a new record starts; a value
// of the wrong type is logged, keeps its initial value, and the file is kept aside the same way.
#include <string>
#include <string_view>
#include <vector>

#include "core/game_data.h"

class SaveSystem {
 public:
  static inline const std::string fileName = "/savedata.pux";
  // Recomputed at the start of every operation.
  static inline std::string savePath;

  // The record joins the frame's commit (at once without a frame loop).
  static void SavePlayerData(const GameData& gameData);
  // The live record joins the frame's commit, taken as it stands at the end of the frame: every
  // change of one frame costs one commit. The record must outlive the frame, or be settled.
  static void StageBoard(const GameData& live);
  // The file's text joins the frame's commit (at once without a frame loop).
  static void StageText(std::string text);
  // True when the text is the board last committed.
  static bool IsCommitted(const std::string& text);
  // Takes the staged record's bytes now (its owner goes away).
  static void SettleBoard();
  static GameData LoadPlayerData();
  // Deliberate removal (the player erased the game).
  static void RemoveSaveFile();
  // A board about to be dropped (the tutorial starts again) is kept aside first, with one log line.
  static void KeepBoardAside(const std::string& why);
  // The file made equal to the committed board when it is older, missing or damaged. Called at the
  // start of LoadPlayerData; true when the file was rebuilt.
  static bool RebuildFromCommitted();
  // Writes the text, replacing the file atomically. Only paths inside the data folder are written.
  static bool ConvertJsonToBinary(const std::string& textJson, const std::string& binaryFilePath);
  // UTF-8 bytes to text (a leading byte-order mark is skipped).
  static std::string ConvertBinaryToJson(std::string_view binaryData);

  // The file's text for a record, and the record for a text. ParseGameData returns false when the
  // text is not a JSON object at all; problems lists the values that could not be used.
  static std::string SerializeGameData(const GameData& gameData);
  // Copies the file as it stands to "savedata.pux.repaired" (".1", ".2", ... after the first, never
  // overwritten) with one log line, before a record read from it is changed for the game's sake
  // (Puxes beyond an area's limit, entries of no stage). False when no copy could be made.
  static bool KeepCopyAside(const std::string& why);
  static bool ParseGameData(std::string_view text, GameData& out, std::vector<std::string>& problems);

 private:
  static void RecomputePath();
  static void KeepCorruptCopy(const std::string& why);
};
