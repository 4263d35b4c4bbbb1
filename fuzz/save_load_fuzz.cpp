// Starting the game on any savedata.pux: the record the game goes on with is what it leaves in the
// file, and a second start reads that file cleanly to the same record without setting anything aside.
// A file that could not be used whole is kept aside under its own name.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/save_system.h"
#include "fuzz_support.h"
#include "host/data_folder.h"
#include "host/settings_store.h"

namespace {

int Files(const std::filesystem::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const std::filesystem::path folder = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("pux_save_load_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    if (!host::DataFolder::Init(p.string())) fuzz::Broken("the data folder cannot be used", p.string());
    return p;
  }();
  for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
  // Every input is a first start: no board committed by an earlier one.
  host::Prefs::UseMemory();

  const std::string bytes(fuzz::Text(data, size));
  fuzz::Check(host::DataFolder::Write("savedata.pux", bytes), "the save file can be written");
  const GameData first = SaveSystem::LoadPlayerData();
  const std::string firstText = SaveSystem::SerializeGameData(first);

  auto onDisk = host::DataFolder::Read("savedata.pux");
  fuzz::Check(onDisk.has_value(), "a save file is left");
  GameData stored;
  std::vector<std::string> problems;
  fuzz::Check(SaveSystem::ParseGameData(SaveSystem::ConvertBinaryToJson(*onDisk), stored, problems) &&
                  problems.empty() && SaveSystem::SerializeGameData(stored) == firstText,
              "the file holds the record the game goes on with", firstText);
  const int files = Files(folder);
  fuzz::Check(files == 1 || host::DataFolder::Read("savedata.pux.corrupt") == bytes,
              "a file not used whole is kept aside as it was");

  const GameData second = SaveSystem::LoadPlayerData();
  fuzz::Check(SaveSystem::SerializeGameData(second) == firstText, "a second start reads the same record");
  fuzz::Check(Files(folder) == files, "a clean file is not set aside again");
  return 0;
}
