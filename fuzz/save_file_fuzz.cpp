// The save file reader: any bytes in savedata.pux. A record that parsed must write a file that reads
// back without problems, and writing that again must give the same text (a save survives a restart).
#include <cstdint>
#include <string>
#include <vector>

#include "core/save_system.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string text = SaveSystem::ConvertBinaryToJson(fuzz::Text(data, size));
  GameData record;
  std::vector<std::string> problems;
  if (!SaveSystem::ParseGameData(text, record, problems)) return 0;

  const std::string written = SaveSystem::SerializeGameData(record);
  GameData again;
  std::vector<std::string> againProblems;
  fuzz::Check(SaveSystem::ParseGameData(written, again, againProblems), "a written save parses", written);
  std::string list;
  for (const std::string& p : againProblems) list += p + "; ";
  fuzz::Check(againProblems.empty(), "a written save reads without problems", list + written);
  fuzz::Check(SaveSystem::SerializeGameData(again) == written, "a written save reads back to the same record",
              written);
  return 0;
}
